#pragma once
// Fixture of the egg chilli toast's tests: a step opened as the router
// opens it on a screen of the test's size, and a player's hand that waits
// for input and drags a node towards a rectangle in small moves.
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
#include "recipes/mechanics/cooking_step.h"
#include "support/game_test.h"

class ToastTest : public GameTest {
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
    bool inputOn() const { return step->takesTouches(); }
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
    static bw::Vec2 centreOf(const bw::Node* node) {
        const bw::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // Touches the node and moves the finger in small steps towards the
    // middle of the rectangle until input goes off (the drop); lifts it.
    bool dragInto(const bw::Node* node, const bw::Rect& zone, int steps = 40) {
        const bw::Vec2 from = centreOf(node);
        const bw::Vec2 to(zone.getMidX(), zone.getMidY());
        touchDown(from);
        bw::Vec2 at = from;
        bool dropped = false;
        for (int i = 1; i <= steps && !dropped; ++i) {
            at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            touchMove(at);
            dropped = !inputOn();
        }
        touchUp(at);
        return dropped;
    }
    void slideKnob(float dx) {
        const bw::Vec2 knob = step->knobSprite->getPosition();
        touchDown(knob);
        touchMove(knob + bw::Vec2(dx, 0));
        touchUp(knob + bw::Vec2(dx, 0));
    }
    // Taps the Next button once it answers.
    bool tapNext() {
        if (!waitReady() || !step->nextButton->isVisible() || !step->nextButton->isEnabled()) return false;
        tap(step->nextButton->getPosition());
        return true;
    }

    CookingStep* step = nullptr;
};
