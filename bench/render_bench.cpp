// One 768 x 1024 frame: a scene of 4 full-screen sprites and 200 sprites of
// 64 to 256 pixels a side, rotated, scaled and semi-transparent. The same composites
// are done by pixman (bilinear, OVER, a solid mask for the opacity) as the
// reference; the ratio counter is our time on one core over pixman's. Pixman
// works on a8r8g8b8 (its fastest paths; alpha sits in the same byte as ours,
// so the cost is that of our RGBA). The second peer is SDL2's software
// renderer drawing the sprites as textured triangles (SDL_RenderGeometry,
// blended, into a software surface); ratio_sdl is our time over its.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#if BW_BENCH_SDL2
#include <SDL.h>
#endif

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/worker_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;

struct Lcg {
    std::uint32_t state = 12345;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // The top 24 bits fit a float exactly; divided by 2^24 they give a fraction from 0 to just
    // under 1, which is then stretched over the range from lo to hi.
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 8) / float(1 << 24); }
};

// Premultiplied texels: a soft-edged disc on a transparent ground (sprites)
// or a full gradient (backgrounds).
std::vector<std::uint8_t> makeTexels(int w, int h, bool disc, std::uint8_t alpha, std::uint32_t seed) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned a = alpha;
            if (disc) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                // r is 0 at the centre and 1 at the middle of each side, so a texture that is not
                // square gets an ellipse. Alpha is full up to 0.9, falls to 0 at 1.0 (r = 0.95
                // gives about 127) and stays 0 in the corners.
                const float r = std::sqrt(dx * dx + dy * dy) * 2;
                a = r < 0.9f ? 255u : (r < 1.0f ? unsigned((1.0f - r) * 10 * 255) : 0u);
            }
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            // The colour before scaling is at most 255, so after the multiplication by a / 255 it
            // cannot exceed alpha, as premultiplied data requires. With seed 3 and alpha 160, blue
            // is 111 * 160 / 255 = 69.
            p[0] = std::uint8_t((((x * 255) / w) ^ seed) * a / 255);
            p[1] = std::uint8_t((((y * 255) / h) + seed) % 256 * a / 255);
            p[2] = std::uint8_t((seed * 37u) % 256 * a / 255);
            p[3] = std::uint8_t(a);
        }
    return px;
}

// The sprites of the scene with the texture each one shows.
struct SpriteDraw {
    int texture;
    bw::QuadDesc quad;
    bw::AffineTransform transform;
};

// Keeps the scene for our renderer and a flat list of the same draws for the peers. add() writes
// to both, so they hold the same sprites in the same paint order. A draw names its texture by
// index, and the peers build their own images in the order of textures to keep that index valid.
struct Frame {
    std::vector<bw::RefPtr<bw::Texture2D>> textures;
    bw::RefPtr<bw::Scene> scene;
    std::vector<SpriteDraw> sprites;

    Frame() {
        Lcg rng;
        for (int i = 0; i < 4; ++i) {
            auto* t = new bw::Texture2D();
            t->initWithPremultipliedData(kWidth, kHeight, makeTexels(kWidth, kHeight, false, i == 0 ? 255 : 160, i));
            textures.emplace_back(t);
            // The list entry keeps the texture alive; this gives up the reference that came with
            // new.
            t->release();
        }
        for (int i = 0; i < 16; ++i) {
            // The remainder is 0 to 192, so a side is 64 to 256 pixels.
            const int w = 64 + int(rng.next() % 193), h = 64 + int(rng.next() % 193);
            auto* t = new bw::Texture2D();
            t->initWithPremultipliedData(w, h, makeTexels(w, h, true, 255, std::uint32_t(i)));
            textures.emplace_back(t);
            t->release();
        }
        scene = bw::Scene::create();
        // The lowest background is opaque in both texels and opacity and covers the screen, which
        // hides whatever an earlier frame left in a target. The other three are see-through and
        // have to be blended over it.
        for (int i = 0; i < 4; ++i) add(i, 0, 1, kWidth / 2.0f, kHeight / 2.0f, i == 0 ? 255 : 200);
        for (int i = 0; i < 200; ++i) {
            const int texture = 4 + int(rng.next() % 16);
            // The random values are drawn in separate declarations because the order in which call
            // arguments are evaluated is not fixed; drawn inside the call, they could give another
            // scene with another compiler.
            const float rotation = rng.uniform(0, 360), scale = rng.uniform(0.6f, 1.4f);
            const float x = rng.uniform(0, kWidth), y = rng.uniform(0, kHeight);
            add(texture, rotation, scale, x, y, std::uint8_t(rng.uniform(100, 230)));
        }
    }

    void add(int texture, float degrees, float scale, float x, float y, std::uint8_t opacity) {
        bw::Texture2D* t = textures[std::size_t(texture)].get();
        bw::Sprite* sprite = bw::Sprite::createWithTexture(t);
        sprite->setRotation(degrees);
        sprite->setScale(scale);
        sprite->setPosition(x, y);
        sprite->setOpacity(opacity);
        scene->addChild(sprite);
        SpriteDraw d;
        d.texture = texture;
        d.quad.texture = t;
        d.quad.textureRect = bw::Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()));
        d.quad.size = t->getContentSize();
        d.quad.opacity = opacity;
        // Read after the sprite is placed, so it holds the rotation, scale and position set above.
        // It is a snapshot: moving the sprite later would change our picture but not the peers'.
        d.transform = sprite->getNodeToWorldTransform();
        sprites.push_back(d);
    }
};

// Built at first use and shared by all the renderers. It lives until the process ends, which
// PixmanFrame relies on, as its source images point into these textures' pixels.
const Frame& frame() {
    static Frame f;
    return f;
}

void renderOurs(bw::Renderer& renderer, bw::RenderTarget& target) {
    renderer.render(frame().scene.get(), target);
    benchmark::DoNotOptimize(target.pixels.data());
}

// The same composites through pixman, in its y-down pixel space.
struct PixmanFrame {
    struct Composite {
        pixman_image_t* source;
        pixman_image_t* mask;
        pixman_transform_t transform;
        int x, y, w, h;
    };
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight);
    pixman_image_t* destination;
    std::vector<pixman_image_t*> sources;
    std::vector<Composite> composites;

    PixmanFrame() {
        destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
        // pixman borrows the bits and does not copy them. It takes a non-const pointer, but these
        // images serve as sources alone, so the texels are not written.
        for (const auto& t : frame().textures)
            sources.push_back(pixman_image_create_bits(
                PIXMAN_a8r8g8b8, t->getPixelsWide(), t->getPixelsHigh(),
                reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(t->getPixels().data())), t->getPixelsWide() * 4));
        for (pixman_image_t* s : sources) pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // The matrices, masks and boxes are worked out here, outside the timed loop. The sources
        // must be complete by now, because composite() picks one by index.
        for (const SpriteDraw& s : frame().sprites) composites.push_back(composite(s));
    }
    // The images go before the pixel memory they borrow. A composite owns its mask, null at full
    // opacity, while its source belongs to the sources list and is released there once.
    ~PixmanFrame() {
        for (const Composite& c : composites)
            if (c.mask) pixman_image_unref(c.mask);
        for (pixman_image_t* s : sources) pixman_image_unref(s);
        pixman_image_unref(destination);
    }

    Composite composite(const SpriteDraw& s) const {
        // Destination pixel (px, py) from the top -> world (px, H - py) -> texel.
        const bw::AffineTransform& m = s.transform;
        // The determinant is the square of the scale for a rotated, evenly scaled sprite, so the
        // smallest scale of 0.6 gives about 0.36. A scale of 0 would have no inverse and divide by
        // zero.
        const double det = double(m.a) * m.d - double(m.b) * m.c;
        const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
        const double itx = (double(m.c) * m.ty - double(m.d) * m.tx) / det;
        const double ity = (double(m.b) * m.tx - double(m.a) * m.ty) / det;
        // Node -> texel: u = x - offset.x, v = height - (y - offset.y).
        const double texH = s.quad.size.height;
        // These are the inverse's terms rewritten for texels: u follows node x, while v is turned
        // over because texture rows run down. Using the node height as the texel height relies on
        // one node unit being one texel.
        const double ux = ia, uy = ic, u0 = itx - s.quad.offset.x;
        const double vx = -ib, vy = -id, v0 = texH - (ity - s.quad.offset.y);
        Composite c;
        pixman_transform_init_identity(&c.transform);
        c.transform.matrix[0][0] = pixman_double_to_fixed(ux);
        c.transform.matrix[0][1] = pixman_double_to_fixed(-uy);
        // Putting H - py in place of world y negates the y terms and moves their H part into the
        // constant. With an identity transform, no offset and a height of 1024, v0 is 1024 and vy
        // is -1, so v = py - 1024 + 1024 = py.
        c.transform.matrix[0][2] = pixman_double_to_fixed(uy * kHeight + u0);
        c.transform.matrix[1][0] = pixman_double_to_fixed(vx);
        c.transform.matrix[1][1] = pixman_double_to_fixed(-vy);
        c.transform.matrix[1][2] = pixman_double_to_fixed(vy * kHeight + v0);
        c.source = sources[std::size_t(s.texture)];
        c.mask = nullptr;
        if (s.quad.opacity != 255) {
            // Multiplying by 257 spreads 8 bits over 16: 255 becomes 65535 and 200 becomes 51400.
            // The mask scales the source by its alpha, so its colour can stay 0.
            const pixman_color_t alpha{0, 0, 0, std::uint16_t(s.quad.opacity * 257)};
            c.mask = pixman_image_create_solid_fill(&alpha);
        }
        // Bounding box of the corners, clipped to the screen.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        // Bit 0 of corner picks the right side and bit 1 the top. All four are needed, since after
        // a rotation any of them can be the outermost.
        for (int corner = 0; corner < 4; ++corner) {
            const double nx = s.quad.offset.x + ((corner & 1) ? s.quad.size.width : 0);
            const double ny = s.quad.offset.y + ((corner & 2) ? s.quad.size.height : 0);
            const double wx = m.a * nx + m.c * ny + m.tx, wy = kHeight - (m.b * nx + m.d * ny + m.ty);
            minX = std::min(minX, wx); maxX = std::max(maxX, wx);
            minY = std::min(minY, wy); maxY = std::max(maxY, wy);
        }
        // Rounding goes outwards so that partly covered edge pixels are kept. A box from -20.3 to
        // 50.2 becomes x = 0 and w = 51. A box wholly off the screen ends with a width or height
        // of 0 or less, which render() skips.
        c.x = std::max(0, int(std::floor(minX)));
        c.y = std::max(0, int(std::floor(minY)));
        c.w = std::min(kWidth, int(std::ceil(maxX))) - c.x;
        c.h = std::min(kHeight, int(std::ceil(maxY))) - c.y;
        return c;
    }

    void render() {
        for (Composite& c : composites) {
            if (c.w <= 0 || c.h <= 0) continue;
            // Many sprites share a source and an image holds one transform, so it has to be set
            // again before each composite.
            pixman_image_set_transform(c.source, &c.transform);
            // The source origin equals the destination origin, so the matrix is given real screen
            // coordinates even when the box starts away from 0. Pixels of the box that fall
            // outside the rotated texture read as transparent and leave the destination as it was.
            pixman_image_composite32(PIXMAN_OP_OVER, c.source, c.mask, destination, c.x, c.y, 0, 0, c.x, c.y, c.w, c.h);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
};

#if BW_BENCH_SDL2
// The same sprites through SDL2's software renderer, in its y-down space.
struct SdlFrame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex corners[4];
    };
    std::vector<Quad> quads;

    SdlFrame() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        // On failure the lists stay empty and ready() answers false; render() must not be called
        // then, as it reads the surface.
        if (!renderer) return;
        for (const auto& t : frame().textures) {
            SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                     t->getPixelsWide(), t->getPixelsHigh());
            SDL_UpdateTexture(texture, nullptr, t->getPixels().data(), t->getPixelsWide() * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            textures.push_back(texture);
        }
        for (const SpriteDraw& s : frame().sprites) {
            Quad q;
            q.texture = textures[std::size_t(s.texture)];
            const bw::AffineTransform& m = s.transform;
            for (int corner = 0; corner < 4; ++corner) {
                const float nx = s.quad.offset.x + ((corner & 1) ? s.quad.size.width : 0);
                const float ny = s.quad.offset.y + ((corner & 2) ? s.quad.size.height : 0);
                SDL_Vertex& v = q.corners[corner];
                v.position = {m.a * nx + m.c * ny + m.tx, kHeight - (m.b * nx + m.d * ny + m.ty)};
                // The vertex colour multiplies the texel: white leaves the colour alone, and the
                // alpha carries the sprite's opacity, the part the solid mask plays for pixman.
                v.color = {255, 255, 255, s.quad.opacity};
                // Node y up, texture rows down.
                v.tex_coord = {(corner & 1) ? 1.0f : 0.0f, (corner & 2) ? 0.0f : 1.0f};
            }
            quads.push_back(q);
        }
    }
    ~SdlFrame() {
        // Textures belong to the renderer and the renderer draws into the surface, so they are
        // destroyed in that order.
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool ready() const { return renderer != nullptr; }

    void render() {
        // Corners 0 to 3 are bottom left, bottom right, top left and top right. The two triangles
        // share the diagonal from 1 to 2 and together cover the quad.
        static const int indices[6] = {0, 1, 2, 1, 3, 2};
        for (const Quad& q : quads) SDL_RenderGeometry(renderer, q.texture, q.corners, 4, indices, 6);
        benchmark::DoNotOptimize(surface->pixels);
    }
};
#endif

// Arg: render bands (1: one core; 0: bands for every core).
void BM_RenderFrame(benchmark::State& state) {
    bw::setRenderBands(int(state.range(0)));
    bw::RenderTarget target;
    target.resize(kWidth, kHeight);
    bw::Renderer renderer;
    for (auto _ : state) renderOurs(renderer, target);
    // The band count is shared state outside this function, so it is put back for the benchmarks
    // that run later.
    bw::setRenderBands(0);
}
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PixmanFrame(benchmark::State& state) {
    PixmanFrame pixman;
    for (auto _ : state) pixman.render();
}
BENCHMARK(BM_PixmanFrame)->Unit(benchmark::kMillisecond);

#if BW_BENCH_SDL2
void BM_SdlSoftwareFrame(benchmark::State& state) {
    SdlFrame sdl;
    if (!sdl.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) sdl.render();
}
BENCHMARK(BM_SdlSoftwareFrame)->Unit(benchmark::kMillisecond);
#endif

// All in one run, alternating, best of each: ratio = ours on one core over
// pixman, ratio_sdl = ours on one core over SDL2's software renderer,
// cores_speedup = ours on one core over ours on all cores.
void BM_RenderFrameVsPixman(benchmark::State& state) {
    bw::RenderTarget target;
    target.resize(kWidth, kHeight);
    bw::Renderer renderer;
    PixmanFrame pixman;
#if BW_BENCH_SDL2
    SdlFrame sdl;
#endif
    using Clock = std::chrono::steady_clock;
    auto millis = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    // The start value is larger than any real time, so the first round replaces it. The smallest
    // time is kept because other work on the machine can add to a measurement but hardly shorten
    // it.
    double bestOurs = 1e30, bestAllCores = 1e30, bestPixman = 1e30, bestSdl = 1e30;
    for (auto _ : state) {
        bw::setRenderBands(1);
        auto t0 = Clock::now();
        renderOurs(renderer, target);
        auto t1 = Clock::now();
        pixman.render();
        auto t2 = Clock::now();
        bw::setRenderBands(0);
        renderOurs(renderer, target);
        auto t3 = Clock::now();
#if BW_BENCH_SDL2
        // Without a ready renderer the span from t3 to t4 is nearly empty and bestSdl means
        // nothing; the check before the counters keeps it out of the report.
        if (sdl.ready()) sdl.render();
#endif
        auto t4 = Clock::now();
        bestOurs = std::min(bestOurs, millis(t0, t1));
        bestPixman = std::min(bestPixman, millis(t1, t2));
        bestAllCores = std::min(bestAllCores, millis(t2, t3));
        bestSdl = std::min(bestSdl, millis(t3, t4));
    }
    bw::setRenderBands(1);
    // Both pictures should agree but for edge pixels and rounding.
    std::fill(target.pixels.begin(), target.pixels.end(), 0);
    // Both buffers start from zero, so a pixel that one renderer leaves out shows up in the
    // difference and is not hidden by an earlier frame.
    std::fill(pixman.pixels.begin(), pixman.pixels.end(), 0u);
    renderOurs(renderer, target);
    pixman.render();
    double difference = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* ours = &target.pixels[(std::size_t(y) * kWidth + x) * 4];
            // Our rows count from the bottom and pixman's from the top, so our row 0 is compared
            // with its row 1023. Bytes can be compared in place because both worked from the same
            // texel bytes.
            const auto* theirs = reinterpret_cast<const std::uint8_t*>(&pixman.pixels[std::size_t(kHeight - 1 - y) * kWidth + x]);
            for (int c = 0; c < 4; ++c) difference += std::abs(int(ours[c]) - int(theirs[c]));
        }
    // The sum is divided by the 3145728 channel values of the frame, so the result is in steps of
    // the 0 to 255 scale.
    state.counters["mean_abs_diff"] = difference / (double(kWidth) * kHeight * 4);
    state.counters["brimwhisk_ms"] = bestOurs;
    state.counters["all_cores_ms"] = bestAllCores;
    state.counters["cores_speedup"] = bestOurs / bestAllCores;
    state.counters["pixman_ms"] = bestPixman;
    // Below 1 means ours is faster: 6 ms against 8 ms gives 0.75.
    state.counters["ratio"] = bestOurs / bestPixman;
#if BW_BENCH_SDL2
    if (sdl.ready()) {
        state.counters["sdl_ms"] = bestSdl;
        state.counters["ratio_sdl"] = bestOurs / bestSdl;
    }
#endif
    bw::setRenderBands(0);
}
// The minimum time leaves room for many rounds, which the best-of figures need to settle.
BENCHMARK(BM_RenderFrameVsPixman)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
