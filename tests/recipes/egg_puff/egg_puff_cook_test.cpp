// The whole egg puff, from the selection's button to the eating scene, on
// two screen shapes: the settings, the banner and ad calls of each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/scene/scene.h"
#include "frontend/level_select.h"
#include "recipes/egg_puff/level5.h"
#include "recipes/egg_puff/level5_1.h"
#include "recipes/egg_puff/level5_2.h"
#include "recipes/egg_puff/levle5_3.h"
#include "serving/eating_screen.h"
#include "support/egg_puff_play.h"
#include "support/game_test.h"

namespace {

// Starts the recipe by calling its route directly, without the strip's button, and lets the
// scripted cook play the four steps on each Screen. After each step a callback compares the
// globals, the Java calls since the last reading and the step's class with what belongs at that
// position.
struct Screen {
    float width;
    float height;
};

class EggPuffCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(EggPuffCookTest, CookedFromTheSelectionToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    javaCalls();
    ensureRunningScene();
    indexScene = 0;
    // Two numberings meet here: the puff is recipe 4 but its steps run with ChoiseLevel 5, while
    // the toast is button 5 with ChoiseLevel 4. One cannot stand in for the other.
    const LevelSelect::Recipe* recipe = LevelSelect::recipeFor(4);
    ASSERT_NE(recipe, nullptr);
    ASSERT_NE(recipe->route, nullptr);
    recipe->route();

    const std::vector<std::vector<std::string>> adCalls = {
        {"showAd()"}, {"showAd()", "loadChartboost()"}, {"hideAd()", "loadAdmob()"}, {"showAd()", "loadAdmob()"}};
    int stepsChecked = 0;
    cook::ScriptedCook cook;
    const bool cooked = cook.cook(cook::eggPuffPlay(), [&](std::size_t i, BaseScreen& step) {
        EXPECT_EQ(ChoiseLevel, 5) << i;
        EXPECT_EQ(indexScene, 0) << i;  // no route of this recipe stores it
        // Keeps a surplus fifth step from reading past the table. Such a step still fails, by the
        // class test below and by the final count of 4.
        if (i < adCalls.size()) {
            EXPECT_EQ(javaCalls(), adCalls[i]) << i;
        }
        const bool ofItsClass = (i == 0 && dynamic_cast<Level5*>(&step)) || (i == 1 && dynamic_cast<Level5_1*>(&step)) ||
                                (i == 2 && dynamic_cast<Level5_2*>(&step)) || (i == 3 && dynamic_cast<Levle5_3*>(&step));
        EXPECT_TRUE(ofItsClass) << i;
        ++stepsChecked;
        clearSounds();
    });
    EXPECT_TRUE(cooked) << cook.failure();
    EXPECT_EQ(stepsChecked, 4);
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
    EXPECT_EQ(ChoiseLevel, 5);
}

INSTANTIATE_TEST_SUITE_P(Screens, EggPuffCookTest, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
