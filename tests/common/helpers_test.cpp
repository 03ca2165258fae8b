// The shared sprite, motion, sound and particle helpers.
#include <gtest/gtest.h>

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
#include "support/game_test.h"

namespace {

class HelpersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setVisibleSize(720, 1280);
        GolbalscaleX = 0.9375f;
        GolbalscaleY = 1.25f;
        GolbalScal = 0.9375f;
        scene = bw::Scene::create();
        layer = bw::Layer::create();
        scene->addChild(layer);
        bw::Director::getInstance()->runWithScene(scene);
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
    bw::Sprite* raw = CreatSprite(building, "BE1_pan.png", {384, 512}, 0);
    EXPECT_EQ(raw->getPosition(), bw::Vec2(384, 512));
    EXPECT_FLOAT_EQ(raw->getScaleY(), 1);
}

TEST_F(HelpersTest, CreatSpriteAtLaunchMatchesTheEmptyRunningScene) {
    bw::resetEngineForTests();
    setVisibleSize(720, 1280);
    auto* building = bw::Layer::create();
    bw::Sprite* sprite = CreatSprite(building, "BE1_pan.png", {384, 512}, 0);
    EXPECT_EQ(sprite->getPosition(), bw::Vec2(360, 640));
}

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

TEST_F(HelpersTest, EverySideParksNineHundredDesignUnitsAway) {
    const struct {
        int side;
        bw::Vec2 parked;
    } cases[] = {{1, {100 - 843.75f, 200}}, {2, {100 + 843.75f, 200}}, {3, {100, 200 - 1125}}, {4, {100, 200 + 1125}}};
    for (const auto& c : cases) {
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

TEST_F(HelpersTest, WobblesEndAtTheGlobalScale) {
    JallyEffet(node);
    tick(0.2f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f * 0.9375f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.9375f);
    tick(0.8f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.9375f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.9375f);

    TapEffect(node);
    tick(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f * 0.9375f);
    tick(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.9375f);
}

TEST_F(HelpersTest, SoundsPlayWhateverTheMusicSettingSays) {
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
    bw::Node* burst = layer->getChildren().back();
    ASSERT_NE(dynamic_cast<bw::ParticleSystemQuad*>(burst), nullptr);
    EXPECT_EQ(burst->getPosition(), bw::Vec2(50, 60));
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    tick(10);
    EXPECT_EQ(burst->getParent(), layer);
}

}  // namespace
