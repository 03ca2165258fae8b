// The egg chilli toast cooked by the scripted cook on two screen shapes, to
// the eating scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/screen_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_chilli_toast/level4_1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "serving/eating_screen.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"
#include "support/toast_play.h"

namespace {

struct Screen {
    float width;
    float height;
};

class ToastCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    int played(const std::string& file) const {
        const auto sounds = soundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
    }
    void checkSpread(Level4_1& step) {
        EXPECT_EQ(played("apply egg stuff on bread.mp3"), 1);
        EXPECT_EQ(step.spoonSprite->getTag(), 10);
        EXPECT_FLOAT_EQ(step.breadMixture->getScale(), step.scaleMin);
        EXPECT_FLOAT_EQ(step.bowlContent->getScale(), 0.6f);
        EXPECT_FLOAT_EQ(step.bowlContent->getPositionY(), 201);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadChartboost()"}));
    }
    void checkToasting(Level4_2& step) {
        for (const char* voice : {"add butter.mp3", "baked bread in pan.mp3"}) EXPECT_EQ(played(voice), 1) << voice;
        EXPECT_EQ(step.panToast->getOpacity(), 255);
        EXPECT_TRUE(step.panBread->isVisible());
        EXPECT_FLOAT_EQ(step.panButterLiquid->getScale(), step.scaleMin);
        EXPECT_GT(step.items[Level4_2::kLid]->getNumberOfRunningActions(), 0u);  // off the pan
        EXPECT_EQ(step.knobSprite->getOpacity(), 254);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));
    }
};

TEST_P(ToastCookTest, SpreadsAndToastsToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    javaCalls();
    ensureRunningScene();
    ScreenManager::onKiv_level4_1();

    int stepsChecked = 0;
    cook::ScriptedCook cook;
    const bool cooked = cook.cook(cook::toastPlay(), [&](std::size_t index, BaseScreen& step) {
        if (auto* s = dynamic_cast<Level4_1*>(&step); s && index == 0) checkSpread(*s), ++stepsChecked;
        if (auto* s = dynamic_cast<Level4_2*>(&step); s && index == 1) checkToasting(*s), ++stepsChecked;
        clearSounds();
    });
    EXPECT_TRUE(cooked) << cook.failure();
    EXPECT_EQ(stepsChecked, 2);
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, ToastCookTest, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
