// The batter fry step played through, and misplays of the dip and the lift.
#include "engine/scene/menu_item.h"
#include "recipes/honey_chilli_egg/honey_chilli_fixture.h"

namespace {

// Plays the batter step from the knob being turned on to the knob being turned off. The helpers
// each perform one gesture and report whether the step took it, mostly by watching for input being
// shut off. The test chains them in the order the step asks for: oil, then dip and fry for each
// piece, then lift and unload for each, with waits between for the animations.
class Level3_1Test : public HoneyChilliTest {
protected:
    Level3_1* open() {
        scene = openStep<Level3_1>();
        tick(1.1f);
        return scene;
    }
    // One carried sprite serves all four pieces, so its state is that of the piece now being
    // handled.
    bw::Sprite* piece() const { return scene->items[Level3_1::kPiece]; }
    bw::Sprite* spatula() const { return scene->items[Level3_1::kSpatula]; }
    // The pieces' positions are relative to the plate, so they are converted before being used as
    // touch points.
    bw::Vec2 onPlate(int n) const {
        return scene->plateSprite->convertToWorldSpace(scene->eggPieces[n]->getPosition());
    }
    bw::Vec2 mid(const DesignRect& r) const {
        const bw::Rect box = scene->at(r);
        return {box.getMidX(), box.getMidY()};
    }
    // Knob on and the oil poured; the plate and the bowl are in.
    void oilIn() {
        slideKnob(10);
        ASSERT_TRUE(waitReady(scene->items[Level3_1::kOil]));
        ASSERT_TRUE(dragInto(scene->items[Level3_1::kOil], scene->at(rectS(243.231674f, 400.184021f, 150, 150))));
        tick(6.0f);
        ASSERT_TRUE(waitReady());
    }
    // Success is seen by input going off, which happens when the step accepts the drop.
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
        bw::Vec2 finger = scene->panPieces[place]->getPosition() + bw::Vec2(10, 10) - bladeFromFinger;
        // A place at x 150 would give -25 in the same example, off the screen, so x is held at 2
        // or more.
        finger.x = std::max(finger.x, 2.0f);  // the blade lies far right of the finger
        return finger;
    }
    bool liftAndUnload(int place) {
        if (!waitReady(spatula())) return false;
        const bw::Vec2 from = centreOf(spatula());
        // The finger stays down once the spatula is loaded, as the same touch goes on to the
        // plate.
        if (!dragFromTo(from, liftFinger(place), [this] { return scene->isSpatulaLoaded; }, false)) return false;
        const bw::Vec2 plate = scene->plateSprite->getPosition();
        const bw::Vec2 now = spatula()->getPosition();
        // Moves in fortieths of the way, so step 20 is halfway, and stops early once the step
        // takes the piece and shuts off input.
        for (int i = 1; i <= 40 && inputOn(); ++i) touchMove(now + (plate + bw::Vec2(-100, 0) - now) * (i / 40.0f));
        touchUp(plate);
        return !inputOn();
    }

    Level3_1* scene = nullptr;
};

TEST_F(Level3_1Test, FourPiecesDippedFriedAndLiftedThenTheKnobOff) {
    open();
    oilIn();
    EXPECT_EQ(piece()->getOpacity(), 255);
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(dipPiece(n)) << n;
        tick(2.5f);
        EXPECT_TRUE(scene->isDipped);
        EXPECT_EQ(scene->batterCoat->getOpacity(), 255);
        ASSERT_TRUE(fryPiece()) << n;
        tick(0.9f);
        EXPECT_TRUE(scene->panPieces[n]->isVisible());
        // The tag runs one ahead of the pieces fried: 2 after the first, 5 after the fourth.
        EXPECT_EQ(scene->panPieces[1]->getTag(), n + 1);
        EXPECT_FALSE(scene->isDipped);
    }
    // Gives the last piece time to reach its final frying layer, which is checked next.
    tick(3.5f);
    EXPECT_EQ(scene->panPieceFry3[4]->getOpacity(), 255);
    EXPECT_EQ(piece()->getOpacity(), 254);
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(liftAndUnload(n)) << n;
        tick(0.6f);
        EXPECT_TRUE(scene->eggPieces[n]->isVisible());
        EXPECT_EQ(scene->liftCount, n);
        tick(1.2f);
    }
    EXPECT_EQ(played("Tick.mp3"), 4);
    EXPECT_EQ(scene->knobSprite->getOpacity(), 255);
    ASSERT_TRUE(waitReady());
    slideKnob(-10);
    EXPECT_TRUE(scene->nextButton->isVisible());
    EXPECT_FALSE(scene->flameSprite->isVisible());
}

}  // namespace
