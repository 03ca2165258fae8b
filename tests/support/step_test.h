#pragma once
// Fixture of the tests that play a step by hand: the step opened as the
// router opens it on a screen of the test's size, and a player's hand that
// waits for input, drags a node towards a rectangle in small moves, slides
// the knob and taps Next.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/cooking_step.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"

class StepTest : public GameTest {
protected:
    template <class Step>
    Step* openStep() {
        cook::useScreenScales();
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
    int played(const std::string& file) const { return static_cast<int>(timesPlayed(soundsPlayed(), file)); }
    // A point inside the node's box near its centre (the box's own centre
    // for a node whose anchor is off centre).
    static bw::Vec2 centreOf(const bw::Node* node) {
        const bw::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // Touches at `from` and moves the finger in small steps to `to`; stops
    // as soon as `done` holds. The finger stays down unless `lift`.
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
    // Drags the node towards the middle of the rectangle until input goes
    // off (the drop).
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
    // Taps the Next button once it answers.
    bool tapNext() {
        if (!waitReady() || !step->nextButton->isVisible() || !step->nextButton->isEnabled()) return false;
        tap(step->nextButton->getPosition());
        return true;
    }

    CookingStep* step = nullptr;
};
