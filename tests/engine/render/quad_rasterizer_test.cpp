/*
 * Draws single quads through the renderer into a small memory target and reads pixels back to pin
 * down coverage, orientation, filtering, blending and clipping. Each test describes a quad, gives
 * it a transform and calls drawQuad; the fixture's renderer writes to the fixture's target. Target
 * rows count upwards from the bottom while texture rows start at the top, and this shapes most of
 * the expected positions. Texture and target colours are premultiplied by alpha. The last tests
 * feed in degenerate and non-finite values, where drawing nothing or merely finishing is the
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using bw::AffineTransform;
using bw::Color4B;

// A texture from premultiplied RGBA texels, top row first.
bw::RefPtr<bw::Texture2D> makeTexture(int w, int h, const std::vector<Color4B>& texels) {
    auto* texture = new bw::Texture2D();
    std::vector<std::uint8_t> bytes;
    for (const Color4B& c : texels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    EXPECT_TRUE(texture->initWithPremultipliedData(w, h, bytes));
    bw::RefPtr<bw::Texture2D> held(texture);
    // Gives up the reference that came with new. It has to come after held has taken its own, or
    // the texture would be destroyed before it is returned.
    texture->release();
    return held;
}

// The texture rectangle is in texels and spans the whole texture, while w and h are the quad's
// size before the transform. When the two differ the texture is stretched. The quad is given a
// plain pointer, so the tests keep their RefPtr alive until the draw is done.
bw::QuadDesc texturedQuad(const bw::Texture2D* texture, float w, float h) {
    bw::QuadDesc quad;
    quad.texture = texture;
    quad.textureRect = bw::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    quad.size = bw::Size(w, h);
    return quad;
}

// Sets only the offsets and counts on a default AffineTransform being the identity.
AffineTransform translate(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

void expectNear(Color4B actual, Color4B expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0), kBlack(0, 0, 0, 255);

class QuadRasterizerTest : public ::testing::Test {
protected:
    // The renderer is given the target's address once. Tests that later call resize on the same
    // target rely on the renderer still drawing there, and on resize leaving the pixels clear.
    void SetUp() override {
        target.resize(64, 64);
        renderer.setTarget(&target);
    }
    bw::RenderTarget target;
    bw::Renderer renderer;
};

TEST_F(QuadRasterizerTest, SolidQuadCoversPixelsWhoseCentresAreInside) {
    bw::QuadDesc quad;
    quad.size = bw::Size(20, 10);
    // The quad spans x 10 to 30 and y 30 to 40. Pixel 29 has its centre at 29.5 and is covered;
    // pixel 30 has its centre at 30.5 and is not.
    quad.offset = bw::Vec2(10, 30);
    quad.color = bw::Color3B(0, 0, 255);
    renderer.drawQuad(quad, AffineTransform::identity());
    struct Case { int x, y; Color4B expected; } cases[] = {
        {10, 30, kBlue}, {29, 39, kBlue}, {20, 35, kBlue}, {9, 35, kClear}, {30, 35, kClear}, {20, 29, kClear}, {20, 40, kClear},
    };
    for (const Case& c : cases) EXPECT_EQ(target.pixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(QuadRasterizerTest, TextureTopRowIsDrawnAtTheTopOfTheQuad) {
    // 2 x 2 texels: red green / blue white, top row first.
    auto texture = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    // One texel per pixel puts each pixel centre on a texel centre, so the colours come out exact.
    // The upper target row is y = 5 and shows the first texel row.
    renderer.drawQuad(texturedQuad(texture.get(), 2, 2), translate(4, 4));
    EXPECT_EQ(target.pixelAt(4, 5), kRed);
    EXPECT_EQ(target.pixelAt(5, 5), kGreen);
    EXPECT_EQ(target.pixelAt(4, 4), kBlue);
    EXPECT_EQ(target.pixelAt(5, 4), kWhite);
    EXPECT_EQ(target.pixelAt(6, 4), kClear);
}

TEST_F(QuadRasterizerTest, FlipsMirrorTheTexture) {
    auto texture = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    // A horizontal flip brings the top right texel, green, to the top left; a vertical flip brings
    // up the bottom left one, blue. Two opposite corners are enough to tell the four cases apart.
    struct Case { bool flipX, flipY; Color4B topLeft, bottomRight; } cases[] = {
        {false, false, kRed, kWhite}, {true, false, kGreen, kBlue}, {false, true, kBlue, kGreen}, {true, true, kWhite, kRed},
    };
    for (const Case& c : cases) {
        // Wipes the previous case, so that its pixels cannot pass for the result of this one.
        target.resize(64, 64);
        bw::QuadDesc quad = texturedQuad(texture.get(), 2, 2);
        quad.flipX = c.flipX;
        quad.flipY = c.flipY;
        renderer.drawQuad(quad, translate(4, 4));
        EXPECT_EQ(target.pixelAt(4, 5), c.topLeft) << c.flipX << c.flipY;
        EXPECT_EQ(target.pixelAt(5, 4), c.bottomRight) << c.flipX << c.flipY;
    }
}

TEST_F(QuadRasterizerTest, RotationByNinetyDegreesClockwise) {
    // One row: red then green. Turned clockwise, red ends on top.
    auto texture = makeTexture(2, 1, {kRed, kGreen});
    AffineTransform rotate;  // (x, y) -> (y, -x), then up by 10
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. For (0.5, 0.5) that is 0.5 + 10
    // = 10.5 and -0.5 + 10 = 9.5. The turned quad covers x 10 to 11 and y 8 to 10.
    rotate.a = 0;
    rotate.b = -1;
    rotate.c = 1;
    rotate.d = 0;
    rotate.tx = 10;
    rotate.ty = 10;
    renderer.drawQuad(texturedQuad(texture.get(), 2, 1), rotate);
    // Node (0.5, 0.5) -> (10.5, 9.5); node (1.5, 0.5) -> (10.5, 8.5).
    EXPECT_EQ(target.pixelAt(10, 9), kRed);
    EXPECT_EQ(target.pixelAt(10, 8), kGreen);
    EXPECT_EQ(target.pixelAt(11, 9), kClear);
    EXPECT_EQ(target.pixelAt(10, 10), kClear);
}

TEST_F(QuadRasterizerTest, OpacityAndTintScaleThePremultipliedTexels) {
    auto texture = makeTexture(1, 1, {kWhite});
    // Opacity scales all four channels because the texels are premultiplied, while the tint leaves
    // alpha alone. With tint 200 and opacity 51, green becomes 200 * 51 / 255 = 40 and alpha 51.
    struct Case { bw::Color3B tint; std::uint8_t opacity; Color4B expected; } cases[] = {
        {bw::Color3B::white(), 255, kWhite},
        {bw::Color3B::white(), 128, Color4B(128, 128, 128, 128)},
        {bw::Color3B(255, 0, 0), 255, kRed},
        {bw::Color3B(0, 200, 0), 51, Color4B(0, 40, 0, 51)},
        {bw::Color3B::white(), 0, kClear},
    };
    for (const Case& c : cases) {
        target.resize(64, 64);
        bw::QuadDesc quad = texturedQuad(texture.get(), 8, 8);
        quad.color = c.tint;
        quad.opacity = c.opacity;
        renderer.drawQuad(quad, translate(8, 8));
        expectNear(target.pixelAt(12, 12), c.expected, 1, "tinted");
    }
}

TEST_F(QuadRasterizerTest, BlendFunctionsCombineSourceAndTarget) {
    const Color4B halfWhite(128, 128, 128, 128);
    // `before` is straight alpha (the target stores it premultiplied).
    struct Case { const char* name; bw::BlendFunc blend; Color4B source, before, expected; } cases[] = {
        {"over opaque", bw::BlendFunc::alphaPremultiplied(), kGreen, kRed, kGreen},
        {"over half", bw::BlendFunc::alphaPremultiplied(), halfWhite, kRed, Color4B(255, 128, 128, 255)},
        {"erase", {bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha}, kWhite, kRed, kClear},
        {"erase half", {bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha}, halfWhite, kRed, Color4B(127, 0, 0, 127)},
        {"additive", bw::BlendFunc::additive(), Color4B(0, 100, 0, 255), Color4B(100, 100, 0, 255), Color4B(100, 200, 0, 255)},
        {"copy", bw::BlendFunc::disable(), halfWhite, kRed, halfWhite},
        {"erase clear", {bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha}, kClear, kRed, kRed},
        {"multiply", {bw::BlendFactor::kDstColor, bw::BlendFactor::kZero}, Color4B(128, 255, 0, 255), kWhite, Color4B(128, 255, 0, 255)},
        {"additive straight", {bw::BlendFactor::kSrcAlpha, bw::BlendFactor::kOne}, halfWhite, Color4B(10, 10, 10, 255), Color4B(74, 74, 74, 255)},
        {"under", {bw::BlendFactor::kOneMinusDstAlpha, bw::BlendFactor::kOne}, kGreen, Color4B(0, 0, 255, 128), Color4B(0, 127, 128, 255)},
    };
    for (const Case& c : cases) {
        // Also removes what the previous case drew, so each blend starts from a known colour.
        target.clear(c.before);
        auto texture = makeTexture(1, 1, {c.source});
        // 15 wide: vector and scalar parts of the span both blend.
        bw::QuadDesc quad = texturedQuad(texture.get(), 15, 16);
        quad.blend = c.blend;
        renderer.drawQuad(quad, translate(8, 8));
        // The quad covers columns 8 to 22. Column 9 lies near the start of the span and 22 is its
        // last pixel, so both ways of blending are sampled.
        expectNear(target.pixelAt(9, 16), c.expected, 1, c.name);
        expectNear(target.pixelAt(22, 16), c.expected, 1, c.name);
        EXPECT_EQ(target.pixelAt(4, 4), target.pixelAt(60, 60)) << c.name << ": outside untouched";
    }
}

TEST_F(QuadRasterizerTest, ClipRectanglesNestAndLimitDrawing) {
    renderer.pushClip(bw::Rect(10, 10, 30, 30));
    // The two rectangles overlap in x 20 to 40 and y 10 to 25, and only that part may be drawn
    // while both are pushed. The checks sit on the pixels just inside and just outside it.
    renderer.pushClip(bw::Rect(20, 0, 40, 25));
    bw::QuadDesc quad;
    quad.size = bw::Size(64, 64);
    renderer.drawQuad(quad, AffineTransform::identity());
    renderer.popClip();
    EXPECT_EQ(target.pixelAt(20, 10), kWhite);
    EXPECT_EQ(target.pixelAt(39, 24), kWhite);
    EXPECT_EQ(target.pixelAt(19, 15), kClear);
    EXPECT_EQ(target.pixelAt(30, 25), kClear);
    EXPECT_EQ(target.pixelAt(40, 15), kClear);
    // After one pop only the outer rectangle applies.
    renderer.drawQuad(quad, AffineTransform::identity());
    // This pixel is inside the outer rectangle but outside the inner one, so it shows that the pop
    // restored the outer clip.
    EXPECT_EQ(target.pixelAt(12, 35), kWhite);
    EXPECT_EQ(target.pixelAt(9, 35), kClear);
    renderer.popClip();
    renderer.drawQuad(quad, AffineTransform::identity());
    EXPECT_EQ(target.pixelAt(0, 63), kWhite);
}

TEST_F(QuadRasterizerTest, ScalingInterpolatesBetweenTexelsAndClampsAtEdges) {
    auto texture = makeTexture(2, 1, {kBlack, kWhite});
    AffineTransform scale;
    // Two texels are spread over 32 pixels and the single row over 4.
    scale.a = 16;
    scale.d = 4;
    renderer.drawQuad(texturedQuad(texture.get(), 2, 1), scale);
    // The centre of pixel 0 lies before the first texel's centre and that of pixel 31 beyond the
    // second's. There is nothing to blend with out there, so both keep the pure edge colour.
    EXPECT_EQ(target.pixelAt(0, 1), kBlack);
    EXPECT_EQ(target.pixelAt(31, 1), kWhite);
    int previous = -1;
    // Values may stay level or rise but never fall from black to white.
    for (int x = 0; x < 32; ++x) {
        const int value = target.pixelAt(x, 1).r;
        EXPECT_GE(value, previous) << x;
        previous = value;
    }
    // The centre 15.5 / 16 = 0.969 lies 0.469 of the way from the first texel centre (0.5) to the
    // second (1.5), and 0.469 * 255 is about 120.
    EXPECT_NEAR(target.pixelAt(15, 1).r, 120, 8);
    EXPECT_EQ(target.pixelAt(32, 1), kClear);
}

TEST_F(QuadRasterizerTest, SubRectangleSamplesOnlyItsOwnTexels) {
    // Red | green halves; the quad shows only the green half, enlarged.
    auto texture = makeTexture(2, 1, {kRed, kGreen});
    bw::QuadDesc quad = texturedQuad(texture.get(), 10, 10);
    // Filtering must stop at this rectangle and not at the texture's edge. Pixel 0 samples at
    // 1.05, left of the green texel's centre at 1.5, so it would otherwise take in some red.
    quad.textureRect = bw::Rect(1, 0, 1, 1);
    renderer.drawQuad(quad, translate(0, 0));
    for (int x : {0, 5, 9}) EXPECT_EQ(target.pixelAt(x, 5), kGreen) << x;
}

TEST_F(QuadRasterizerTest, RotatedRoundPicturesKeepTheirEdgesWhereTransparentCornersAreSkipped) {
    // A soft-edged disc inside a one-texel border outside the drawn rectangle.
    // Visible texels in the border's corners are never sampled, but they stop
    // the transparent corners of the disc from being skipped: both draws must
    // give the same pixels.
    constexpr int kW = 23, kH = 19;
    auto disc = [&](bool cornersVisible) {
        std::vector<Color4B> texels(kW * kH, kClear);
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x) {
                // The distance is measured inside the drawn rectangle, without the border: r is 0
                // in the centre and 1 where the disc touches the rectangle's sides.
                const double dx = (x - 0.5) / (kW - 2) - 0.5, dy = (y - 0.5) / (kH - 2) - 0.5;
                const double r = std::sqrt(dx * dx + dy * dy) * 2;
                // Alpha is full up to r = 0.8 and then falls evenly to 0 at r = 1; r = 0.9 gives
                // 127.
                const auto a = std::uint8_t(r < 0.8 ? 255 : (r < 1 ? (1 - r) * 5 * 255 : 0));
                // The colours change with position, so a sample taken from the wrong place shows
                // up. None exceeds alpha, as premultiplied texels require.
                texels[y * kW + x] = Color4B(std::uint8_t(a * x / kW), std::uint8_t(a * y / kH), a / 2, a);
            }
        if (cornersVisible)
            for (int i : {0, kW - 1, (kH - 1) * kW, kH * kW - 1}) texels[i] = kWhite;
        return makeTexture(kW, kH, texels);
    };
    const auto trimmed = disc(false), whole = disc(true);
    struct Case { float degrees, scale; } cases[] = {{30, 2.5f}, {45, 3}, {75, 2.2f}, {100, 1.7f}, {200, 2.2f},
                                                     {245, 0.8f}, {250, 2.2f}, {315, 2.9f}, {359, 0.8f}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pictures[2];
        for (int i = 0; i < 2; ++i) {
            target.resize(96, 96);
            target.clear(Color4B(20, 40, 60, 255));
            bw::QuadDesc quad = texturedQuad((i ? whole : trimmed).get(), kW - 2, kH - 2);
            // Starts one texel in and leaves out the border, so its corner texels must not reach
            // the picture.
            quad.textureRect = bw::Rect(1, 1, kW - 2, kH - 2);
            // Puts the quad's centre at the origin, so it turns about its own middle.
            quad.offset = bw::Vec2(-(kW - 2) / 2.0f, -(kH - 2) / 2.0f);
            quad.opacity = 200;
            const float a = c.degrees * 3.14159265f / 180;
            AffineTransform m;
            m.a = std::cos(a) * c.scale;
            m.b = std::sin(a) * c.scale;
            m.c = -std::sin(a) * c.scale;
            m.d = std::cos(a) * c.scale;
            m.tx = 48.3f;
            m.ty = 47.6f;
            renderer.drawQuad(quad, m);
            // Keeps a copy of the whole target, since the next round draws over it. The comparison
            // below is byte for byte with no tolerance.
            pictures[i] = target.pixels;
        }
        EXPECT_EQ(pictures[0], pictures[1]) << c.degrees << " degrees";
    }
}

TEST_F(QuadRasterizerTest, DegenerateInputDrawsNothing) {
    auto texture = makeTexture(1, 1, {kWhite});
    AffineTransform flat;
    // With d = 0 the quad collapses to a line and the transform has no inverse to map pixels back
    // to texels.
    flat.d = 0;
    renderer.drawQuad(texturedQuad(texture.get(), 10, 10), flat);
    bw::QuadDesc empty = texturedQuad(texture.get(), 0, 10);
    renderer.drawQuad(empty, AffineTransform::identity());
    bw::Texture2D blank;
    renderer.drawQuad(texturedQuad(&blank, 10, 10), AffineTransform::identity());
    renderer.drawQuad(texturedQuad(texture.get(), 10, 10), translate(-1000, 5000));
    // One check serves all four draws, because none of them may leave a trace.
    for (std::uint8_t byte : target.pixels) ASSERT_EQ(byte, 0);
}

TEST_F(QuadRasterizerTest, ExtremeTransformsStayInsideTheBuffers) {
    auto texture = makeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    const float nan = std::nanf(""), inf = INFINITY;
    for (float scale : {1e-20f, 1e-6f, 1e6f, 1e20f, nan, inf, -inf}) {
        AffineTransform m;
        m.a = scale;
        // The slant keeps the determinant at scale * scale + 0.06, so the transform can still be
        // inverted for the tiny scales. At 1e20 the square is too large for a float.
        m.b = 0.3f;
        m.c = -0.2f;
        m.d = scale;
        m.tx = 30;
        m.ty = 30;
        bw::QuadDesc quad = texturedQuad(texture.get(), 2, 2);
        quad.textureRect = bw::Rect(-5, -5, 100, 100);  // beyond the texture: clamped
        renderer.drawQuad(quad, m);
        // Here the extreme value goes into the texture rectangle, while the transform stays plain.
        quad.textureRect = bw::Rect(scale, 0, 1, scale);
        renderer.drawQuad(quad, translate(1, 1));
        bw::QuadDesc unit = texturedQuad(texture.get(), 3, 3);
        unit.textureRect = bw::Rect(scale, scale, 3, 3);  // one texel per pixel, far away
        renderer.drawQuad(unit, translate(1, 1));
        // The clip itself is extreme here. It is popped at once so that the next round starts
        // without it.
        renderer.pushClip(bw::Rect(scale, scale, scale, 10));
        renderer.drawQuad(quad, translate(1, 1));
        renderer.popClip();
    }
    // No pixel is compared: getting here without a crash is the result.
    SUCCEED();
}

}  // namespace
