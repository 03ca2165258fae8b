#pragma once
// Fixture of the batter step's misplay tests: the step tests' hand, which
// here plays the step up to a point, misplays, and finishes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/stove.h"
#include "support/step_test.h"

class HoneyChilliTest : public StepTest {
public:
    // The hand is public here: the misplay tables' rows play with it.
    using StepTest::centreOf;
    using StepTest::dragFromTo;
    using StepTest::dragInto;
    using StepTest::inputOn;
    using StepTest::openStep;
    using StepTest::played;
    using StepTest::slideKnob;
    using StepTest::step;
    using StepTest::waitReady;

    // --- The batter fry step ---
    Level3_1* openBatter() {
        batter = openStep<Level3_1>();
        tick(1.1f);
        return batter;
    }
    bw::Sprite* piece() const { return batter->items[Level3_1::kPiece]; }
    bw::Sprite* spatula() const { return batter->items[Level3_1::kSpatula]; }
    bw::Vec2 onPlate(int n) const {
        return batter->plateSprite->convertToWorldSpace(batter->eggPieces[n]->getPosition());
    }
    bw::Vec2 mid(const DesignRect& r) const {
        const bw::Rect box = batter->at(r);
        return {box.getMidX(), box.getMidY()};
    }
    // Knob on and the oil poured; the plate and the bowl are in.
    void oilIn() {
        slideKnob(10);
        ASSERT_TRUE(waitReady(batter->items[Level3_1::kOil]));
        ASSERT_TRUE(dragInto(batter->items[Level3_1::kOil], batter->at(rectS(243.231674f, 400.184021f, 150, 150))));
        tick(6.0f);
        ASSERT_TRUE(waitReady());
    }
    bool dipPiece(int n) {
        return dragFromTo(onPlate(n), mid(rectS(602, 503, 50, 50)), [this] { return !inputOn(); });
    }
    bool fryPiece() {
        if (!waitReady(piece())) return false;
        return dragFromTo(centreOf(piece()), mid(rectS(215, 435, 150, 150)), [this] { return !inputOn(); });
    }
    // The finger point at which the spatula's blade covers the pan place.
    bw::Vec2 liftFinger(int place) const {
        const bw::Rect box = spatula()->getBoundingBox();
        const bw::Vec2 at = spatula()->getPosition();
        const bw::Vec2 bladeFromFinger(box.getMaxX() - 40 - at.x + 25, box.getMinY() + 60 - at.y + 25);
        bw::Vec2 finger = batter->panPieces[place]->getPosition() + bw::Vec2(10, 10) - bladeFromFinger;
        finger.x = std::max(finger.x, 2.0f);  // the blade lies far right of the finger
        return finger;
    }
    bool liftAndUnload(int place) {
        if (!waitReady(spatula())) return false;
        const bw::Vec2 from = centreOf(spatula());
        if (!dragFromTo(from, liftFinger(place), [this] { return batter->isSpatulaLoaded; }, false)) return false;
        const bw::Vec2 plate = batter->plateSprite->getPosition();
        const bw::Vec2 now = spatula()->getPosition();
        for (int i = 1; i <= 40 && inputOn(); ++i) touchMove(now + (plate + bw::Vec2(-100, 0) - now) * (i / 40.0f));
        touchUp(plate);
        return !inputOn();
    }

    // Dips and fries the pieces still on the plate, lifts every fried piece
    // and puts the knob out: the step ends however it was left.
    void finish() {
        if (batter->isDipped) {
            ASSERT_TRUE(fryPiece());
            tick(0.9f);
        }
        while (batter->panPieces[1]->getTag() <= Level3_1::kPieces) {
            tick(0.4f);
            ASSERT_TRUE(waitReady(piece()));
            int n = 1;
            while (n <= Level3_1::kPieces && !batter->eggPieces[n]->isVisible()) ++n;
            ASSERT_LE(n, Level3_1::kPieces);
            ASSERT_TRUE(dipPiece(n));
            tick(2.5f);
            ASSERT_TRUE(fryPiece());
            tick(0.9f);
        }
        tick(3.0f);
        while (batter->liftCount < Level3_1::kPieces) {
            int place = 1;
            while (place < Level3_1::kPieces && !batter->panPieces[place]->isVisible()) ++place;
            ASSERT_TRUE(liftAndUnload(place)) << place;
            tick(1.8f);
        }
        ASSERT_EQ(batter->liftCount, Level3_1::kPieces);
        ASSERT_TRUE(waitReady());
        slideKnob(-10);
        EXPECT_TRUE(batter->nextButton->isVisible());
    }
    // Up to the spatula, ready to lift.
    void fryAll() {
        for (int n = 1; n <= Level3_1::kPieces; ++n) {
            ASSERT_TRUE(dipPiece(n));
            tick(2.5f);
            ASSERT_TRUE(fryPiece());
            tick(0.9f);
        }
        tick(3.0f);
        ASSERT_TRUE(waitReady(spatula()));
    }
    bw::Vec2 pointer() const { return batter->hintHands[1]->getPosition(); }
    bool pointerNear(const bw::Vec2& p) const {
        return batter->hintHands[1]->isVisible() && std::abs(pointer().x - p.x) < 0.01f &&
               std::abs(pointer().y - p.y) <= 10.01f;
    }

    Level3_1* batter = nullptr;
};
