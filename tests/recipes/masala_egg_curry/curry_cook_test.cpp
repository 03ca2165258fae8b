// The whole masala egg curry cooked by the scripted cook, from the
// selection's curry button to the eating scene, on two screen shapes, with
// the step's state, sounds and Java calls checked when Next is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "frontend/level_select.h"
#include "recipes/masala_egg_curry/level6.h"
#include "serving/eating_screen.h"
#include "support/curry_play.h"
#include "support/game_test.h"

namespace {

// Cooks the whole curry with the scripted cook, from the selection's route to the eating scene, on
// two screen shapes. The recipe has a single cooking step, so one check serves the callback
// whatever index it is given. That check compares the final state of the pan, the ingredients, the
// sounds and the Java calls with exact values.
struct Screen {
    const char* name;
    float width, height;
};

// The check lives in the fixture so that the test's callback can call it through the captured
// this.
class CurryCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    void checkLevel6(Level6& step) {
        EXPECT_EQ(ChoiseLevel, 6);
        EXPECT_EQ(step.knobSprite->getTag(), 50);
        EXPECT_EQ(step.knobSprite->getOpacity(), 254);
        EXPECT_FALSE(step.flameSprite->isVisible());
        EXPECT_EQ(textureFileOf(step.panCurry), "ME_screen1_ready_food.png");
        EXPECT_EQ(step.panCurry->getOpacity(), 255);
        EXPECT_EQ(step.panOnion->getOpacity(), 0);
        EXPECT_EQ(step.panEggMix->getOpacity(), 0);
        // The egg mix is transparent by now, but its picture must still be the one it had last, so
        // a skipped change of picture shows up even here.
        EXPECT_EQ(textureFileOf(step.panEggMix), "ME_screen1_egg_ani2.png");
        // Eggs count from 0 here, and each must be gone from both the pan and the bowl.
        for (int i = 0; i < Level6::kEggs; ++i) {
            EXPECT_FALSE(step.panEggs[i]->isVisible()) << i;
            EXPECT_FALSE(step.bowlEggs[i]->isVisible()) << i;
        }
        // Opacity 254 looks the same as 255 on screen, but the comparison is exact: these items
        // must end at 254, those in the next list at 255.
        for (int k : {2, 3, 6, 7, 9, 11, 12, 13}) EXPECT_EQ(step.items[static_cast<std::size_t>(k)]->getOpacity(), 254) << k;
        for (int k : {1, 4, 5, 8}) EXPECT_EQ(step.items[static_cast<std::size_t>(k)]->getOpacity(), 255) << k;
        EXPECT_EQ(step.stirCount, 150);
        const auto played = soundsPlayed();
        for (const char* voice : {"add oil in pan.mp3", "add chopped onion.mp3", "add ginger-garlic paste.mp3",
                                  "add turmeric powder.mp3", "add chilli powder.mp3", "add chopped chilli.mp3",
                                  "add chopped tomato.mp3", "add salt.mp3", "add coriander leaves.mp3",
                                  "add boiled egg and cooked it.mp3"}) {
            EXPECT_EQ(timesPlayed(played, voice), 1) << voice;
        }
        // Two spatulas stir in this step, and the voice is due once for each.
        EXPECT_EQ(timesPlayed(played, "mix it well.mp3"), 2);
        EXPECT_EQ(timesPlayed(played, "whoo_came.mp3"), Level6::kEggs);
        EXPECT_EQ(timesPlayed(played, "stir_1.mp3"), 2);  // one loop a spatula, however often taken
        EXPECT_EQ(javaCalls(), std::vector<std::string>{"showAd()"});
    }
};

TEST_P(CurryCookTest, CookedFromTheSelectionToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    // Empties the record of Java calls, so calls made before the recipe starts do not show up in
    // the step's list.
    javaCalls();
    ensureRunningScene();
    // The argument is the selection's own number, not the level: recipe 3 sets ChoiseLevel to 6.
    const LevelSelect::Recipe* recipe = LevelSelect::recipeFor(3);
    ASSERT_NE(recipe, nullptr);
    ASSERT_NE(recipe->route, nullptr);
    recipe->route();
    cook::ScriptedCook cook;
    const bool cooked = cook.cook(cook::curryPlay(), [this](std::size_t, BaseScreen& step) {
        // The cast is to a reference, so a scene of another type throws instead of giving null.
        checkLevel6(dynamic_cast<Level6&>(step));
        clearSounds();
    });
    // Carries the cook's own account of the gesture that failed, and stops before the eating scene
    // is looked for.
    ASSERT_TRUE(cooked) << cook.failure();
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
    EXPECT_EQ(ChoiseLevel, 6);
}

const Screen kScreens[] = {{"Design", 768, 1024}, {"Tall", 720, 1280}};
INSTANTIATE_TEST_SUITE_P(Screens, CurryCookTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
