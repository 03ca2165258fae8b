// The shared sprite, motion, sound and particle helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "common/motion_helpers.h"
#include "common/particle_helpers.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "support/game_test.h"

namespace {

// Puts a sprite at (100, 200) on a layer of a running 720 by 1280 scene and checks what the shared
// helpers do to it. The tests move the clock by hand with tick and tickFrames, then read
// positions, scales, action counts and played sounds. SetUp fixes the scale globals, and the
// expected numbers are design units multiplied by them. An exit helper runs before its entry
// helper, because the entry brings back a node that the exit has parked.
class HelpersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setVisibleSize(720, 1280);
        // These factors take the design point (384, 512) to the middle of the screen: 384 * 0.9375
        // = 360 and 512 * 1.25 = 640.
        GolbalscaleX = 0.9375f;
        GolbalscaleY = 1.25f;
        GolbalScal = 0.9375f;
        scene = bw::Scene::create();
        layer = bw::Layer::create();
        scene->addChild(layer);
        bw::Director::getInstance()->runWithScene(scene);
        // One frame lets the director make this scene the running one, which CreatSprite depends
        // on when it decides whether to scale.
        tickFrames(1);
        node = bw::Sprite::create("BE1_pan.png");
        node->setPosition(100, 200);
        layer->addChild(node);
    }
    bw::Scene* scene = nullptr;
    bw::Layer* layer = nullptr;
    bw::Sprite* node = nullptr;
};

TEST_F(HelpersTest, CreatSpriteScalesOnlyOnALayerOfTheRunningScene) {
    bw::Sprite* onStage = CreatSprite(layer, "BE1_pan.png", {384, 512}, 4);
    EXPECT_EQ(onStage->getPosition(), bw::Vec2(360, 640));
    EXPECT_FLOAT_EQ(onStage->getScaleX(), 0.9375f);
    EXPECT_FLOAT_EQ(onStage->getScaleY(), 1.25f);
    EXPECT_EQ(onStage->getLocalZOrder(), 4);

    // On a sprite of the layer (its parent is the layer, not the scene).
    bw::Sprite* nested = CreatSprite(node, "BE1_pan.png", {384, 512}, 0.5f, 2);
    EXPECT_EQ(nested->getPosition(), bw::Vec2(384, 512));
    EXPECT_FLOAT_EQ(nested->getScaleX(), 1);
    EXPECT_EQ(nested->getParent(), node);

    // A layer still being built, while another scene runs.
    auto* building = bw::Layer::create();
    // This layer has no parent while a scene is running, so the sprite keeps its design position
    // and a scale of 1.
    bw::Sprite* raw = CreatSprite(building, "BE1_pan.png", {384, 512}, 0);
    EXPECT_EQ(raw->getPosition(), bw::Vec2(384, 512));
    EXPECT_FLOAT_EQ(raw->getScaleY(), 1);
}

// After the reset no scene runs and the new layer has no parent. The same call that left (384,
// 512) alone above now has to give the scaled (360, 640). The fixture's own scene, layer and node
// are not used after the reset.
TEST_F(HelpersTest, CreatSpriteAtLaunchMatchesTheEmptyRunningScene) {
    bw::resetEngineForTests();
    setVisibleSize(720, 1280);
    auto* building = bw::Layer::create();
    bw::Sprite* sprite = CreatSprite(building, "BE1_pan.png", {384, 512}, 0);
    EXPECT_EQ(sprite->getPosition(), bw::Vec2(360, 640));
}

// The exit parks the node at once, 900 * 1.25 = 1125 above its place, so y goes from 200 to 1325.
// The entry then waits 0.2 s, slides for 1 s and waits 0.2 s more, 1.4 s in total.
TEST_F(HelpersTest, ExitThenEntryReturnsTheNodeExactly) {
    CommonExitEffect(node, 4);
    EXPECT_EQ(node->getPosition(), bw::Vec2(100, 1325));
    CommonEntryEffect(node, 4);
    tick(0.2f);
    EXPECT_EQ(node->getPosition(), bw::Vec2(100, 1325));
    tick(0.5f);
    EXPECT_NE(node->getPosition(), bw::Vec2(100, 1325));
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), bw::Vec2(100, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // the closing 0.2 s wait
    tick(0.2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Sides 1 and 2 shift x by 900 * 0.9375 = 843.75, down and up respectively; sides 3 and 4 shift y
// by 900 * 1.25 = 1125 in the same way.
TEST_F(HelpersTest, EverySideParksNineHundredDesignUnitsAway) {
    const struct {
        int side;
        bw::Vec2 parked;
    } cases[] = {{1, {100 - 843.75f, 200}}, {2, {100 + 843.75f, 200}}, {3, {100, 200 - 1125}}, {4, {100, 200 + 1125}}};
    for (const auto& c : cases) {
        // The animated exit at the end of each round leaves the node parked, so the next side
        // needs the start position again.
        node->setPosition(100, 200);
        CommonExitEffect(node, c.side);
        EXPECT_EQ(node->getPosition(), c.parked) << "side " << c.side;
        CommonEntryEffect(node, c.side);
        tick(1.5f);
        EXPECT_EQ(node->getPosition(), bw::Vec2(100, 200)) << "side " << c.side;

        CommonExitWithEffect(node, c.side);
        tick(0.85f);
        EXPECT_EQ(node->getPosition(), c.parked) << "side " << c.side;
    }
}

// Valid sides run from 1 to 4, and these values lie on both ends of that range and below zero. Not
// even the entry's waits may start, hence the action count of 0 before the clock moves.
TEST_F(HelpersTest, UnknownSidesLeaveTheNodeStill) {
    for (int side : {0, 5, -1}) {
        CommonExitEffect(node, side);
        CommonEntryEffect(node, side);
        CommonExitWithEffect(node, side);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        tick(1.5f);
        EXPECT_EQ(node->getPosition(), bw::Vec2(100, 200));
    }
}

TEST_F(HelpersTest, SlidesEaseBackPastTheirEnds) {
    // Ease back in-out first pulls away from the way it goes, and overshoots
    // the target before settling: the node leaves the line between the ends.
    CommonExitEffect(node, 4);
    CommonEntryEffect(node, 4);
    // The start values lie outside the path, so the first frame replaces both.
    float highest = 0, lowest = 1e9f;
    for (int frame = 0; frame < 90; ++frame) {
        tickFrames(1);
        highest = std::max(highest, node->getPositionY());
        lowest = std::min(lowest, node->getPositionY());
    }
    // The half unit of margin keeps rounding at the ends, 1325 and 200, from passing as an
    // overshoot.
    EXPECT_GT(highest, 1325.5f);
    EXPECT_LT(lowest, 199.5f);

    node->setPosition(100, 200);
    CommonExitWithEffect(node, 1);
    float rightmost = 0;
    for (int frame = 0; frame < 50; ++frame) {
        tickFrames(1);
        rightmost = std::max(rightmost, node->getPositionX());
    }
    // Side 1 leaves to the left, so the pull back at the start shows as an x above 100.
    EXPECT_GT(rightmost, 100.5f);
    EXPECT_EQ(node->getPosition(), bw::Vec2(100 - 843.75f, 200));
}

// Five steps of 0.2 s each set x and y apart, with a peak of 1.1 * 0.9375 = 1.03125. Both axes
// settle at 0.9375, so the vertical factor of 1.25 plays no part here.
TEST_F(HelpersTest, WobblesEndAtTheGlobalScale) {
    JallyEffet(node);
    const float g = 0.9375f;
    const struct {
        float x, y;
    } steps[] = {{1.1f * g, g}, {g, 1.1f * g}, {1.1f * g, 1.1f * g}, {1.1f * g, g}, {g, g}};
    for (const auto& step : steps) {
        tick(0.2f);
        EXPECT_FLOAT_EQ(node->getScaleX(), step.x);
        EXPECT_FLOAT_EQ(node->getScaleY(), step.y);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // The tap grows for 0.3 s and shrinks for 0.3 s; one axis is read at the peak and the other at
    // the end.
    TapEffect(node);
    tick(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f * 0.9375f);
    tick(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.9375f);
}

// With isSound off, the three clips must still play, in call order. FryOilSFX has to leave a
// nonzero value in fryoil.
TEST_F(HelpersTest, SoundsPlayWhateverTheMusicSettingSays) {
    bw::UserDefault::getInstance()->setBoolForKey("isSound", false);
    TapSound();
    playVocla("add oil in pan.mp3");
    FryOilSFX();
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3", "add oil in pan.mp3", "fry_donut.mp3"}));
    EXPECT_NE(fryoil, 0u);
    tick(30);
    EXPECT_EQ(soundingEffectCount(), 1u);  // only the frying loop lasts
}

TEST_F(HelpersTest, SetParticlPlaysItsSoundAndStays) {
    SetParticl(layer, "starSuccess.plist", {50, 60});
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"particle.mp3"});
    // The fixture's node was added earlier and without a z-order, so the burst with z-order 50 is
    // the last child.
    bw::Node* burst = layer->getChildren().back();
    ASSERT_NE(dynamic_cast<bw::ParticleSystemQuad*>(burst), nullptr);
    EXPECT_EQ(burst->getPosition(), bw::Vec2(50, 60));
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    // Ten seconds later the burst is still on the layer, so a caller that wants it gone has to
    // remove it.
    tick(10);
    EXPECT_EQ(burst->getParent(), layer);
}

}  // namespace
