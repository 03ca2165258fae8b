// The game played from launch by touches only, as a person plays it: the
// loading bar, the title, Play, the recipe selection, the baked egg button,
// the recipe's three steps through the scripted cook, the eating scene's ten
// bites, the camera and the frame, and home back to the selection. Each
// stage is checked as it comes, the settings at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/director/director.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "frontend/frontend_test.h"
#include "frontend/level_select.h"
#include "frontend/loading_screen.h"
#include "frontend/main_screen.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "serving/eating_screen.h"
#include "support/baked_egg_play.h"
#include "support/scripted_cook.h"

namespace {

class GameFromLaunchTest : public FrontendTest {
protected:
    void TearDown() override {
        destroyAppDelegate();
        FrontendTest::TearDown();
    }

    // Ticks (through the cook, in simulated time) until the scene of class
    // Screen is on stage and its fade is over.
    template <class Screen>
    Screen* arrive(cook::ScriptedCook& cook, const std::string& what) {
        Screen* screen = nullptr;
        cook.waitUntil(
            [&] {
                screen = bw::Director::getInstance()->isInTransition() ? nullptr
                                                                        : firstChildOf<Screen>(runningScene());
                return screen != nullptr;
            },
            what);
        return screen;
    }

    static bw::Vec2 middleOf(const bw::Node* node) {
        const bw::Rect box = cook::worldBox(node);
        return {box.getMidX(), box.getMidY()};
    }

    // Drags the strip leftwards, as a finger does, until the button stands
    // inside the strip's view, and gives its middle.
    bool scrollIntoView(cook::ScriptedCook& cook, LevelSelect* selection, int tag, bw::Vec2& at) {
        bw::ScrollView* strip = selection->recipeStrip;
        const bw::Rect view = cook::worldBox(strip);
        for (int drags = 0; drags < 12; ++drags) {
            at = middleOf(selection->recipeButtons[tag - 1]);
            if (view.containsPoint(at) && at.x > view.getMinX() + 60 && at.x < view.getMaxX() - 60) return true;
            const float y = view.getMidY();
            cook.down({view.getMaxX() - 80, y});
            for (int i = 1; i <= 20; ++i) cook.move({view.getMaxX() - 80 - 25.0f * float(i), y});
            cook.tick(0.2f);  // still: no fling
            cook.up({view.getMaxX() - 580, y});
            cook.waitUntil([strip] { return !strip->isAutoScrolling() && !strip->isDragging(); }, "the strip at rest");
        }
        return false;
    }
};

TEST_F(GameFromLaunchTest, BakedEggFromLaunchToTheEatingSceneAndHome) {
    setLaunchScales();
    createAppDelegate();
    ASSERT_TRUE(heldAppDelegate()->launch());
    cook::ScriptedCook cook(40);

    // The loading bar: empty, half full at 4 s, then the title.
    cook.tickFrames(1);
    auto* loading = onStage<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NEAR(loading->loadingBar->getPercentage(), 0, 1);
    cook.tick(4);
    EXPECT_NEAR(loading->loadingBar->getPercentage(), 50, 1);
    cook.tick(3.9f);
    EXPECT_EQ(onStage<LoadingScreen>(), loading);
    MainScreen* title = arrive<MainScreen>(cook, "the title");
    ASSERT_NE(title, nullptr) << cook.failure();
    EXPECT_NEAR(cook.simulatedSeconds(), 8 + 1.5, 0.1);

    // Play, once the title takes touches.
    ASSERT_TRUE(cook.play(cook::tap("Play", [](BaseScreen& s) -> bw::Node* {
                              auto* t = dynamic_cast<MainScreen*>(&s);
                              return t ? t->playButton : nullptr;
                          }).ready(cook::Readiness::kFree)))
        << cook.failure();
    EXPECT_FALSE(isSplash);

    // The selection, with its hint scroll on this first visit.
    LevelSelect* selection = arrive<LevelSelect>(cook, "the recipe selection");
    ASSERT_NE(selection, nullptr) << cook.failure();
    EXPECT_EQ(indexScene, 1);
    ASSERT_TRUE(cook.waitUntil([selection] { return selection->recipeStrip->isTouchEnabled(); }, "the strip's input"))
        << cook.failure();
    EXPECT_EQ(bw::UserDefault::getInstance()->getIntegerForKey(settings::kScrollTimeLevel), 1);

    // The baked egg, the strip's last button.
    bw::Vec2 bakedEgg;
    ASSERT_TRUE(scrollIntoView(cook, selection, 6, bakedEgg)) << cook.failure();
    clearSounds();
    cook.down(bakedEgg);
    cook.up(bakedEgg);
    EXPECT_EQ(LevelNumber, 6);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"baked egg.mp3"});

    // The three steps.
    ASSERT_NE(arrive<Level1>(cook, "Level1"), nullptr) << cook.failure();
    EXPECT_EQ(ChoiseLevel, 1);
    std::vector<std::string> stepsSeen;
    const bool cooked = cook.cook(cook::bakedEggPlay(), [&](std::size_t, BaseScreen& step) {
        if (dynamic_cast<Level1*>(&step)) stepsSeen.push_back("Level1");
        if (dynamic_cast<Level1_1*>(&step)) stepsSeen.push_back("Level1_1");
        if (dynamic_cast<Level1_2*>(&step)) stepsSeen.push_back("Level1_2");
    });
    ASSERT_TRUE(cooked) << cook.failure();
    EXPECT_EQ(stepsSeen, (std::vector<std::string>{"Level1", "Level1_1", "Level1_2"}));

    // The eating scene: ten bites, the camera, the frame, home.
    EatingScreen* eating = arrive<EatingScreen>(cook, "the eating scene");
    ASSERT_NE(eating, nullptr) << cook.failure();
    EXPECT_EQ(ChoiseLevel, 1);
    const bw::Vec2 dish = eating->S(400, 450);
    for (int bite = 1; bite <= EatingScreen::kBitesToCamera; ++bite) {
        ASSERT_TRUE(cook.waitForInput()) << cook.failure();
        cook.down(dish);
        cook.up(dish);
        EXPECT_EQ(eating->biteCount, bite);
    }
    ASSERT_TRUE(cook.waitUntil([eating] { return cook::shownOnStage(eating->cameraButton); }, "the camera"))
        << cook.failure();
    ASSERT_TRUE(cook.waitForInput()) << cook.failure();
    cook.down(middleOf(eating->cameraButton));
    cook.up(middleOf(eating->cameraButton));
    ASSERT_TRUE(cook.waitUntil(
        [eating] { return eating->frameHomeButton && cook::shownOnStage(eating->frameHomeButton); }, "the frame"))
        << cook.failure();
    ASSERT_TRUE(cook.waitForInput()) << cook.failure();
    cook.down(middleOf(eating->frameHomeButton));
    cook.up(middleOf(eating->frameHomeButton));

    // Home: back on the selection, whose hint runs a second time.
    LevelSelect* again = arrive<LevelSelect>(cook, "the recipe selection again");
    ASSERT_NE(again, nullptr) << cook.failure();
    cook.tick(3);

    auto* store = bw::UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey(settings::kIsFirstTime));
    EXPECT_TRUE(store->getBoolForKey(settings::kIsSound));
    EXPECT_EQ(store->getIntegerForKey(settings::kScrollTimeLevel), 2);
    EXPECT_EQ(store->getIntegerForKey(settings::kPosterTurnIndex), 1);  // offline: no poster was closed
    EXPECT_EQ(ChoiseLevel, 1);
    EXPECT_EQ(LevelNumber, 6);
    EXPECT_EQ(indexScene, 1);
}

}  // namespace
