// The dough step: rolled, cut, filled, covered and folded by the scripted
// cook; misplays of the pin, the spatula and the covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/screen_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_puff/level5_2.h"
#include "support/cook_targets.h"
#include "support/egg_puff_play.h"
#include "support/game_test.h"

namespace {

struct Screen {
    float width;
    float height;
};

class Level5_2Test : public GameTest {
public:
    Level5_2* open(Screen screen = {768, 1024}) {
        cook::launchScreen(screen.width, screen.height);
        javaCalls();
        step = followRoute<Level5_2>(&ScreenManager::onKiv_level5_2);
        return step;
    }
    std::vector<cook::Gesture> gestures(std::size_t from, std::size_t to) const {
        const std::vector<cook::Gesture> all = cook::eggPuffStep3().gestures;
        return std::vector<cook::Gesture>(all.begin() + long(from), all.begin() + long(std::min(to, all.size())));
    }
    // The pointer hint stands (bobbing by up to 10) at the point.
    ::testing::AssertionResult pointerAt(const bw::Vec2& p) const {
        bw::Sprite* hand = step->hintHands[1];
        const bw::Vec2 at = hand->getPosition();
        if (hand->isVisible() && std::abs(at.x - p.x) < 0.01f && std::abs(at.y - p.y) <= 10.01f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pointer " << (hand->isVisible() ? "at " : "hidden at ") << at.x
                                             << "," << at.y << ", not at " << p.x << "," << p.y;
    }
    bool waitForPointer() {
        return cook.waitUntil([&] { return step->takesTouches() && step->hintHands[1]->isVisible(); }, "pointer");
    }
    Level5_2* step = nullptr;
    cook::ScriptedCook cook;
};

// The same on both screen shapes.
class Level5_2ScreenTest : public Level5_2Test, public ::testing::WithParamInterface<Screen> {};

TEST_F(Level5_2Test, TheDoughIsRolledCutFilledCoveredAndFolded) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(cook::eggPuffStep3().gestures)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
    const auto played = soundsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "make dough bread and cut it.mp3"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "knife_cut.mp3"), 2);
    EXPECT_GE(std::count(played.begin(), played.end(), "roll_dough.mp3"), 1);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"hideAd()", "loadAdmob()"}));
    EXPECT_EQ(step->rollCount, 100);
    EXPECT_FALSE(step->doughSprite->isVisible());
    EXPECT_EQ(step->knifeSprite->getTag(), 20);
    EXPECT_FLOAT_EQ(step->fillingContent->getScale(), 0.4f);
    for (int i = 1; i <= Level5_2::kPieces; ++i) {
        EXPECT_TRUE(step->fillings[i]->isVisible()) << i;
        EXPECT_FALSE(step->doughCovers[i]->isVisible()) << i;
        EXPECT_TRUE(step->foldedPuffs[i]->isVisible()) << i;
    }
    EXPECT_FALSE(step->doughLeft->isVisible());
    EXPECT_FALSE(step->doughCenter->isVisible());
    EXPECT_FALSE(step->doughRight->isVisible());
    EXPECT_FALSE(step->hintHands[1]->isVisible());
}

// The pin cannot be taken while it slides in.
TEST_F(Level5_2Test, ThePinIsTakenOnlyAtRest) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.waitUntil([&] { return step->rollerSprite->getNumberOfRunningActions() > 0; }, "pin in"));
    cook.tick(0.8f);  // on its way in, on screen
    ASSERT_GT(step->rollerSprite->getNumberOfRunningActions(), 0u);
    const bw::Vec2 at = step->rollerSprite->getPosition();
    cook.down(at);
    EXPECT_FALSE(step->isDragging);
    cook.up(at);
    EXPECT_TRUE(cook.play(cook::eggPuffStep3().gestures)) << cook.failure();
}

// A pin let go before the roll is over jumps back with its count kept;
// input stays off until 0.6 s after the release, when the pointer comes
// back above the pin.
TEST_P(Level5_2ScreenTest, APinLetGoComesBackWithThePointerAfterAPause) {
    ASSERT_NE(open(GetParam()), nullptr);
    ASSERT_TRUE(waitForPointer());
    ASSERT_TRUE(cook.waitUntil([&] { return step->rollerSprite->getNumberOfRunningActions() == 0; }, "pin"));
    const bw::Vec2 home = step->rollerSprite->getPosition();
    const bw::Vec2 dough = step->S(457, 570);
    cook.down(home);
    ASSERT_TRUE(step->isDragging);
    for (int i = 0; i < 10; ++i) cook.move(dough + bw::Vec2(i % 2 == 0 ? 20.0f : -20.0f, 0));
    const int rolled = step->rollCount;
    ASSERT_GT(rolled, 0);
    cook.up(dough);
    EXPECT_FALSE(step->takesTouches());
    cook.tick(0.5f);
    EXPECT_FALSE(step->takesTouches());
    EXPECT_FALSE(step->hintHands[1]->isVisible());
    cook.tick(0.1f);
    EXPECT_TRUE(step->takesTouches());
    EXPECT_TRUE(pointerAt(step->S(373, 933)));
    cook.tick(0.2f);
    EXPECT_EQ(step->rollerSprite->getPosition(), home);
    EXPECT_EQ(step->rollCount, rolled);
    EXPECT_TRUE(cook.play(cook::eggPuffStep3().gestures)) << cook.failure();
    EXPECT_EQ(step->rollCount, 100);
}

// The cut line, at the knife's z-order, is drawn above it.
TEST_F(Level5_2Test, TheCutLineIsDrawnAboveTheKnife) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(step->cutLine->getLocalZOrder(), step->knifeSprite->getLocalZOrder());
    EXPECT_GT(step->cutLine->getOrderOfArrival(), step->knifeSprite->getOrderOfArrival());
}

// A cover taken back from a slot that is already empty is refused; a cover
// let go short goes back to its own slot and can be taken again.
TEST_F(Level5_2Test, ACoverComesOnlyFromAFullSlot) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(gestures(0, 6))) << cook.failure();  // up to the first cover
    ASSERT_TRUE(cook.waitForInput());
    cook.tick(1.5f);
    bw::Sprite* first = step->plateCovers[1];
    const bw::Vec2 slot = step->coverPlate->convertToWorldSpace(first->getPosition());
    // Let go short of the dough.
    cook.down(slot);
    ASSERT_TRUE(step->isDragging);
    EXPECT_FALSE(first->isVisible());
    cook.move(step->S(740, 1000));
    ASSERT_TRUE(step->isDragging);
    cook.up(step->S(740, 1000));
    cook.tick(1.0f);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(step->dragCover->isVisible());
    // Lay the first cover, then touch its empty slot.
    ASSERT_TRUE(cook.play(gestures(6, 7))) << cook.failure();
    ASSERT_TRUE(cook.waitForInput());
    int empty = 0;
    for (int i = 1; i <= Level5_2::kPieces; ++i) {
        if (!step->plateCovers[i]->isVisible()) empty = i;
    }
    ASSERT_NE(empty, 0);
    // A touch on the empty slot takes nothing from it (only, where covers
    // overlap, a full one beside it).
    const bw::Vec2 emptySlot = step->coverPlate->convertToWorldSpace(step->plateCovers[empty]->getPosition());
    cook.down(emptySlot);
    EXPECT_FALSE(step->plateCovers[empty]->isVisible());
    if (step->isDragging) {
        EXPECT_NE(step->coverIndex, empty);
    }
    cook.up(emptySlot);
    cook.tick(1.0f);
    EXPECT_FALSE(step->plateCovers[empty]->isVisible());
    cook.tick(0.7f);
    EXPECT_TRUE(cook.play(gestures(7, 100))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

// A cover let go short is back on its slot when input comes back, 0.6 s
// after the release; a cover taken at once is carried shown.
TEST_F(Level5_2Test, ACoverTakenJustAfterAMissIsCarriedShown) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(gestures(0, 6))) << cook.failure();
    ASSERT_TRUE(waitForPointer());
    ASSERT_TRUE(cook.waitUntil([&] { return step->coverPlate->getNumberOfRunningActions() == 0; }, "cover plate"));
    auto slot = [&](int i) { return step->coverPlate->convertToWorldSpace(step->plateCovers[i]->getPosition()); };
    cook.down(slot(1));
    ASSERT_EQ(step->coverIndex, 1);
    cook.move(step->S(740, 1000));
    cook.up(step->S(740, 1000));
    ASSERT_TRUE(cook.waitUntil([&] { return step->takesTouches(); }, "input back"));
    EXPECT_TRUE(step->plateCovers[1]->isVisible());
    EXPECT_FALSE(step->dragCover->isVisible());
    cook.down(slot(1));
    ASSERT_TRUE(step->isDragging);
    cook.move(slot(1) + bw::Vec2(0, 30));
    cook.tick(0.3f);
    EXPECT_TRUE(step->dragCover->isVisible());
    EXPECT_FALSE(step->plateCovers[step->coverIndex]->isVisible());
    cook.up(slot(1) + bw::Vec2(0, 30));
    cook.tick(1.0f);
    EXPECT_TRUE(cook.play(gestures(6, 100))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

// A loaded spatula let go short keeps its load and jumps home; the next
// grab takes no second load.
TEST_F(Level5_2Test, ASpatulaLetGoShortKeepsItsLoad) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(gestures(0, 3))) << cook.failure();
    ASSERT_TRUE(cook.waitForInput());
    cook.tick(1.5f);
    const bw::Vec2 at = step->spatulaSprite->getPosition();
    cook.down(at);
    ASSERT_TRUE(step->isDragging);
    EXPECT_TRUE(step->spatulaContent->isVisible());
    cook.move(at + bw::Vec2(0, 40));
    cook.up(at + bw::Vec2(0, 40));
    cook.tick(1.0f);
    EXPECT_EQ(step->spatulaSprite->getPosition(), at);
    EXPECT_TRUE(step->spatulaContent->isVisible());
    EXPECT_FLOAT_EQ(step->fillingContent->getScale(), 0.8f);
    EXPECT_TRUE(cook.play(gestures(3, 100))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
    EXPECT_FLOAT_EQ(step->fillingContent->getScale(), 0.4f);
}

// A knife let go short of the cut line jumps home, the line stays shown,
// and input and the pointer come back 0.6 s after the release.
TEST_F(Level5_2Test, AKnifeLetGoShortGoesHomeAndTheLineStays) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(gestures(0, 1))) << cook.failure();
    ASSERT_TRUE(cook.waitUntil([&] { return step->takesTouches() &&
                                            step->knifeSprite->getNumberOfRunningActions() == 0; }, "knife in"));
    const bw::Vec2 home = step->knifeSprite->getPosition();
    cook.down(home);
    ASSERT_TRUE(step->isDragging);
    EXPECT_TRUE(step->cutLine->isVisible());
    cook.move(step->S(740, 900));
    cook.up(step->S(740, 900));
    EXPECT_FALSE(step->takesTouches());
    cook.tick(0.65f);
    EXPECT_TRUE(step->takesTouches());
    EXPECT_TRUE(step->hintHands[1]->isVisible());
    EXPECT_TRUE(step->cutLine->isVisible());
    EXPECT_EQ(step->knifeSprite->getPosition(), home);
    EXPECT_EQ(step->knifeSprite->getTag(), 10);
    EXPECT_TRUE(cook.play(gestures(1, 100))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

// The pointer's offsets from a sprite are unscaled (but for the cover plate
// after the first piece's spread), and so is the spread square at the
// spatula's lower left.
TEST_P(Level5_2ScreenTest, ThePointerOffsetsAndTheSpreadSquareAreUnscaled) {
    ASSERT_NE(open(GetParam()), nullptr);
    ASSERT_TRUE(cook.play(gestures(0, 3))) << cook.failure();  // roll, cuts
    ASSERT_TRUE(waitForPointer());
    EXPECT_TRUE(pointerAt(step->fillingPlate->getPosition() + bw::Vec2(0, 100)));
    ASSERT_TRUE(cook.waitUntil([&] { return step->spatulaSprite->getNumberOfRunningActions() == 0; }, "spatula"));
    cook.down(step->spatulaSprite->getPosition());
    ASSERT_TRUE(step->isDragging);
    EXPECT_TRUE(pointerAt(step->fillings[1]->getPosition() + bw::Vec2(0, 100)));
    // The square's lower edge half a unit below the first piece's top.
    const bw::Rect piece = step->fillings[1]->getBoundingBox();
    const bw::Size size = step->spatulaSprite->getContentSize() * step->spatulaSprite->getScale();
    const bw::Vec2 anchor = step->spatulaSprite->getAnchorPoint();
    const bw::Vec2 corner(piece.getMidX() - 40, piece.getMaxY() - 35.5f);
    cook.move(corner + bw::Vec2(anchor.x * size.width, anchor.y * size.height));
    EXPECT_FALSE(step->isDragging);  // spread
    cook.up(step->touchPoint);
    ASSERT_TRUE(waitForPointer());
    EXPECT_TRUE(step->fillings[1]->isVisible());
    EXPECT_TRUE(pointerAt(step->fillingPlate->getPosition() + bw::Vec2(0, 100)));
    ASSERT_TRUE(cook.play(gestures(4, 6))) << cook.failure();  // pieces 2, 3
    ASSERT_TRUE(waitForPointer());
    EXPECT_TRUE(pointerAt(step->coverPlate->getPosition() + bw::Vec2(0, 100)));
    ASSERT_TRUE(cook.play(gestures(6, 9))) << cook.failure();  // covers
    ASSERT_TRUE(waitForPointer());
    EXPECT_TRUE(pointerAt(step->doughCovers[2]->getPosition() + bw::Vec2(0, -200)));
    EXPECT_TRUE(cook.play(gestures(9, 100))) << cook.failure();
    EXPECT_TRUE(cook.waitForNext()) << cook.failure();
}

INSTANTIATE_TEST_SUITE_P(Screens, Level5_2ScreenTest, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
