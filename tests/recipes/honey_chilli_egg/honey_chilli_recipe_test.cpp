// The whole honey chilli egg cooked by the scripted cook, from the
// selection's button to the eating scene, on two screen shapes, with each
// step's state, sounds and Java calls checked when its Next button is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/director/director.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "frontend/level_select.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "serving/eating_screen.h"
#include "support/game_test.h"
#include "support/honey_chilli_play.h"

namespace {

// Cooks the whole recipe with the scripted cook, from the selection's route to the eating scene,
// once for each screen shape. The cook calls back with a step's index and scene, and the callback
// picks the check for that index. Each check compares the sprites, the sounds and the Java calls
// with exact values. The sounds are cleared after every step, so the counts belong to one step at
// a time.
struct Screen {
    const char* name;
    float width, height;
};

// The checks are members of the fixture, so they can use its helpers, and the test's callback
// reaches them through the captured this.
class HoneyChilliCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    void checkLevel3(Level3& step) {
        EXPECT_EQ(ChoiseLevel, 3);
        EXPECT_EQ(indexScene, 1);
        // The tag was 20 after the first cut and rises by 10 a cut, so 40 stands for all three.
        EXPECT_EQ(step.knifeSprite->getTag(), 40);
        EXPECT_EQ(step.knifeSprite->getOpacity(), 254);
        // The whole egg has given way to its pieces: one is fully transparent, the others fully
        // opaque.
        EXPECT_EQ(step.eggSprite->getOpacity(), 0);
        for (bw::Sprite* piece : step.eggPieces) EXPECT_EQ(piece->getOpacity(), 255);
        const auto played = soundsPlayed();
        EXPECT_EQ(timesPlayed(played, "use knife to cut egg.mp3"), 1);
        EXPECT_EQ(timesPlayed(played, "knife_cut.mp3"), 3);
        EXPECT_EQ(timesPlayed(played, "particle.mp3"), 2);  // after the third cut, on the plate
        // The list is compared whole, so an extra call fails too. The next step's list does not
        // contain hideAd(), so reading the calls must also take them off the record.
        EXPECT_EQ(javaCalls(), std::vector<std::string>{"hideAd()"});
    }
    void checkLevel3_1(Level3_1& step) {
        // This tag is one more than the number of pieces fried: 1 at the start, 5 after the
        // fourth.
        EXPECT_EQ(step.panPieces[1]->getTag(), 5);
        EXPECT_EQ(step.liftCount, 4);
        // Pieces and pan places count from 1, and each piece must have left the pan and be back on
        // the plate.
        for (int n = 1; n <= Level3_1::kPieces; ++n) {
            EXPECT_FALSE(step.panPieces[n]->isVisible()) << n;
            EXPECT_TRUE(step.eggPieces[n]->isVisible()) << n;
            EXPECT_EQ(textureFileOf(step.eggPieces[n]), "HC1_egg_flour5.png");
        }
        EXPECT_FLOAT_EQ(step.panOil->getScale(), step.scaleMin);
        EXPECT_FALSE(step.flameSprite->isVisible());
        const auto played = soundsPlayed();
        EXPECT_EQ(timesPlayed(played, "add oil in pan.mp3"), 1);
        EXPECT_EQ(timesPlayed(played, "deep egg into corn liquid and fry it.mp3"), 1);
        EXPECT_EQ(timesPlayed(played, "Tick.mp3"), 4);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadChartboost()"}));
    }
    void checkLevel3_2(Level3_2& step) {
        EXPECT_EQ(step.stirCount, 250);  // 183 strokes of the first stir, 67 of the second
        EXPECT_EQ(step.panMix->getOpacity(), 255);
        EXPECT_EQ(step.panMixFinal->getOpacity(), 255);
        // These layers are hidden through their opacity, while the two mixes above stay opaque, so
        // visibility alone would not tell them apart.
        for (bw::Sprite* layer : {step.panOil, step.panDryChilli, step.panSoyaSauce}) {
            EXPECT_EQ(layer->getOpacity(), 0);
        }
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(step.panEggs[n]->isVisible()) << n;
        EXPECT_EQ(step.panSpringOnion->getOpacity(), 255);
        const auto played = soundsPlayed();
        // A count of exactly one catches a voice that is repeated as well as one that is missed.
        for (const char* voice : {"add oil in pan.mp3", "add dry chilli.mp3", "add garlic.mp3", "add ginger.mp3",
                                  "add onion.mp3", "add chilli sauce.mp3", "add honey.mp3", "add lemon juice.mp3",
                                  "add soya sauce.mp3", "add fry eggs.mp3", "add spring onion.mp3"}) {
            EXPECT_EQ(timesPlayed(played, voice), 1) << voice;
        }
        EXPECT_EQ(timesPlayed(played, "mix it well.mp3"), 2);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));
    }
};

TEST_P(HoneyChilliCookTest, CookedFromTheSelectionToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    // The result is dropped on purpose: it empties the record, so calls made before the recipe
    // starts do not reach the first step's list.
    javaCalls();
    ensureRunningScene();
    // The selection numbers recipes differently from ChoiseLevel: recipe 1 here sets ChoiseLevel
    // to 3.
    const LevelSelect::Recipe* recipe = LevelSelect::recipeFor(1);
    ASSERT_NE(recipe, nullptr);
    ASSERT_NE(recipe->route, nullptr);
    recipe->route();
    cook::ScriptedCook cook;
    const bool cooked = cook.cook(cook::honeyChilliPlay(), [this](std::size_t i, BaseScreen& step) {
        // The casts are to references, so a scene of the wrong type throws std::bad_cast instead
        // of passing on a null pointer.
        if (i == 0) checkLevel3(dynamic_cast<Level3&>(step));
        if (i == 1) checkLevel3_1(dynamic_cast<Level3_1&>(step));
        if (i == 2) checkLevel3_2(dynamic_cast<Level3_2&>(step));
        // The second and third steps both expect "add oil in pan.mp3" once. Without this the third
        // would count 2.
        clearSounds();
    });
    ASSERT_TRUE(cooked) << cook.failure();
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
    EXPECT_EQ(ChoiseLevel, 3);
}

// The two shapes differ in proportion, not just in size: 768 by 1024 is 0.75 wide to high, 720 by
// 1280 is 0.5625.
const Screen kScreens[] = {{"Design", 768, 1024}, {"Tall", 720, 1280}};
INSTANTIATE_TEST_SUITE_P(Screens, HoneyChilliCookTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
