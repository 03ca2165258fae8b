// The egg puff filling: the step cooked by the scripted cook with its sounds
// and the pan it leaves, and the faults of its pours, stir and grab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "frontend/level_select.h"
#include "recipes/egg_puff/level5.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "support/cook_targets.h"
#include "support/egg_puff_play.h"
#include "support/game_test.h"

namespace {

class Level5Test : public GameTest {
protected:
    Level5* open() {
        cook::launchScreen(768, 1024);
        javaCalls();
        step = followRoute<Level5>(&ScreenManager::onKiv_level5);
        return step;
    }
    // Plays the first `count` gestures of the step.
    bool playUpTo(std::size_t count) {
        const cook::StepPlay play = cook::eggPuffStep1();
        std::vector<cook::Gesture> part(play.gestures.begin(), play.gestures.begin() + long(count));
        return cook.play(part);
    }
    Level5* step = nullptr;
    cook::ScriptedCook cook;
};

TEST_F(Level5Test, TheFillingIsCookedToTheNextButton) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(ChoiseLevel, 5);
    ASSERT_TRUE(cook.play(cook::eggPuffStep1().gestures)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();

    const auto played = soundsPlayed();
    for (const char* voice : {"add oil in pan.mp3", "add butter.mp3", "add cumin seed.mp3", "add chopped onion.mp3",
                              "add tomato.mp3", "add chilli powder.mp3", "add coriander powder.mp3", "add salt.mp3",
                              "add ginger-garlic paste.mp3", "add water.mp3", "mix it well.mp3",
                              "add coriander leaves.mp3"})
        EXPECT_EQ(timesPlayed(played, voice), 1) << voice;
    EXPECT_EQ(timesPlayed(played, "pour_milk.mp3"), 2);   // oil, water
    EXPECT_EQ(timesPlayed(played, "add_powder.mp3"), 11);  // four shakers twice, three bowls
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"showAd()"});

    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
    EXPECT_FALSE(step->flameSprite->isVisible());
    EXPECT_EQ(step->itemIndex, 12);
    EXPECT_FALSE(step->butterContent->isVisible());
    EXPECT_TRUE(step->panPaste->isVisible());
    EXPECT_FLOAT_EQ(step->panButterLiquid->getScale(), step->scaleMin);
    EXPECT_EQ(step->panReady->getOpacity(), 255);
    EXPECT_EQ(step->panReadyLeaves->getOpacity(), 255);
    EXPECT_EQ(step->stirCount, 183);
    // Every separate layer is cleared under the filling, the coriander
    // powder's too.
    for (bw::Sprite* layer : {step->panOil, step->panButterLiquid, step->panCumin, step->panOnion, step->panTomato,
                              step->panChilliPowder, step->panCorianderPowder, step->panSalt, step->panPaste,
                              step->panWater})
        EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(textureFileOf(step->items[10]), "BE1_water.png");
}

// The fry loop starts just before the stop of all effects that ends the
// oil pour, which cuts it at once.
TEST_F(Level5Test, TheOilPoursFryLoopIsCutAtOnce) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playUpTo(2)) << cook.failure();  // knob, oil
    cook.tick(2.6f);  // the tilt and the oil's growth
    using Kind = bw::AudioEngine::CallKind;
    const auto& history = bw::AudioEngine::getInstance()->history();
    const auto loop = std::find_if(history.begin(), history.end(), [](const bw::AudioEngine::Call& call) {
        return call.kind == Kind::kPlayEffect && call.file == "fry_donut.mp3" && call.loop;
    });
    ASSERT_NE(loop, history.end());
    ASSERT_NE(loop + 1, history.end());
    EXPECT_EQ((loop + 1)->kind, Kind::kStopAllEffects);
    for (const auto& effect : bw::AudioEngine::getInstance()->playingEffects())
        EXPECT_FALSE(effect.file == "fry_donut.mp3" && effect.loop);
}

// An item that misses the pan goes back to the dock it stood on, however
// far from its centre the finger took it, and stops no sound (a voice
// that is playing goes on).
TEST_F(Level5Test, AMissedItemGoesBackToItsDockAndStopsNoSound) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playUpTo(1)) << cook.failure();  // knob
    bw::Sprite* bottle = step->items[1];
    ASSERT_TRUE(cook.waitUntil([&] { return step->takesTouches() && step->hintHands[1]->isVisible() &&
                                            bottle->getNumberOfRunningActions() == 0; },
                               "oil bottle"));
    const bw::Vec2 dock = bottle->getPosition();
    bw::AudioEngine::getInstance()->clearHistory();
    for (int miss = 1; miss <= 2; ++miss) {
        const bw::Rect box = bottle->getBoundingBox();
        const bw::Vec2 at(box.getMinX() + box.size.width / 4, box.getMinY() + box.size.height / 4);
        cook.down(at);
        ASSERT_TRUE(step->isDragging) << miss;
        EXPECT_EQ(step->itemHome, dock) << miss;
        cook.move(at + bw::Vec2(40, 60));
        cook.up(at + bw::Vec2(40, 60));
        cook.tick(0.8f);
        EXPECT_EQ(bottle->getPosition(), dock) << miss;
    }
    using Kind = bw::AudioEngine::CallKind;
    for (const auto& call : bw::AudioEngine::getInstance()->history())
        EXPECT_NE(call.kind, Kind::kStopAllEffects);
    ASSERT_TRUE(cook.play(cook::eggPuffStep1().gestures[1])) << cook.failure();
}

// A grab hides the pointer over the dock, also for the items that show no
// drag target while they are held.
class Level5GrabTest : public Level5Test, public ::testing::WithParamInterface<int> {};

TEST_P(Level5GrabTest, AGrabHidesThePointer) {
    const int k = GetParam();
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playUpTo(static_cast<std::size_t>(k))) << cook.failure();
    bw::Sprite* item = step->items[static_cast<std::size_t>(k)];
    ASSERT_TRUE(cook.waitUntil([&] { return step->takesTouches() && step->hintHands[1]->isVisible() &&
                                            item->getNumberOfRunningActions() == 0; },
                               "item pointed at"));
    const bw::Vec2 at = item->getPosition();
    cook.down(at);
    ASSERT_TRUE(step->isDragging);
    EXPECT_FALSE(step->hintHands[1]->isVisible());
    cook.move(at + bw::Vec2(40, 60));
    cook.tick(0.5f);
    EXPECT_FALSE(step->hintHands[1]->isVisible());
    cook.up(at + bw::Vec2(40, 60));
}

INSTANTIATE_TEST_SUITE_P(Items, Level5GrabTest, ::testing::Values(10, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 10 ? std::string("WaterJug") : std::string("CorianderLeaves");
                         });

// The coriander leaves pour with input on; the knob is offered 1.2 s after.
TEST_F(Level5Test, TheCorianderLeavesKeepInputOnAndFreeTheKnob) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playUpTo(12)) << cook.failure();
    ASSERT_TRUE(cook.waitForInput());
    ASSERT_TRUE(cook.waitUntil([&] { return step->items[12]->getOpacity() == 255 &&
                                            step->items[12]->getNumberOfRunningActions() == 0; },
                               "leaves bowl"));
    ASSERT_TRUE(cook.play(cook::dragNextItem("coriander leaves bowl"))) << cook.failure();
    EXPECT_EQ(step->items[12]->getOpacity(), 254);
    EXPECT_TRUE(step->takesTouches());
    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
    cook.tick(3.5f + 1.2f + 0.05f);
    EXPECT_EQ(step->knobSprite->getOpacity(), 255);
}

// A touch that takes the knob takes no item with it.
TEST_F(Level5Test, ATouchOnTheKnobTakesNoItem) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(playUpTo(1)) << cook.failure();
    ASSERT_TRUE(cook.waitUntil([&] { return step->items[1]->getNumberOfRunningActions() == 0; }, "oil in"));
    // The knob, locked while the queue runs, is freed for the test and the
    // bottle put over it.
    step->knobSprite->setOpacity(255);
    step->items[1]->setPosition(step->knobSprite->getPosition());
    const bw::Vec2 at = step->knobSprite->getParent()->convertToWorldSpace(step->knobSprite->getPosition());
    cook.down(at);
    EXPECT_TRUE(step->isKnobTouched);
    EXPECT_FALSE(step->isDragging);
    cook.up(at);
}

}  // namespace
