#pragma once
// Fixture of the honey chilli egg's tests: a step opened as the router
// opens it, and a player's hand: waits for input, drags a node into a
// rectangle in small moves, rubs a tool over an area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/globals.h"
#include "common/design_space.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/stove.h"
#include "support/game_test.h"

class HoneyChilliTest : public GameTest {
protected:
    template <class Step>
    Step* openStep() {
        const DesignScales scales = designScalesFor(bw::Director::getInstance()->getVisibleSize());
        GolbalscaleX = scales.x;
        GolbalscaleY = scales.y;
        GolbalScal = scales.min;
        Step* s = openScene<Step>();
        step = s;
        return s;
    }

    bool inputOn() const {
        return step->touchListener && step->touchListener->isEnabled() &&
               step->bgSprite->getNumberOfRunningActions() == 0;
    }
    // Ticks until input is on and the node rests (at most `seconds`).
    bool waitReady(const bw::Node* node = nullptr, float seconds = 10) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (inputOn() && (!node || node->getNumberOfRunningActions() == 0)) return true;
            tickFrames(1);
        }
        return false;
    }
    int played(const std::string& file) const {
        const auto sounds = soundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
    }
    // A point inside the node's box near its centre (the box's own centre
    // for a node whose anchor is off centre).
    static bw::Vec2 centreOf(const bw::Node* node) {
        const bw::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // Touches the node at `from` and moves the finger in small steps to the
    // middle of the rectangle; stops as soon as `done` holds. The finger
    // stays down unless `lift`.
    template <class Done>
    bool dragFromTo(const bw::Vec2& from, const bw::Vec2& to, Done done, bool lift = true, int steps = 40) {
        touchDown(from);
        bool hit = false;
        bw::Vec2 at = from;
        for (int i = 1; i <= steps && !hit; ++i) {
            at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            touchMove(at);
            hit = done();
        }
        if (lift) touchUp(at);
        return hit;
    }
    bool dragInto(const bw::Node* node, const bw::Rect& zone, bool lift = true) {
        return dragFromTo(centreOf(node), bw::Vec2(zone.getMidX(), zone.getMidY()), [this] { return !inputOn(); },
                          lift);
    }
    // Slides the knob right (on) or left (off).
    void slideKnob(float dx) {
        const bw::Vec2 knob = step->knobSprite->getPosition();
        touchDown(knob);
        touchMove(knob + bw::Vec2(dx, 0));
        touchUp(knob + bw::Vec2(dx, 0));
    }
    // Rubs the held tool back and forth over the area until input goes off.
    bool rub(const bw::Node* tool, const bw::Rect& area, const bw::Rect& box, int maxMoves = 600) {
        touchDown(centreOf(tool));
        const float y = std::clamp(area.getMidY(), box.getMinY() + 2, box.getMaxY() - 2);
        const float left = std::max(area.getMinX(), box.getMinX() + 2);
        const float right = std::min(area.getMaxX(), box.getMaxX() - 2);
        for (int i = 0; i < maxMoves; ++i) {
            touchMove(bw::Vec2(i % 2 ? left : right, y));
            if (!inputOn()) {
                touchUp(bw::Vec2(left, y));
                return true;
            }
        }
        touchUp(bw::Vec2(left, y));
        return false;
    }

    CookingStep* step = nullptr;
};
