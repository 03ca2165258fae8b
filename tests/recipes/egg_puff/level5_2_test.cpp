// The dough step: rolled, cut, filled, covered and folded by the scripted
// cook; misplays of the pin, the spatula and the covers.
#include <gtest/gtest.h>

#include <algorithm>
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

class Level5_2Test : public GameTest {
public:
    Level5_2* open() {
        cook::launchScreen(768, 1024);
        javaCalls();
        step = followRoute<Level5_2>(&ScreenManager::onKiv_level5_2);
        return step;
    }
    std::vector<cook::Gesture> gestures(std::size_t from, std::size_t to) const {
        const std::vector<cook::Gesture> all = cook::eggPuffStep3().gestures;
        return std::vector<cook::Gesture>(all.begin() + long(from), all.begin() + long(std::min(to, all.size())));
    }
    Level5_2* step = nullptr;
    cook::ScriptedCook cook;
};

TEST_F(Level5_2Test, TheDoughIsRolledCutFilledCoveredAndFolded) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(cook::eggPuffStep3().gestures)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
    const auto played = soundsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "make dough bread and cut it.mp3"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "knife_cut.mp3"), 2);
    EXPECT_GE(std::count(played.begin(), played.end(), "roll_dough.mp3"), 1);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"hideAd()", "loadAdmob()"}));
    EXPECT_EQ(step->stirCount, 100);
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

}  // namespace
