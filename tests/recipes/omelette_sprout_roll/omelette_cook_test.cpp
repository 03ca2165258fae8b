// The whole omelette sprout roll cooked by the scripted cook, from the
// selection strip's omelette button to the Next tap that opens the eating
// scene (where the dish is eaten), on a screen of the design's shape and on a
// taller one, with each step's state, sounds and Java calls checked on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "frontend/level_select.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "recipes/omelette_sprout_roll/omelette_roll.h"
#include "serving/eating_screen.h"
#include "support/eating_play.h"
#include "support/game_test.h"
#include "support/omelette_play.h"
#include "support/selection_view.h"

namespace {

using Sounds = std::vector<std::string>;
using Calls = std::vector<std::string>;

struct Screen {
    float width;
    float height;
};

class OmeletteCookTest : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The strip's second button, two seconds before Level2.
    void tapTheOmeletteButton() {
        bw::UserDefault::getInstance()->setIntegerForKey(settings::kScrollTimeLevel, LevelSelect::kHintScrolls);
        auto* strip = openScene<LevelSelect>();
        ASSERT_NE(strip, nullptr);
        tick(1.1f);
        // Scrolled by one button, where the second stands in the middle.
        tap(cook::showRecipeButton(*strip, 2));
        EXPECT_EQ(LevelNumber, 2);
        EXPECT_EQ(timesPlayed(soundsPlayed(), "omelette sprout roll.mp3"), 1);
        clearSounds();
    }

    // The sizzle of a pan step goes on after the stove is out while Next
    // waits; none follows the cook into a step without a pan.
    void expectSizzleFor(cook::ScriptedCook& cook, float seconds, bool sizzles) {
        const std::size_t before = soundsPlayed().size();
        cook.tick(seconds);
        const Sounds after = soundsPlayed();
        EXPECT_EQ(std::count(after.begin() + static_cast<long>(before), after.end(), "fry_donut.mp3") > 0, sizzles);
    }

    void checkLevel2(Level2& step) {
        EXPECT_EQ(ChoiseLevel, 2);
        EXPECT_EQ(indexScene, 1);
        const Sounds played = soundsPlayed();
        EXPECT_TRUE(playedInOrder(played, {"add oil in pan.mp3", "add garlic.mp3", "add onion.mp3",
                                           "add capsicum.mp3", "add salt.mp3", "add pepper.mp3",
                                           "add mix herbs.mp3", "add chilli flakes.mp3", "add sprout beans.mp3",
                                           "mix it well.mp3"}));
        EXPECT_EQ(timesPlayed(played, "pour_milk.mp3"), 1);
        EXPECT_EQ(timesPlayed(played, "add_powder.mp3"), 12);  // four plates, four shakers twice
        EXPECT_EQ(timesPlayed(played, "stir_1.mp3"), 1);
        EXPECT_GE(timesPlayed(played, "fry_donut.mp3"), 1);
        EXPECT_EQ(javaCalls(), Calls{"showAd()"});

        EXPECT_EQ(step.knobSprite->getTag(), 50);
        EXPECT_EQ(step.knobSprite->getOpacity(), 254);
        EXPECT_FALSE(step.flameSprite->isVisible());
        EXPECT_EQ(step.itemIndex, 10);
        for (std::size_t plate : {2u, 3u, 4u, 9u}) EXPECT_EQ(step.items[plate]->getOpacity(), 254) << plate;
        // The mixture as the stir left it.
        EXPECT_EQ(step.stirCount, 150);
        EXPECT_EQ(textureFileOf(step.panSprout), "SP1_pan_ani4.png");
        EXPECT_EQ(step.panSprout->getOpacity(), 255);
        EXPECT_EQ(step.panOil->getOpacity(), 0);
        for (bw::Sprite* layer : {step.panOnion, step.panGarlic, step.panCapsicum, step.panSalt, step.panPepper,
                                  step.panHerbs, step.panChilliFlakes}) {
            EXPECT_EQ(layer->getOpacity(), 0);
        }
        EXPECT_FLOAT_EQ(step.panSprout->getRotation(), 150 * 9);
    }

    void checkLevel2_1(Level2_1& step) {
        EXPECT_EQ(ChoiseLevel, 2);
        const Sounds played = soundsPlayed();
        EXPECT_TRUE(playedInOrder(played, {"omelette sprout roll.mp3", "crack_egg.mp3", "crack_egg.mp3",
                                           "crack_egg.mp3", "mix it well.mp3"}));
        EXPECT_EQ(timesPlayed(played, "baked egg.mp3"), 0);
        // Eggs and whisk are taken without a click: only the previous
        // step's Next was heard.
        EXPECT_EQ(timesPlayed(played, "playSound.mp3"), 1);
        EXPECT_EQ(javaCalls(), (Calls{"showAd()", "loadChartboost()"}));

        EXPECT_EQ(step.freeEgg->getTag(), 50);
        for (bw::Sprite* egg : {step.dishEgg1, step.dishEgg2, step.dishEgg3}) EXPECT_EQ(egg->getOpacity(), 254);
        EXPECT_EQ(step.bowlEgg1->getOpacity(), 0);
        EXPECT_EQ(step.bowlEgg2->getOpacity(), 0);
        EXPECT_EQ(step.bowlEgg3->getOpacity(), 255);
        EXPECT_EQ(textureFileOf(step.bowlEgg3), "SP2_bowl_egg_ani3.png");
        EXPECT_EQ(step.whiskSprite->getTag(), Level2_1::kBeatenTag);
        EXPECT_EQ(step.stirCount, 150);
        EXPECT_EQ(step.subStep, 2);
    }

    void checkLevel2_2(Level2_2& step) {
        const Sounds played = soundsPlayed();
        EXPECT_TRUE(playedInOrder(played, {"add oil in pan.mp3", "add onion.mp3", "add capsicum.mp3",
                                           "add egg liquid in pan and make omelette.mp3", "add sprout beans.mp3"}));
        EXPECT_EQ(timesPlayed(played, "pour_milk.mp3"), 2);   // oil, egg liquid
        EXPECT_EQ(timesPlayed(played, "add_powder.mp3"), 2);  // two bowls
        EXPECT_EQ(timesPlayed(played, "whoo_came.mp3"), 0);   // the spoonful is silent
        EXPECT_EQ(javaCalls(), (Calls{"showAd()", "loadAdmob()"}));

        EXPECT_EQ(step.knobSprite->getTag(), 786);
        EXPECT_EQ(step.knobSprite->getOpacity(), 254);
        EXPECT_EQ(step.roll()->taps(), 2);
        EXPECT_EQ(textureFileOf(step.panOmelette), "SP2_pan_ani8.png");
        EXPECT_FLOAT_EQ(step.panOmelette->getScale(), step.scaleMin);
        EXPECT_FALSE(step.panRoll->isVisible());
        EXPECT_EQ(step.panRoll->getOpacity(), 254);
        for (bw::Sprite* layer : {step.panOil, step.panOnion, step.panCapsicum, step.panSprout}) {
            EXPECT_EQ(layer->getOpacity(), 0);
        }
        EXPECT_FALSE(step.tapHintHand->isVisible());
        EXPECT_FALSE(step.fryParticle->isActive());
        EXPECT_FLOAT_EQ(step.sproutContent->getScale(), 0.8f);
        EXPECT_EQ(step.items[5]->getOpacity(), 255);
    }
};

TEST_P(OmeletteCookTest, CooksTheWholeRecipeFromTheSelectionToTheEatingScene) {
    cook::launchScreen(GetParam().width, GetParam().height);
    javaCalls();
    indexScene = 0;
    tapTheOmeletteButton();
    javaCalls();  // the strip's own

    int stepsChecked = 0;
    cook::ScriptedCook cook;
    ASSERT_TRUE(cook.waitUntil([&] { return dynamic_cast<Level2*>(cook.step()) != nullptr; }, "Level2"));
    const bool cooked = cook.cook(cook::omelettePlay(), [&](std::size_t index, BaseScreen& step) {
        if (auto* s = dynamic_cast<Level2*>(&step); s && index == 0) checkLevel2(*s), ++stepsChecked;
        if (auto* s = dynamic_cast<Level2_1*>(&step); s && index == 1) checkLevel2_1(*s), ++stepsChecked;
        if (auto* s = dynamic_cast<Level2_2*>(&step); s && index == 2) checkLevel2_2(*s), ++stepsChecked;
        expectSizzleFor(cook, 4, index != 1);
        clearSounds();
    });
    EXPECT_TRUE(cooked) << cook.failure();
    EXPECT_EQ(stepsChecked, 3);
    // The last Next opened the eating scene, with the dish of recipe 2,
    // which is eaten down to the camera.
    EXPECT_EQ(ChoiseLevel, 2);
    auto* eating = firstChildOf<EatingScreen>(runningScene());
    ASSERT_NE(eating, nullptr);
    ASSERT_NE(eating->foodSprite, nullptr);
    EXPECT_EQ(textureFileOf(eating->foodSprite), "SP3_plae_food.png");
    ASSERT_TRUE(cook.play(cook::eatDish())) << cook.failure();
    EXPECT_EQ(eating->biteCount, EatingScreen::kBitesToCamera);
    EXPECT_TRUE(eating->isFrameShown);
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletteCookTest, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
