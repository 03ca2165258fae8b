// The whole baked egg recipe cooked by the scripted cook, from the route into
// Level1 to the Next tap that opens the eating scene, on a screen of the
// design's shape and on a taller one, with each step's state, sounds and
// Java calls checked on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "engine/storage/user_default.h"
#include "frontend/level_select.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "serving/eating_screen.h"
#include "support/baked_egg_play.h"
#include "support/game_test.h"
#include "support/selection_view.h"

namespace {

class BakedEggSelectionTest : public GameTest {};

struct Screen {
    float width;
    float height;
};

class BakedEggCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    void checkLevel1(Level1& step) {
        EXPECT_EQ(ChoiseLevel, 1);
        EXPECT_EQ(indexScene, 1);
        const auto played = soundsPlayed();
        EXPECT_TRUE(playedInOrder(played, {"add oil in pan.mp3", "add garlic.mp3", "add onion.mp3",
                                           "add capsicum.mp3", "add tomatoes.mp3", "add salt.mp3",
                                           "add mix herbs.mp3", "add chilli powder.mp3", "mix it well.mp3",
                                           "add tomato pure.mp3", "add water.mp3", "mix it well.mp3"}));
        EXPECT_EQ(timesPlayed(played, "stir_1.mp3"), 2);
        EXPECT_EQ(timesPlayed(played, "pour_milk.mp3"), 3);   // oil, puree, water
        EXPECT_EQ(timesPlayed(played, "add_powder.mp3"), 10);  // four plates, three shakers twice
        EXPECT_GE(timesPlayed(played, "fry_donut.mp3"), 1);
        EXPECT_EQ(javaCalls(), std::vector<std::string>{"showAd()"});

        // Lit and put out; the knob stays locked.
        EXPECT_EQ(step.knobSprite->getTag(), 50);
        EXPECT_EQ(step.knobSprite->getOpacity(), 254);
        EXPECT_FALSE(step.flameSprite->isVisible());
        // Every item was used in its turn and has left.
        EXPECT_EQ(step.itemIndex, 12);
        for (std::size_t i = 2; i <= 5; ++i) EXPECT_EQ(step.items[i]->getOpacity(), 254) << "plate " << i;
        // The chilli powder shaker left to the left, every other item upwards.
        for (std::size_t i = 1; i <= 12; ++i) {
            const bw::Vec2 p = step.items[i]->getPosition();
            if (i == 8) {
                EXPECT_LT(p.x, 0) << "item " << i;
            } else {
                EXPECT_GT(p.y, step.visibleSize.height) << "item " << i;
            }
        }
        // The pan as the two stirs left it.
        EXPECT_FLOAT_EQ(step.panOil->getScale(), step.scaleMin);
        EXPECT_EQ(step.panOil->getOpacity(), 165);
        EXPECT_EQ(textureFileOf(step.panWater), "BE1_pan_ani6.png");
        EXPECT_EQ(textureFileOf(step.panTomato), "BE1_pan_ani3.png");
        EXPECT_EQ(step.panTomato->getOpacity(), 0);
        EXPECT_EQ(step.panPuree->getOpacity(), 0);
        EXPECT_EQ(step.stirCount, 150);
    }

    void checkLevel1_1(Level1_1& step) {
        EXPECT_EQ(ChoiseLevel, 1);
        const auto played = soundsPlayed();
        EXPECT_TRUE(playedInOrder(played, {"add egg.mp3", "crack_egg.mp3", "crack_egg.mp3", "add cheese cream.mp3",
                                           "whoo_came.mp3", "whoo_came.mp3", "add mix herbs.mp3", "add_powder.mp3"}));
        EXPECT_EQ(timesPlayed(played, "mix it well.mp3"), 1);
        // Eggs, spoon and shaker are taken without a click: only the
        // previous step's Next was heard.
        EXPECT_EQ(timesPlayed(played, "playSound.mp3"), 1);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadChartboost()"}));

        for (bw::Sprite* layer : {step.potEggWhite1, step.potEggWhite2, step.potCheese1, step.potCheese2})
            EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(step.potPepper->getOpacity(), 255);
        EXPECT_EQ(step.dishEgg1->getOpacity(), 254);
        EXPECT_EQ(step.dishEgg2->getOpacity(), 254);
        EXPECT_EQ(step.freeEgg->getTag(), 10);
        EXPECT_EQ(step.spoonSprite->getTag(), 10);
        EXPECT_NEAR(step.bowlContent->getScale(), 0.964f, 1e-5);
        EXPECT_EQ(step.subStep, 3);
    }

    void checkLevel1_2(Level1_2& step) {
        const auto played = soundsPlayed();
        EXPECT_EQ(timesPlayed(played, "bake egg in oven.mp3"), 1);
        // The previous step's Next, then door, knob, knob, door.
        EXPECT_EQ(timesPlayed(played, "playSound.mp3"), 5);
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));

        EXPECT_EQ(step.dishSprite->getOpacity(), 248);
        EXPECT_EQ(step.dishBakedSprite->getOpacity(), 255);
        EXPECT_EQ(step.dishSprite->getPosition(), step.T(350.055878f, 419.152832f));
        EXPECT_FLOAT_EQ(step.dishSprite->getScale(), step.scaleMin);
        EXPECT_EQ(textureFileOf(step.ovenDoorSprite), "oven_3.png");
        EXPECT_EQ(step.ovenKnobSprite->getRotation(), 0);
    }
};

TEST_P(BakedEggCookTest, CooksTheWholeRecipeFromTheRouteToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    javaCalls();
    ensureRunningScene();
    ScreenManager::onKiv_level1();

    int stepsChecked = 0;
    cook::ScriptedCook cook;
    const bool cooked = cook.cook(
        cook::bakedEggPlay(),
        [&](std::size_t index, BaseScreen& step) {
            if (auto* s = dynamic_cast<Level1*>(&step); s && index == 0) checkLevel1(*s), ++stepsChecked;
            if (auto* s = dynamic_cast<Level1_1*>(&step); s && index == 1) checkLevel1_1(*s), ++stepsChecked;
            if (auto* s = dynamic_cast<Level1_2*>(&step); s && index == 2) checkLevel1_2(*s), ++stepsChecked;
            clearSounds();
        });
    EXPECT_TRUE(cooked) << cook.failure();
    EXPECT_EQ(stepsChecked, 3);
    // The last Next opened the eating scene, with the dish of recipe 1.
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
    EXPECT_EQ(ChoiseLevel, 1);
}

// The strip's last button, the baked egg, opens Level1 two seconds after its
// tap, marks the game as inside and stores the recipe.
TEST_F(BakedEggSelectionTest, TheStripsBakedEggButtonOpensLevel1) {
    cook::launchScreen(768, 1024);
    bw::UserDefault::getInstance()->setIntegerForKey(settings::kScrollTimeLevel, LevelSelect::kHintScrolls);
    indexScene = 0;
    auto* strip = openScene<LevelSelect>();
    ASSERT_NE(strip, nullptr);
    tick(1.1f);
    // Scrolled to its end, where the sixth button stands.
    tap(cook::showRecipeButton(*strip, 6));
    EXPECT_EQ(LevelNumber, 6);
    tick(2.0f + ScreenManager::kFadeSeconds + 0.1f);
    EXPECT_NE(firstChildOf<Level1>(runningScene()), nullptr);
    EXPECT_EQ(ChoiseLevel, 1);
    EXPECT_EQ(indexScene, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, BakedEggCookTest, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
