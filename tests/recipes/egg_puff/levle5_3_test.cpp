// The egg puff oven step: the plate baked by the scripted cook and back at
// its own scale; a release leaves the plate armed for the swipe.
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
    EXPECT_EQ(step->plateSprite->getOpacity(), 248);
    EXPECT_EQ(step->bakedPlate->getOpacity(), 255);
    EXPECT_EQ(step->bakedPlate->getParent(), step->plateSprite);
    EXPECT_EQ(step->plateSprite->getPosition(), step->T(350.055878f, 265));
    EXPECT_FLOAT_EQ(step->plateSprite->getScale(), step->scaleMin);
    EXPECT_EQ(textureFileOf(step->plateSprite), "EP_screen4_oven_plateUSED.png");
    EXPECT_EQ(textureFileOf(step->bakedPlate), "EP_screen4_oven_plateDone.png");
    EXPECT_FLOAT_EQ(step->ovenKnob->getRotation(), 0);
    EXPECT_EQ(textureFileOf(step->ovenDoor), "oven_3.png");
    const auto played = soundsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "bake egg puff in oven.mp3"), 1);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));
}

// A touch on the plate let go without a swipe leaves it armed: a later
// touch that starts anywhere and moves more than 2 above the first one's
// height sends it in.
TEST_P(Levle5_3Test, AReleaseLeavesThePlateArmed) {
    ASSERT_NE(open(), nullptr);
    cook.tick(1.1f);
    const bw::Vec2 plate = step->plateSprite->getPosition();
    cook.down(plate);
    cook.up(plate);
    EXPECT_TRUE(step->isPlateTouched);
    EXPECT_EQ(step->plateTouchStart, plate);
    const bw::Vec2 elsewhere(step->S(100, 100).x, plate.y - 50);
    cook.down(elsewhere);
    cook.move(bw::Vec2(elsewhere.x, plate.y + 2));  // exactly 2 above: not yet
    EXPECT_EQ(step->plateSprite->getOpacity(), 255);
    cook.move(bw::Vec2(elsewhere.x, plate.y + 3));
    EXPECT_EQ(step->plateSprite->getOpacity(), 254);
    EXPECT_FALSE(step->isPlateTouched);
    cook.up(bw::Vec2(elsewhere.x, plate.y + 3));
    cook.tick(0.6f);
    EXPECT_EQ(step->plateSprite->getPosition(), step->T(347.060791f, 620.878479f));
    // The rest of the oven plays on.
    const std::vector<cook::Gesture> all = cook::eggPuffStep4().gestures;
    ASSERT_TRUE(cook.play(std::vector<cook::Gesture>(all.begin() + 1, all.end()))) << cook.failure();
    ASSERT_TRUE(cook.waitForNext()) << cook.failure();
}

INSTANTIATE_TEST_SUITE_P(Screens, Levle5_3Test, ::testing::Values(Screen{768, 1024}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
