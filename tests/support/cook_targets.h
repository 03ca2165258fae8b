#pragma once
// What the scripted cook's gestures are made of: finders for the things a
// step offers to touch, the areas it takes them to, and the cues a person
// waits for. A recipe's play list names its steps' fields through these.
#include "common/base_screen.h"
#include "engine/scene/node.h"
#include "support/scripted_cook.h"

namespace cook {

// A node field of the step class, e.g. field(&Level1_2::ovenDoorSprite).
template <class Step, class NodeType>
NodeFinder field(NodeType* Step::*member) {
    return [member](BaseScreen& s) -> bw::Node* {
        auto* stepOfClass = dynamic_cast<Step*>(&s);
        return stepOfClass ? stepOfClass->*member : nullptr;
    };
}

// The template's Next button.
inline NodeFinder nextButton() {
    return [](BaseScreen& s) -> bw::Node* { return s.nextButton; };
}

// A rectangle in screen coordinates S(x, y) of the step: origin and size
// both multiplied by the screen scales.
inline AreaFinder screenArea(float x, float y, float width, float height) {
    return [=](BaseScreen& s) {
        return bw::Rect(x * s.scaleX, y * s.scaleY, width * s.scaleX, height * s.scaleY);
    };
}

// A rectangle whose corners are table points T(x, y).
inline AreaFinder tableArea(float x, float y, float width, float height) {
    return [=](BaseScreen& s) {
        const bw::Vec2 low = s.T(x, y);
        const bw::Vec2 high = s.T(x + width, y + height);
        return bw::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
}

// The box a node covers in the world, e.g. a vessel to drop into.
inline AreaFinder boxOf(NodeFinder node) {
    return [node](BaseScreen& s) {
        bw::Node* n = node(s);
        return n ? worldBox(n) : bw::Rect();
    };
}

// The node is shown: a hint hand pointing the way.
inline Condition shown(NodeFinder node) {
    return [node](BaseScreen& s) {
        bw::Node* n = node(s);
        return n && shownOnStage(n);
    };
}

// One of the template's hint hands is shown (1: the pointer hint).
inline Condition hintShown(int hand) {
    return [hand](BaseScreen& s) { return s.hintHands[hand] && s.hintHands[hand]->isVisible(); };
}

}  // namespace cook
