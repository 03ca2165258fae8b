// The exact paths for upright quads give the pixels of the general
// bilinear path, on the wide and the baseline instructions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/upright_rows.h"

namespace {

using bw::AffineTransform;

// Premultiplied noise, with transparent texels on every fifth row.
bw::RefPtr<bw::Texture2D> noiseTexture(int w, int h, std::uint32_t seed) {
    // w is widened to size_t first, so the product is not computed in int.
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // A linear congruential step; unsigned arithmetic wraps, so one seed gives the same noise
        // on every run.
        seed = seed * 1664525u + 1013904223u;
        // i / 4 is the texel index and dividing by w gives its row, so rows 3, 8, 13 and so on are
        // transparent. Elsewhere the set bit keeps alpha at 32 or more, so those texels do draw.
        const unsigned a = (i / 4 / std::size_t(w)) % 5 == 3 ? 0 : (seed >> 24) | 0x20;
        // Scaling by a / 255 keeps each channel at or below alpha, as premultiplied data requires.
        for (int c = 0; c < 3; ++c) px[i + std::size_t(c)] = std::uint8_t(((seed >> (c * 7)) & 0xff) * a / 255);
        px[i + 3] = std::uint8_t(a);
    }
    auto* texture = new bw::Texture2D();
    EXPECT_TRUE(texture->initWithPremultipliedData(w, h, px));
    bw::RefPtr<bw::Texture2D> held(texture);
    // The new texture starts with one count and the RefPtr adds its own. Releasing the first
    // leaves the RefPtr as sole owner; releasing before the RefPtr exists would destroy the
    // texture.
    texture->release();
    return held;
}

// A disc of noise on transparent texels, with a transparent band across it:
// every row shows a different run of texels, some rows none.
bw::RefPtr<bw::Texture2D> discTexture(int side) {
    std::vector<std::uint8_t> px(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Measures from the texel's centre, as a fraction of the side, so the disc is
            // symmetric.
            const float dx = (x + 0.5f) / side - 0.5f, dy = (y + 0.5f) / side - 0.5f;
            // The radius is sqrt(0.2), about 0.447 of the side. For side 37 that is 16.5 texels,
            // which leaves rows 0 and 1 empty, and the band blanks rows 18 to 20.
            const bool inside = dx * dx + dy * dy < 0.2f && (y < side / 2 || y > side / 2 + 2);
            std::uint8_t* p = &px[(std::size_t(y) * side + x) * 4];
            // Alpha runs from 120 to 255 inside the disc and varies from texel to texel.
            const unsigned a = inside ? 120u + unsigned(x * 7 + y * 3) % 136u : 0u;
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(unsigned(x * (c + 3) + y) % 256u * a / 255u);
            p[3] = std::uint8_t(a);
        }
    auto* texture = new bw::Texture2D();
    EXPECT_TRUE(texture->initWithPremultipliedData(side, side, px));
    bw::RefPtr<bw::Texture2D> held(texture);
    texture->release();
    return held;
}

// The defaults describe a plain opaque draw, so a table row names just the fields up to the last
// one it changes.
struct Case {
    const char* name;
    float x, y;                  // where the quad's corner lands
    float scaleX = 1, scaleY = 1;
    bw::Rect rect{};             // zero: the whole texture
    bool flipX = false, flipY = false;
    std::uint8_t opacity = 255;
    bw::Color3B color = bw::Color3B::white();
    bw::BlendFunc blend = bw::BlendFunc::alphaPremultiplied();
    bool clipped = false;
};

// Draws the cases in order onto one target and returns its pixels. Later quads blend over earlier
// ones, so the result depends on the order.
std::vector<std::uint8_t> drawAll(const std::vector<Case>& cases, const bw::Texture2D* texture) {
    bw::RenderTarget target;
    target.resize(340, 120);
    // A varied background instead of a flat one: a pixel that is wrongly skipped, written or
    // blended is then likely to differ.
    for (std::size_t i = 0; i < target.pixels.size(); ++i) target.pixels[i] = std::uint8_t(i * 37 + 11);
    bw::Renderer renderer;
    renderer.setTarget(&target);
    for (const Case& c : cases) {
        bw::QuadDesc quad;
        quad.texture = texture;
        quad.textureRect = c.rect.size.width > 0 ? c.rect
                                                  : bw::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
        // The quad keeps the size of its texture rectangle, so all stretching comes from the
        // transform.
        quad.size = quad.textureRect.size;
        quad.flipX = c.flipX;
        quad.flipY = c.flipY;
        quad.opacity = c.opacity;
        quad.color = c.color;
        quad.blend = c.blend;
        AffineTransform m;
        m.a = c.scaleX;
        m.d = c.scaleY;
        // With b and c at 0 there is no rotation or shear, which is what makes the quad upright. A
        // negative a mirrors it: at x 330.2 with scale -1.7, a width of 300 reaches left to
        // -179.8.
        m.b = m.c = 0;
        m.tx = c.x;
        m.ty = c.y;
        // The clip starts at an offset from the quad's corner and is popped right after the draw,
        // so it does not reach the next case.
        if (c.clipped) renderer.pushClip(bw::Rect(c.x + 3.5f, c.y + 2, 40, 9));
        renderer.drawQuad(quad, m);
        if (c.clipped) renderer.popClip();
    }
    return target.pixels;
}

TEST(UprightRowsTest, ExactPathsGiveTheGeneralPathsPixels) {
    const auto wide = noiseTexture(300, 40, 7);  // more than one chunk of a row
    const auto narrow = noiseTexture(2, 9, 3);
    const bw::Color3B tint(200, 90, 255);
    // The fractions in the positions decide how rows and columns fall between texels, down to
    // 0.004 from a whole one. Other rows leave the 340 x 120 target: from x -250.45 a width of 300
    // ends at 49.55, and from 100.2 it ends at 400.2.
    const std::vector<Case> wideCases = {
        {"whole texels", 4, 3},
        {"between rows", 6, 40.37f},
        {"between columns", -7.62f, 50},
        {"between both", 20.3f, 60.81f},
        {"a 128th off", 11.004f, 70.996f},
        {"off the left edge", -250.45f, 5.5f},
        {"off the right edge", 100.2f, 80.6f},
        {"off the top and bottom", 30.7f, 100.25f},
        {"flipped rows", 12.6f, 8.3f, 1, 1, {}, false, true},
        {"mirrored", 40.6f, 20.3f, 1, 1, {}, true, false},
        {"mirrored at a quarter", 41.25f, 21.5f, 1, 1, {}, true, false},
        {"mirrored by the transform, stretched", 330.2f, 30.4f, -1.7f, 1},
        {"mirrored by the transform, shrunk", 300.9f, 60.7f, -0.8f, 1.2f},
        {"sub rectangle", 50.25f, 30.75f, 1, 1, {3.5f, 2.25f, 120, 20}},
        {"whole sub rectangle", 7.5f, 11.5f, 1, 1, {17, 5, 31, 12}},
        {"stretched rows", 9.4f, 2.2f, 1, 2.5f},
        {"shrunk rows", 3.1f, 50.7f, 1, 0.4f},
        {"a little stretched", 2.3f, 12.8f, 1.1f, 1.05f},
        {"stretched a sixth", 6.6f, 31.3f, 7.0f / 6, 1},
        {"stretched by a phone's screen", 1.2f, 44.4f, 1.40625f, 1.875f},
        {"integer magnified", 5.5f, 6.25f, 2, 2, {10, 3, 60, 15}},
        {"integer shrunk", -3.3f, 40.2f, 0.5f, 0.5f},
        {"faded", 25.3f, 45.7f, 1, 1, {}, false, false, 90},
        {"tinted", 15.8f, 15.1f, 1, 1, {}, false, false, 255, tint},
        {"tinted and faded", 65.2f, 35.9f, 1, 1, {}, false, false, 160, tint},
        {"copied", 33.4f, 66.6f, 1, 1, {}, false, false, 255, bw::Color3B::white(), bw::BlendFunc::disable()},
        {"tinted copy", 13.4f, 76.6f, 1, 1, {}, false, false, 200, tint, bw::BlendFunc::disable()},
        {"additive", 44.1f, 22.9f, 1, 1, {}, false, false, 255, bw::Color3B::white(), bw::BlendFunc::additive()},
        {"clipped", 8.3f, 29.6f, 1, 1, {}, false, false, 255, bw::Color3B::white(), bw::BlendFunc::alphaPremultiplied(), true},
    };
    // With two columns, or one, nearly every sample lies next to an edge of the texture or of its
    // rectangle.
    const std::vector<Case> narrowCases = {
        {"two texels wide", 10.5f, 10.3f},
        {"two texels, between columns", 20.25f, 30},
        {"one texel column", 30.6f, 40.6f, 1, 1, {1, 0, 1, 9}},
        {"stretched", 40.3f, 50.2f, 1, 3},
    };
    const auto disc = discTexture(37);
    const std::vector<Case> discCases = {
        {"disc", 10.3f, 20.6f},
        {"disc on whole texels", 60, 20},
        {"disc stretched", 100.7f, 5.2f, 1.6f, 2.3f},
        {"disc shrunk", 150.1f, 70.4f, 0.7f, 0.6f},
        {"disc halved", 120.5f, 90.5f, 0.5f, 0.5f},
        {"disc doubled", 160.25f, 30.75f, 2, 2},
        {"disc sub rectangle", 200.5f, 40.5f, 1, 1, {5.5f, 4, 20, 25.5f}},
        {"disc flipped and faded", 240.2f, 60.9f, 1, 1.3f, {}, true, true, 150, tint},
        {"disc added", 290.6f, 10.1f, 1, 1, {}, false, false, 255, bw::Color3B::white(), bw::BlendFunc::additive()},
        {"disc on the bottom edge", 30.4f, -20.3f, 1.2f, 1},
    };
    for (bool widePaths : {true, false}) {
        bw::raster::enableWidePaths(widePaths);
        for (const auto* set : {&wideCases, &narrowCases, &discCases}) {
            // The set's address tells which texture its cases were written for.
            const bw::Texture2D* texture = set == &wideCases ? wide.get() : (set == &narrowCases ? narrow.get() : disc.get());
            for (const Case& c : *set) {
                // The general path runs first and its output is the reference. Both draws start
                // from the same background, and the pixels must match exactly, with no tolerance.
                bw::raster::enableUprightPaths(false);
                const std::vector<std::uint8_t> general = drawAll({c}, texture);
                bw::raster::enableUprightPaths(true);
                EXPECT_EQ(drawAll({c}, texture), general) << c.name << (widePaths ? ", wide" : ", baseline");
            }
            // Drawing the whole set on one target adds overlaps, and would show anything that one
            // quad leaves behind for the next.
            bw::raster::enableUprightPaths(false);
            const std::vector<std::uint8_t> general = drawAll(*set, texture);
            bw::raster::enableUprightPaths(true);
            EXPECT_EQ(drawAll(*set, texture), general) << "all at once" << (widePaths ? ", wide" : ", baseline");
        }
    }
    // The switch outlives this test, so the wide paths are turned back on for tests that run
    // later. The loop has already left the upright paths on.
    bw::raster::enableWidePaths(true);
}

}  // namespace
