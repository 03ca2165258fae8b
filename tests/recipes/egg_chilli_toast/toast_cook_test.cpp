// The egg chilli toast cooked by the scripted cook on two screen shapes,
// from the selection strip's toast button to the eating scene, where the
// toast is eaten down to the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "frontend/level_select.h"
#include "recipes/egg_chilli_toast/level4.h"
#include "recipes/egg_chilli_toast/level4_1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "serving/eating_screen.h"
#include "support/eating_play.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"
#include "support/selection_view.h"
#include "support/toast_play.h"

namespace {

// Plays the recipe once per Screen, from the selection strip through three cooking steps to the
// eating scene. A scripted cook makes the gestures and hands each finished step to a callback,
// which picks the check by class and position. The checks read the sounds and Java calls gathered
// since the last clearing, so the order of clearing and reading matters: a missed one would leak
// one step's record into the next check. At the end the dish is bitten down to the camera stage.
struct Screen {
    float width;
    float height;
};

// The step checks use EXPECT rather than ASSERT, so one wrong value does not hide the others of
// the same step.
class ToastCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The strip's fifth button, scrolled to the middle; two seconds before
    // Level4.
    void tapTheToastButton() {
        // Stored before the strip is opened, so that the scene starts with this count already in
        // place.
        bw::UserDefault::getInstance()->setIntegerForKey(settings::kScrollTimeLevel, LevelSelect::kHintScrolls);
        auto* strip = openScene<LevelSelect>();
        ASSERT_NE(strip, nullptr);
        tick(1.1f);
        constexpr int kToast = 5;
        tap(cook::showRecipeButton(*strip, kToast));
        EXPECT_EQ(LevelNumber, kToast);
        EXPECT_EQ(timesPlayed(soundsPlayed(), "egg chilli toast.mp3"), 1);
        clearSounds();
    }
    void checkMix(Level4& step) {
        EXPECT_EQ(ChoiseLevel, 4);
        const auto played = soundsPlayed();
        // Ten voices for ten queue entries, nine ingredients and the stir tool. Exactly one of
        // each shows that no entry was skipped or offered twice.
        for (const char* voice : {"add onion.mp3", "add grated mozzarella cheese.mp3", "add chilli powder.mp3",
                                  "add chilli flakes.mp3", "add salt.mp3", "add chopped chilli.mp3",
                                  "add egg white.mp3", "add coriander leaves.mp3", "add milk.mp3", "mix it well.mp3"}) {
            EXPECT_EQ(timesPlayed(played, voice), 1) << voice;
        }
        EXPECT_EQ(step.queueIndex(), Level4::kStirTool);
        EXPECT_EQ(step.stirCount, 150);
        EXPECT_EQ(textureFileOf(step.itemSprite), "stir.png");
        EXPECT_GT(step.itemSprite->getPositionY(), step.S(485, 1024).y);  // gone upward
        bw::Sprite* mixture = step.bowlLayers[Level4::kLayers - 1];
        EXPECT_EQ(textureFileOf(mixture), "CT_screen1_ani3.png");
        EXPECT_EQ(mixture->getOpacity(), 255);
        EXPECT_FLOAT_EQ(mixture->getScale(), step.scaleMin);
        // The stir takes the separate layers to opacity 0 without hiding them, so opacity and
        // visibility are checked apart. Code that asks only isVisible() would still count them as
        // shown.
        for (int i = 0; i < Level4::kLayers - 1; ++i) EXPECT_EQ(step.bowlLayers[i]->getOpacity(), 0) << i;
        for (int i = 0; i < Level4::kLayers; ++i) EXPECT_TRUE(step.bowlLayers[i]->isVisible()) << i;
        EXPECT_TRUE(step.eggWhiteContent->isVisible());
        EXPECT_FLOAT_EQ(step.eggWhiteContent->getScale(), 0);
        // Reading the Java calls also empties the record, so the whole list is compared:
        // checkSpread expects one showAd(), its own, and not this one as well.
        EXPECT_EQ(javaCalls(), std::vector<std::string>{"showAd()"});
    }
    void checkSpread(Level4_1& step) {
        EXPECT_EQ(timesPlayed(soundsPlayed(), "apply egg stuff on bread.mp3"), 1);
        EXPECT_EQ(step.spoonSprite->getTag(), 10);
        EXPECT_FLOAT_EQ(step.breadMixture->getScale(), step.scaleMin);
        EXPECT_FLOAT_EQ(step.bowlContent->getScale(), 0.6f);
        EXPECT_FLOAT_EQ(step.bowlContent->getPositionY(), 201);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadChartboost()"}));
    }
    void checkToasting(Level4_2& step) {
        const auto played = soundsPlayed();
        for (const char* voice : {"add butter.mp3", "baked bread in pan.mp3"}) {
            EXPECT_EQ(timesPlayed(played, voice), 1) << voice;
        }
        EXPECT_EQ(step.panToast->getOpacity(), 255);
        EXPECT_TRUE(step.panBread->isVisible());
        EXPECT_FLOAT_EQ(step.panButterLiquid->getScale(), step.scaleMin);
        EXPECT_GT(step.items[Level4_2::kLid]->getNumberOfRunningActions(), 0u);  // off the pan
        // 254 looks the same as 255 on screen, so only an exact comparison tells the two apart.
        EXPECT_EQ(step.knobSprite->getOpacity(), 254);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));
    }
};

TEST_P(ToastCookTest, CookedFromTheSelectionToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    javaCalls();
    // Zeroed before the tap, so that the 1 expected at Level4 has to come from the route.
    indexScene = 0;
    tapTheToastButton();
    javaCalls();  // the strip's own

    int stepsChecked = 0;
    cook::ScriptedCook cook;
    ASSERT_TRUE(cook.waitUntil([&] { return dynamic_cast<Level4*>(cook.step()) != nullptr; }, "Level4"));
    EXPECT_EQ(indexScene, 1);
    // Both the class and the index must match, so a right step in the wrong place is not checked.
    // The comma keeps the count under the same if as the check.
    const bool cooked = cook.cook(cook::toastPlay(), [&](std::size_t index, BaseScreen& step) {
        if (auto* s = dynamic_cast<Level4*>(&step); s && index == 0) checkMix(*s), ++stepsChecked;
        if (auto* s = dynamic_cast<Level4_1*>(&step); s && index == 1) checkSpread(*s), ++stepsChecked;
        if (auto* s = dynamic_cast<Level4_2*>(&step); s && index == 2) checkToasting(*s), ++stepsChecked;
        clearSounds();
    });
    EXPECT_TRUE(cooked) << cook.failure();
    // Guards against checks that silently did not run: a skipped or misplaced step leaves the
    // count below 3.
    EXPECT_EQ(stepsChecked, 3);
    // The eating scene serves the toast, which is eaten down to the camera.
    EXPECT_EQ(ChoiseLevel, 4);
    auto* eating = firstChildOf<EatingScreen>(runningScene());
    ASSERT_NE(eating, nullptr);
    ASSERT_NE(eating->foodSprite, nullptr);
    EXPECT_EQ(textureFileOf(eating->foodSprite), "CT_screen4_ready_food.png");
    ASSERT_TRUE(cook.play(cook::eatDish())) << cook.failure();
    EXPECT_EQ(eating->biteCount, EatingScreen::kBitesToCamera);
    EXPECT_TRUE(eating->isFrameShown);
}

INSTANTIATE_TEST_SUITE_P(Screens, ToastCookTest, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // The cast to int matters: to_string of the float 768 gives
                             // "768.000000", and a dot is not allowed in a test name. With it the
                             // names are 768x1024 and 720x1280.
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
