/*
 * Checks the step from director to finished picture: renderFrame draws whatever scene is running,
 * at the director's visible size. The second test moves time on with tickFrames and samples a fade
 * at three moments.
 */
#include "engine/render/frame.h"

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "support/engine_test.h"

namespace {

using bw::Color4B;

bw::Scene* colourScene(Color4B colour) {
    bw::Scene* scene = bw::Scene::create();
    scene->addChild(bw::LayerColor::create(colour));
    return scene;
}

class FrameTest : public bw::test::EngineTest {};

TEST_F(FrameTest, DrawsTheRunningSceneAtTheVisibleSize) {
    bw::Director::getInstance()->setVisibleSize(bw::Size(120, 80));
    bw::RenderTarget frame;
    // The target is still unsized here; renderFrame gives it the visible size itself.
    bw::renderFrame(frame);  // nothing running yet: black
    EXPECT_EQ(frame.width, 120);
    EXPECT_EQ(frame.height, 80);
    EXPECT_EQ(frame.pixelAt(60, 40), Color4B(0, 0, 0, 255));
    bw::Director::getInstance()->runWithScene(colourScene(Color4B(255, 0, 0, 255)));
    bw::renderFrame(frame);
    EXPECT_EQ(frame.pixelAt(0, 0), Color4B(255, 0, 0, 255));
    // The two opposite corners show that a layer made without a size fills the whole frame.
    EXPECT_EQ(frame.pixelAt(119, 79), Color4B(255, 0, 0, 255));
}

TEST_F(FrameTest, FadeTransitionDrawsTheColourOverWithItsAlpha) {
    bw::Director* director = bw::Director::getInstance();
    director->runWithScene(colourScene(Color4B(255, 0, 0, 255)));
    bw::test::tickFrames(1);
    director->replaceScene(bw::TransitionFade::create(1.0f, colourScene(Color4B(0, 255, 0, 255))));
    bw::RenderTarget frame;
    // Frame counts add up to 15, 45 and 75 of a one-second fade at 60 frames a second. At a
    // quarter the black cover has half its alpha, so 255 * 0.5 gives about 128.
    struct Step { int frames; int red, green; } steps[] = {
        {15, 128, 0},  // a quarter in: the old scene half covered
        {30, 0, 128},  // three quarters: the new scene half uncovered
        {30, 0, 255},  // done
    };
    for (const Step& step : steps) {
        bw::test::tickFrames(step.frames);
        bw::renderFrame(frame);
        const Color4B p = frame.pixelAt(384, 512);
        // The cover changes by about 255 / 30 = 8.5 a frame, so 24 allows for nearly three frames
        // of timing difference.
        EXPECT_NEAR(p.r, step.red, 24) << step.frames;
        EXPECT_NEAR(p.g, step.green, 24) << step.frames;
        EXPECT_EQ(p.b, 0);
        EXPECT_EQ(p.a, 255);
    }
}

}  // namespace
