#pragma once
// What the scripted cook's gestures are made of: finders for the things a
// step offers to touch, the areas it takes them to, and the cues a person
// waits for. A recipe's play list names its steps' fields through these.
#include <vector>

#include "common/base_screen.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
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

// --- Steps built on the cooking mechanics (CookingStep) ---

// The item the ingredient queue offers: items[itemIndex + 1] once it has
// come on screen, before that items[itemIndex] when it is there to be taken
// again (the pointer shows it again after a miss, a stir tool was let go);
// nothing while the queue waits for its sub-step.
NodeFinder nextItem();
// Where that item is dropped: its drop zone.
AreaFinder nextItemDropZone();
// Where the finger rubs with that item, a stir tool: over its counting
// area, inside the box in which the tool follows the finger.
AreaFinder nextItemRubArea();
// The drop zones of the egg crack and the spoon transfer.
AreaFinder eggDropZone();
AreaFinder spoonDropZone();

// The next queued item onto its drop zone, once it is at rest.
Gesture dragNextItem(std::string label);
// The next queued item, a stir tool, rubbed until its stir ends.
Gesture rubNextItem(std::string label);
// The stove knob slid right (lit) and, once it is free again, left (out).
Gesture lightStove();
Gesture putOutStove();
// The oven tap sequence: the dish swiped up into the oven, then the door,
// the knob, the knob again and the door, each when the tap hand shows.
std::vector<Gesture> bakeInOven();

}  // namespace cook
