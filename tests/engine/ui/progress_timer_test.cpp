/*
 * Checks which part of a sprite a bar-shaped progress timer shows for a given percentage, midpoint
 * and change rate. Each test wraps a sprite, or null, in a timer, sets it up and draws it through
 * the fixture's render into a target of the sprite's size. The two-coloured picture lets a single
 * pixel tell both whether a spot is shown and which part of the picture landed there.
 */
#include "engine/ui/progress_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "support/engine_test.h"

namespace {

using bw::Color4B;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kClear(0, 0, 0, 0);

// A 100 x 20 sprite: left half red, right half green.
bw::Sprite* twoColourBar() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            const Color4B c = x < 50 ? kRed : kGreen;
            // Both colours are opaque, so their bytes are the same premultiplied or not, as the
            // texture's initialiser expects.
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    auto* texture = new bw::Texture2D();
    texture->initWithPremultipliedData(100, 20, px);
    texture->autorelease();
    return bw::Sprite::createWithTexture(texture);
}

class ProgressTimerTest : public bw::test::EngineTest {
protected:
    // Renders the bar with its bottom-left corner at the origin.
    bw::RenderTarget render(bw::ProgressTimer* bar) {
        // With the corner at the origin and a target of 100 x 20, target column x is also column x
        // of the bar, so tests can use bar coordinates directly.
        bar->setAnchorPoint(bw::Vec2(0, 0));
        bar->setPosition(0, 0);
        bw::RenderTarget target;
        target.resize(100, 20);
        bw::Renderer renderer;
        renderer.render(bar, target);
        return target;
    }
};

TEST_F(ProgressTimerTest, LoadingBarGrowsFromTheLeftEdge) {
    // At 25, columns 0 to 24 are red and 25 onwards stay clear. The last two cases go out of range
    // and must act like 100 and 0.
    struct Case { float percentage; int filledColumns; } cases[] = {{0, 0}, {25, 25}, {50, 50}, {100, 100}, {150, 100}, {-10, 0}};
    for (const Case& c : cases) {
        bw::ProgressTimer* bar = bw::ProgressTimer::create(twoColourBar());
        bar->setMidpoint(bw::Vec2(0, 0));
        bar->setBarChangeRate(bw::Vec2(1, 0));
        bar->setPercentage(c.percentage);
        EXPECT_GE(bar->getPercentage(), 0);
        EXPECT_LE(bar->getPercentage(), 100);
        // The size stays that of the whole sprite, however little of it is shown.
        EXPECT_EQ(bar->getContentSize(), bw::Size(100, 20));
        const bw::RenderTarget target = render(bar);
        for (int x = 0; x < 100; ++x) {
            const Color4B expected = x >= c.filledColumns ? kClear : (x < 50 ? kRed : kGreen);
            ASSERT_EQ(target.pixelAt(x, 10), expected) << c.percentage << "% at column " << x;
            ASSERT_EQ(target.pixelAt(x, 0), expected) << "whole height";
        }
    }
}

TEST_F(ProgressTimerTest, MidpointAndRateChooseWhereAndHowItGrows) {
    // Each midpoint and rate pair is probed at one shown and one hidden pixel. A rate of 0 on an
    // axis keeps the full extent there: growing from the bottom at 50 percent fills rows 0 to 9
    // across the width, so row 5 is red and row 15 clear.
    struct Case { const char* name; bw::Vec2 midpoint, rate; int x, y; Color4B expected; } cases[] = {
        {"from the right, shown", {1, 0}, {1, 0}, 90, 10, kGreen},
        {"from the right, hidden", {1, 0}, {1, 0}, 10, 10, kClear},
        {"from the bottom, shown", {0, 0}, {0, 1}, 10, 5, kRed},
        {"from the bottom, hidden", {0, 0}, {0, 1}, 10, 15, kClear},
        {"from the centre, shown", {0.5f, 0.5f}, {1, 1}, 50, 10, kGreen},
        {"from the centre, hidden", {0.5f, 0.5f}, {1, 1}, 10, 10, kClear},
    };
    for (const Case& c : cases) {
        bw::ProgressTimer* bar = bw::ProgressTimer::create(twoColourBar());
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(50);
        EXPECT_EQ(render(bar).pixelAt(c.x, c.y), c.expected) << c.name;
    }
}

TEST_F(ProgressTimerTest, FlippedSpriteShowsTheMirroredPart) {
    bw::Sprite* sprite = twoColourBar();
    sprite->setFlippedX(true);
    bw::ProgressTimer* bar = bw::ProgressTimer::create(sprite);
    bar->setMidpoint(bw::Vec2(0, 0));
    bar->setBarChangeRate(bw::Vec2(1, 0));
    bar->setPercentage(40);
    const bw::RenderTarget target = render(bar);
    // Mirrored, the picture has green in columns 0 to 49, and 40 percent shows columns 0 to 39.
    // Red here would mean the flip was lost, and green at column 45 that the cut was misplaced.
    EXPECT_EQ(target.pixelAt(5, 10), kGreen);
    EXPECT_EQ(target.pixelAt(35, 10), kGreen);
    EXPECT_EQ(target.pixelAt(45, 10), kClear);
}

TEST_F(ProgressTimerTest, WithoutASpriteDrawsNothing) {
    bw::ProgressTimer* bar = bw::ProgressTimer::create(nullptr);
    ASSERT_NE(bar, nullptr);
    // A full percentage makes sure that the empty result comes from the absent sprite, not from a
    // bar at zero.
    bar->setPercentage(100);
    const bw::RenderTarget target = render(bar);
    for (std::uint8_t byte : target.pixels) ASSERT_EQ(byte, 0);
}

}  // namespace
