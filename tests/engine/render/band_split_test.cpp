/*
 * Checks that the ways of speeding up drawing do not change the picture. A fixed pseudo-random
 * scene of layers and sprites is drawn with different band counts, with wide instructions on and
 * off, and over different old pixels, and the results must match byte for byte. No reference image
 * is kept: draws are compared with one another. The band count and the wide switch are global, so
 * draw() sets the first each time and the test that turns off the second turns it on again. Two
 * further tests cover texels changed between draws and the worker pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/worker_pool.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "support/engine_test.h"

namespace {

using bw::Color4B;

// 233 rows divide evenly by neither 2 nor 7, so the bands tested differ in height.
constexpr int kWidth = 161, kHeight = 233;

// A fixed seed keeps the scene repeatable from run to run. The state wraps at 32 bits, and the
// values are taken from the high bits, as the low bits of such a generator repeat quickly.
struct Lcg {
    std::uint32_t state = 99;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 8) / float(1 << 24); }
    std::uint8_t byte() { return std::uint8_t(next() >> 24); }
};

enum class Texels { kOpaque, kNoisy, kFramed };

// Premultiplied texels; kFramed has a transparent border of uneven widths.
bw::Texture2D* makeTexture(Lcg& rng, int w, int h, Texels kind) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For an 8 x 6 texture this leaves x 2 to 5 and y 2 to 4 inside the frame. The four
            // widths differ, so mixing up two sides when trimming would show.
            const bool border = x < w / 4 || y < h / 3 || x >= w - 2 || y >= h - 1;
            const unsigned a = kind == Texels::kOpaque ? 255u : (kind == Texels::kFramed && border ? 0u : rng.byte());
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            // Scaling by alpha keeps a colour from exceeding it, as premultiplied data requires:
            // 200 at alpha 128 gives 25600 / 255 = 100.
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(rng.byte() * a / 255);
            p[3] = std::uint8_t(a);
        }
    auto* texture = new bw::Texture2D();
    EXPECT_TRUE(texture->initWithPremultipliedData(w, h, px));
    texture->autorelease();
    return texture;
}

class BandSplitTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = bw::Node::create();
        Lcg rng;
        std::vector<bw::Texture2D*> textures;
        // Nine textures, three of each kind, 3 to 92 texels wide and 2 to 91 high.
        for (int i = 0; i < 9; ++i)
            textures.push_back(makeTexture(rng, 3 + int(rng.next() % 90), 2 + int(rng.next() % 90), Texels(i % 3)));
        // An opaque background over everything, then sprites of every kind.
        root->addChild(bw::LayerColor::create(Color4B(30, 60, 90, 255), kWidth, kHeight));
        root->addChild(bw::LayerColor::create(Color4B(200, 10, 10, 120), kWidth / 2.0f, kHeight / 3.0f));
        // The different moduli mix the features across sprites. Sprite 12, for example, is
        // unrotated at scale 1 on a whole position, while sprite 5 has a partial texture
        // rectangle, a rotation, an opacity and a global order.
        for (int i = 0; i < 140; ++i) {
            bw::Texture2D* texture = textures[rng.next() % textures.size()];
            bw::Sprite* sprite = bw::Sprite::createWithTexture(texture);
            if (i % 5 == 0)
                sprite->setTextureRect(bw::Rect(rng.uniform(0, 2), rng.uniform(0, 2), texture->getPixelsWide() / 1.5f,
                                                texture->getPixelsHigh() / 1.7f));
            if (i % 3 != 0) sprite->setRotation(rng.uniform(0, 360));
            sprite->setScale(i % 4 == 0 ? float(1 + i % 3) : rng.uniform(0.2f, 3.0f));
            sprite->setPosition(i % 4 == 0 ? float(int(rng.uniform(-20, kWidth))) : rng.uniform(-20, kWidth + 20),
                                i % 4 == 0 ? float(int(rng.uniform(-20, kHeight))) : rng.uniform(-20, kHeight + 20));
            sprite->setFlippedX(i % 6 == 1);
            sprite->setFlippedY(i % 7 == 2);
            if (i % 2) sprite->setOpacity(rng.byte());
            if (i % 9 == 4) sprite->setColor(bw::Color3B(rng.byte(), rng.byte(), rng.byte()));
            if (i % 8 == 3) sprite->setBlendFunc(bw::BlendFunc::additive());
            if (i % 11 == 5) sprite->setGlobalZOrder(float(i % 3 + 1));
            // Local orders run from -2 to 2, so many sprites tie and their order of arrival counts
            // too.
            root->addChild(sprite, int(rng.next() % 5) - 2);
        }
    }

    // The target is filled with `garbage` before rendering, so a pixel that is neither cleared nor
    // covered keeps a value that a comparison can catch.
    std::vector<std::uint8_t> draw(int bands, std::uint8_t garbage = 0) {
        bw::setRenderBands(bands);
        bw::RenderTarget target;
        target.resize(kWidth, kHeight);
        std::fill(target.pixels.begin(), target.pixels.end(), garbage);
        bw::Renderer renderer;
        renderer.render(root, target, Color4B(0, 0, 0, 255));
        return target.pixels;
    }

    // No reference is taken, so the autorelease pool must not be drained between SetUp and the
    // last draw.
    bw::Node* root = nullptr;
};

TEST_F(BandSplitTest, AnyNumberOfBandsGivesTheSamePixels) {
    const std::vector<std::uint8_t> whole = draw(1);
    EXPECT_EQ(draw(2), whole);
    EXPECT_EQ(draw(7), whole);
    EXPECT_EQ(draw(0), whole);
}

TEST_F(BandSplitTest, WiderInstructionsGiveTheSamePixels) {
    const std::vector<std::uint8_t> wide = draw(1);
    bw::raster::enableWidePaths(false);
    const std::vector<std::uint8_t> baseline = draw(1);
    // Turned on again before the check, as the switch would otherwise stay off for later tests.
    bw::raster::enableWidePaths(true);
    EXPECT_EQ(baseline, wide);
}

TEST_F(BandSplitTest, WhatTheOpaqueBackgroundHidesIsNeverSeen) {
    // The clear and the target's old pixels are skipped under the background.
    EXPECT_EQ(draw(3, 0xA5), draw(3, 0));
}

TEST_F(BandSplitTest, TexelsChangedInPlaceAreSeenOnTheNextDraw) {
    // An opaque texture is drawn as a copy; once it holds transparent texels
    // the layer under it must show through.
    std::vector<std::uint8_t> red(16 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto* texture = new bw::Texture2D();
    ASSERT_TRUE(texture->initWithPremultipliedData(4, 4, red));
    texture->autorelease();
    bw::Node* scene = bw::Node::create();
    scene->addChild(bw::LayerColor::create(Color4B(0, 255, 0, 255), 8, 8));
    bw::Sprite* sprite = bw::Sprite::createWithTexture(texture);
    sprite->setPosition(4, 4);
    scene->addChild(sprite);
    bw::RenderTarget target;
    target.resize(8, 8);
    bw::Renderer renderer;
    renderer.render(scene, target, Color4B(0, 0, 0, 255));
    EXPECT_EQ(target.pixelAt(4, 4), Color4B(255, 0, 0, 255));
    // Changed after the first draw, so anything the renderer concluded then about the texture
    // being opaque no longer holds.
    std::vector<std::uint8_t>& texels = texture->mutablePixels();
    std::fill(texels.begin(), texels.end(), std::uint8_t(0));
    renderer.render(scene, target, Color4B(0, 0, 0, 255));
    EXPECT_EQ(target.pixelAt(4, 4), Color4B(0, 255, 0, 255));
}

TEST(WorkerPoolTest, RunsEveryPieceOnceAndReturnsWhenAllAreDone) {
    bw::WorkerPool pool(3);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> runs(37, 0);
        // The counters need no lock because each index has its own element. They may be read right
        // after run() because it waits for all pieces.
        pool.run(int(runs.size()), [&](int i) { ++runs[std::size_t(i)]; });
        EXPECT_EQ(runs, std::vector<int>(runs.size(), 1));
    }
    // With no pieces the function must not be called at all.
    pool.run(0, [](int) { FAIL(); });
}

}  // namespace
