// The egg puff oven step: the plate baked by the scripted cook and back at
// its own scale; a release disarms the swipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/screen_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_puff/levle5_3.h"
#include "serving/eating_screen.h"
#include "support/cook_targets.h"
#include "support/egg_puff_play.h"
#include "support/game_test.h"

namespace {

struct Screen {
    float width;
    float height;
};

class Levle5_3Test : public GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    Levle5_3* open() {
        cook::launchScreen(GetParam().width, GetParam().height);
        javaCalls();
        step = followRoute<Levle5_3>(&ScreenManager::onKiv_level5_3);
        return step;
    }
    Levle5_3* step = nullptr;
    cook::ScriptedCook cook;
};

TEST_P(Levle5_3Test, ThePuffsAreBakedAndComeBackAtTheirOwnScale) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(cook.play(cook::eggPuffStep4().gestures)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
    EXPECT_EQ(step->dishSprite->getOpacity(), 248);
    EXPECT_EQ(step->dishBakedSprite->getOpacity(), 255);
    EXPECT_EQ(step->dishSprite->getPosition(), step->T(350.055878f, 265));
    EXPECT_FLOAT_EQ(step->dishSprite->getScale(), step->scaleMin);
    EXPECT_EQ(textureFileOf(step->dishSprite), "EP_screen4_oven_plateUSED.png");
    EXPECT_EQ(textureFileOf(step->dishBakedSprite), "EP_screen4_oven_plateDone.png");
    const auto played = soundsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "bake egg puff in oven.mp3"), 1);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));
}

// A touch on the plate let go without a swipe leaves it unarmed: a later
// upward move in another touch does not send it in.
TEST_P(Levle5_3Test, AReleaseDisarmsThePlate) {
    ASSERT_NE(open(), nullptr);
    cook.tick(1.1f);
    const bw::Vec2 plate = step->dishSprite->getPosition();
    cook.down(plate);
    cook.up(plate);
    cook.down(step->S(100, 100));
    cook.move(step->S(100, 100) + bw::Vec2(0, plate.y + 50));
    cook.up(step->S(100, 100) + bw::Vec2(0, plate.y + 50));
    cook.tick(0.6f);
    EXPECT_EQ(step->dishSprite->getOpacity(), 255);
    EXPECT_EQ(step->dishSprite->getPosition(), plate);
    // The swipe itself still works.
    ASSERT_TRUE(cook.play(cook::eggPuffStep4().gestures)) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
}

INSTANTIATE_TEST_SUITE_P(Screens, Levle5_3Test, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
