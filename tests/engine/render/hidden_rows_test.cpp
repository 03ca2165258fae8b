// Inside render(), what a later opaque box covers is skipped and stacks of
// upright quads are drawn a few rows at a time through the whole stack; the
// pixels must be those of drawing every quad at once, one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/worker_pool.h"
#include "engine/scene/node.h"
#include "support/engine_test.h"

namespace {

using bw::AffineTransform;

// Small enough to compare a full image per case; the quads below are placed to cross or just miss
// these edges.
constexpr int kWidth = 48, kHeight = 40;

// Premultiplied texels of varied colours; `hole` leaves every third texel transparent.
bw::RefPtr<bw::Texture2D> makeTexture(int w, int h, std::uint8_t seed, bool hole) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // Texels 1, 4, 7 and so on become transparent, with zero colour as premultiplied data
        // requires.
        const bool clear = hole && i % 3 == 1;
        // The channels step by 7, 20 and 33 per texel and wrap at 256, so neighbouring texels
        // differ and a sample taken one texel off changes the result.
        for (int c = 0; c < 3; ++c) px[std::size_t(i) * 4 + c] = clear ? 0 : std::uint8_t(seed + i * (7 + c * 13));
        px[std::size_t(i) * 4 + 3] = clear ? 0 : 255;
    }
    auto* texture = new bw::Texture2D();
    EXPECT_TRUE(texture->initWithPremultipliedData(w, h, px));
    // The holder takes its own reference before the creator's is released. The other way round,
    // the count would reach zero and destroy the texture.
    bw::RefPtr<bw::Texture2D> held(texture);
    texture->release();
    return held;
}

struct Quad {
    bw::QuadDesc desc;
    AffineTransform m;
    bool clipped = false;
    bw::Rect clip;
};

// A node that draws its quads under their own transforms.
class QuadsNode : public bw::Node {
public:
    std::vector<Quad> quads;
    // The transform passed in is ignored, so the quads land the same whether render() calls this
    // or the test does. A clip is popped straight after its quad and does not reach the next one.
    void draw(bw::Renderer& renderer, const AffineTransform&) override {
        for (const Quad& q : quads) {
            if (q.clipped) renderer.pushClip(q.clip);
            renderer.drawQuad(q.desc, q.m);
            if (q.clipped) renderer.popClip();
        }
    }
};

// Scales, then turns, then moves. A negative scale mirrors, so the quad extends to the left of x
// or above y instead.
AffineTransform place(float x, float y, float sx = 1, float sy = 1, float degrees = 0) {
    const float r = degrees * 3.14159265f / 180;
    AffineTransform m;
    m.a = sx * std::cos(r);
    m.b = sx * std::sin(r);
    m.c = -sy * std::sin(r);
    m.d = sy * std::cos(r);
    // A negative factor times sin(0) gives minus zero; plain zeros leave an upright transform with
    // no trace of a turn.
    if (degrees == 0) m.b = m.c = 0;
    m.tx = x;
    m.ty = y;
    return m;
}

class HiddenRowsTest : public bw::test::EngineTest {
protected:
    // Two opaque textures of different size and one with holes, each from its own seed, so the
    // colour shows which quad a pixel came from.
    bw::RefPtr<bw::Texture2D> solid = makeTexture(16, 12, 10, false);
    bw::RefPtr<bw::Texture2D> wide = makeTexture(24, 20, 90, false);
    bw::RefPtr<bw::Texture2D> holed = makeTexture(16, 12, 170, true);

    Quad sprite(const bw::Texture2D* texture, const AffineTransform& m) {
        Quad q;
        q.desc.texture = texture;
        q.desc.textureRect = bw::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
        // The quad has the size of its texture, one pixel per texel, and any scaling comes from
        // the transform.
        q.desc.size = q.desc.textureRect.size;
        q.m = m;
        return q;
    }

    // render() of the quads against drawing them one by one, with no
    // collecting, onto the same starting pixels.
    void expectPixelsOfEachQuadInTurn(const char* name, const std::vector<Quad>& quads, std::vector<int> bandCounts) {
        bw::RefPtr<QuadsNode> node(new QuadsNode());
        node->release();
        node->init();
        node->quads = quads;
        bw::RenderTarget expected;
        expected.resize(kWidth, kHeight);
        // Starting from the same pattern as the renders below means that pixels no quad touches
        // must match as well.
        expected.pixels = startingPixels();
        bw::Renderer renderer;
        // Setting the target and calling draw() directly takes the plain path, one quad at a time.
        // This is the reference for the results of render().
        renderer.setTarget(&expected);
        node->draw(renderer, AffineTransform::identity());
        // Detached before render() is given other targets, so the reference image is not drawn on
        // again.
        renderer.setTarget(nullptr);
        for (int bands : bandCounts) {
            bw::setRenderBands(bands);
            bw::RenderTarget target;
            target.resize(kWidth, kHeight);
            target.pixels = startingPixels();
            renderer.render(node.get(), target);
            EXPECT_EQ(target.pixels, expected.pixels) << name << ", bands " << bands;
        }
    }

    static std::vector<std::uint8_t> startingPixels() {
        std::vector<std::uint8_t> px(std::size_t(kWidth) * kHeight * 4);
        // Varies from byte to byte and wraps at 256, so a quad wrongly skipped or a row left out
        // leaves visible traces.
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i * 31 + 5);
        return px;
    }
};

TEST_F(HiddenRowsTest, QuadsUnderOpaqueBoxesGiveThePixelsOfDrawingEachOne) {
    const bw::Texture2D* a = solid.get();
    Quad translucent = sprite(a, place(11, 6));
    translucent.desc.opacity = 120;
    Quad faded = sprite(a, place(10.3f, 5.6f));
    faded.desc.opacity = 200;
    Quad copied = sprite(holed.get(), place(10.3f, 5.6f));
    // With blending off, transparent texels replace what lies under them, so this quad hides its
    // whole box in spite of the holes.
    copied.desc.blend = bw::BlendFunc::disable();
    Quad clippedCover = sprite(wide.get(), place(6, 4));
    clippedCover.clipped = true;
    // The 24 x 20 cover is cut to x 8 to 30 and y 9 to 15. The quad under it spans y 5 to 17 and
    // must stay visible above and below that strip.
    clippedCover.clip = bw::Rect(8, 9, 30, 6);
    // Has no texture, so its plain colour covers x 9 to 29 and y 10 to 19, while the quads under
    // it reach further down.
    Quad solidCover;
    solidCover.desc.size = bw::Size(20, 9);
    solidCover.desc.color = bw::Color3B(20, 200, 40);
    solidCover.m = place(9, 10);
    // The mirrored width of 16 * 1.5 = 24 runs left from 28.5 to 4.5, so the box has to be worked
    // out from both ends and not from tx alone.
    Quad mirrored = sprite(a, place(28.5f, 17.25f, -1.5f, 1.5f));
    mirrored.desc.flipY = true;

    struct Case {
        const char* name;
        std::vector<Quad> quads;
    };
    // Cases near the border between hidden and visible. With a column more on the left, for
    // instance, the lower quad starts at x 9 and the cover at 10, so column 9 must survive. In the
    // middle-rows case the lower quad spans y 2 to 40 and the cover 14 to 24, leaving rows on both
    // sides.
    const Case cases[] = {
        {"equal boxes stacked", {sprite(a, place(10.3f, 5.6f)), sprite(a, place(10.3f, 5.6f)), sprite(a, place(10.3f, 5.6f))}},
        {"wider quad under", {sprite(wide.get(), place(8, 4)), sprite(a, place(10, 6))}},
        {"a column more on the left", {sprite(a, place(9, 5)), sprite(a, place(10, 5))}},
        {"a column more on the right", {sprite(a, place(10, 5)), sprite(a, place(9, 5))}},
        {"lower rows covered", {sprite(a, place(10, 12)), sprite(wide.get(), place(6, 2))}},
        {"upper rows covered", {sprite(a, place(10, 2)), sprite(wide.get(), place(6, 9.5f))}},
        {"middle rows covered", {sprite(wide.get(), place(10, 2, 1, 1.9f)), sprite(wide.get(), place(10, 14, 1, 0.5f))}},
        {"translucent between", {sprite(a, place(10, 5)), translucent, sprite(wide.get(), place(8, 3))}},
        {"faded cover", {sprite(a, place(10.3f, 5.6f)), faded}},
        {"holes drawn over", {sprite(a, place(10.3f, 5.6f)), sprite(holed.get(), place(10.3f, 5.6f))}},
        {"holes copied over", {sprite(a, place(10.3f, 5.6f)), copied}},
        {"clipped cover", {sprite(a, place(10, 5)), clippedCover}},
        {"solid cover", {sprite(a, place(10, 10)), sprite(a, place(12, 11)), solidCover}},
        {"turned quad under", {sprite(a, place(14, 10, 1, 1, 30)), sprite(wide.get(), place(6, 2, 1.5f, 1.5f))}},
        {"mirrored scaled cover", {sprite(a, place(6.5f, 8)), sprite(a, place(4.5f, 8.25f)), mirrored}},
    };
    for (const Case& c : cases) expectPixelsOfEachQuadInTurn(c.name, c.quads, {1, 3});
}

TEST_F(HiddenRowsTest, StackedUprightQuadsGiveThePixelsOfDrawingEachOne) {
    const bw::Texture2D* a = solid.get();
    // Takes the quad by value, so `screen` can be used at several opacities without changing the
    // original.
    auto faded = [](Quad q, std::uint8_t opacity) {
        q.desc.opacity = opacity;
        return q;
    };
    // 24 x 20 at twice the size is exactly the 48 x 40 target, a full screen with no partial
    // edges.
    Quad screen = sprite(wide.get(), place(0, 0, 2, 2));
    // Nearly the same area but shifted by fractions, so it starts at x 0.4 and y -0.3 and its
    // texels do not line up with those of the screen beneath.
    Quad tinted = faded(sprite(holed.get(), place(0.4f, -0.3f, 3, 3.4f)), 150);
    tinted.desc.color = bw::Color3B(250, 120, 30);
    Quad added = faded(sprite(a, place(5, 3, 2, 2)), 170);
    added.desc.blend = bw::BlendFunc::additive();
    Quad copied = sprite(holed.get(), place(20, 7));
    copied.desc.blend = bw::BlendFunc::disable();
    // Mirrored from x 30.5 to 14.5 and running from y -4 to 42.8, past both ends of the target, so
    // the row range has to be cut at each end.
    Quad tall = faded(sprite(a, place(30.5f, -4, -1, 3.9f)), 90);
    tall.desc.flipY = true;
    // Full width but just rows 17 to 30, so a group of rows may lie partly inside and partly
    // outside it.
    Quad band;
    band.desc.size = bw::Size(kWidth, 13);
    band.desc.color = bw::Color3B(20, 200, 40);
    band.desc.opacity = 100;
    band.m = place(0, 17);
    Quad clippedRows = faded(sprite(wide.get(), place(0, 0, 2, 2)), 120);
    clippedRows.clipped = true;
    // Leaves rows 5 to 27 of a full-screen quad, so the stack begins with a layer that misses the
    // first and last rows.
    clippedRows.clip = bw::Rect(0, 5, kWidth, 22);

    struct Case {
        const char* name;
        std::vector<Quad> quads;
    };
    // In the last case the turned quad breaks the stack in two: the layers before it must be
    // finished before it is drawn and the later ones must wait. Blending makes a wrong order
    // visible, as each result depends on what is already there.
    const Case cases[] = {
        {"translucent screens", {faded(screen, 200), tinted, faded(screen, 90), band}},
        {"opaque screen then layers", {screen, tinted, added, copied, tall}},
        {"clipped and partial rows", {clippedRows, band, tall, faded(sprite(a, place(3.7f, 30.2f)), 60)}},
        {"turned quad between stacks",
         {faded(screen, 180), band, sprite(a, place(14, 10, 1.3f, 1.3f, 30)), tinted, added, tall}},
    };
    // Bands cut the stacks at other rows: seven of them share 40 rows, so their edges fall inside
    // the quads.
    for (const Case& c : cases) expectPixelsOfEachQuadInTurn(c.name, c.quads, {1, 2, 3, 7});
}

}  // namespace
