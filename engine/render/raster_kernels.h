#pragma once
// Span kernels of the software renderer: fetch texels for a run of
// destination pixels, tint them, blend them into the target. Pixels are
// premultiplied RGBA8, four bytes each. SSE2 (the x86-64 baseline) where the
// compiler has it, plain C++ otherwise.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/render/renderer.h"

namespace bw {
namespace raster {

// Wider instruction sets picked at run time (AVX2) give the same pixels as
// the baseline; tests turn them off to compare.
void enableWidePaths(bool enabled);
// Whether they are on and the processor has them.
bool wideRasterPaths();

// Spans are processed in chunks of this many pixels through a local buffer.
constexpr int kChunk = 256;

// Texels of one texture with the clamping box of the sampled rectangle
// (inclusive texel indices).
struct TexelSource {
    const std::uint8_t* pixels = nullptr;
    int stride = 0;  // bytes per row
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Bilinear samples: u, v in 16.16 fixed point, already shifted by half a
// texel so that integer values hit texel centres; du, dv per pixel. A
// non-null `tint` multiplies each channel by tint[c] / 255, as modulate.
void fetchBilinear(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                   std::int32_t du, std::int32_t dv, const std::uint8_t* tint = nullptr);

// The reciprocals of |du| and |dv| a run of steps shares (worked out once for
// every row of a quad rather than on each call).
struct StepInverses {
    double du = 0, dv = 0;
};
StepInverses stepInverses(std::int32_t du, std::int32_t dv);

// The pixels [begin, end) of a run whose 2 x 2 footprints lie inside the
// box, so need no clamping; begin == end == count when there are none.
struct InteriorRun {
    int begin = 0, end = 0;
};
// That run for fetchBilinear's samples (inline: a caller that works out
// several runs ahead of their samples keeps it in its loop).
InteriorRun interiorRun(int count, const TexelSource& src, std::int32_t u, std::int32_t v, std::int32_t du,
                        std::int32_t dv, const StepInverses& inverses);
// fetchBilinear of count > 0 samples, their interior run given.
void fetchBilinearRun(std::uint8_t* out, int count, InteriorRun interior, const TexelSource& src, std::int32_t u,
                      std::int32_t v, std::int32_t du, std::int32_t dv, const std::uint8_t* tint);

// fetchBilinearRun for the runs of one texture, step and tint, with what
// they all share (the wide paths' constants) set up once.
class BilinearRuns {
public:
    BilinearRuns(const TexelSource& src, std::int32_t du, std::int32_t dv, const std::uint8_t* tint);
    // fetchBilinearRun(out, count, interior, src, u, v, du, dv, tint).
    void fetch(std::uint8_t* out, int count, InteriorRun interior, std::int32_t u, std::int32_t v) const;

private:
    TexelSource src_;
    std::int32_t du_, dv_;
    const std::uint8_t* tint_;
    bool wide_ = false;
    alignas(32) unsigned char eight_[640];
};

// Multiplies every channel by m[c] / 255 (a premultiplied tint).
void modulate(std::uint8_t* pixels, int count, const std::uint8_t m[4]);

void fill(std::uint8_t* out, int count, std::uint32_t pixel);

// dst = src + dst * (1 - src alpha).
void blendOver(std::uint8_t* dst, const std::uint8_t* src, int count);
// modulate(src, m) then blendOver, without changing src.
void blendOverTinted(std::uint8_t* dst, const std::uint8_t* src, int count, const std::uint8_t m[4]);
// dst = src.
void blendCopy(std::uint8_t* dst, const std::uint8_t* src, int count);
// dst = src * srcFactor + dst * dstFactor, any factors.
void blendGeneric(std::uint8_t* dst, const std::uint8_t* src, int count, BlendFunc blend);

namespace detail {

// The first i with a + d * i >= lo, for d > 0 (a truncated double quotient
// through 1 / d, made exact by a step either way: no 64-bit division in the
// row set-up). |lo - a| is under 2^49 (texel indices are ints), so the
// product is within 2^-3 / d of the real quotient, whose fraction is a
// multiple of 1 / d: the truncation is off by one at most. The steps are
// taken without branches (they go either way as often).
inline std::int64_t firstAtLeast(std::int64_t a, std::int64_t d, double inverseD, std::int64_t lo) {
    std::int64_t i = std::int64_t(double(lo - a) * inverseD);
    i += std::int64_t(a + d * i < lo);
    i -= std::int64_t(a + d * (i - 1) >= lo);
    return i;
}

// Narrows [first, last] to the i where lo <= a + d * i <= hi.
// inverseD is 1 / |d|.
inline void narrowLinear(std::int64_t a, std::int64_t d, double inverseD, std::int64_t lo, std::int64_t hi,
                         std::int64_t& first, std::int64_t& last) {
    if (d == 0) {
        if (a < lo || a > hi) last = first - 1;
        return;
    }
    // With d < 0 the same bounds hold for -a - d * i between -hi and -lo.
    if (d < 0) {
        a = -a;
        d = -d;
        std::swap(lo, hi);
        lo = -lo;
        hi = -hi;
    }
    first = std::max(first, firstAtLeast(a, d, inverseD, lo));
    last = std::min(last, firstAtLeast(a, d, inverseD, hi + 1) - 1);
}

}  // namespace detail

inline InteriorRun interiorRun(int count, const TexelSource& src, std::int32_t u, std::int32_t v, std::int32_t du,
                               std::int32_t dv, const StepInverses& inverses) {
    // Pixel i samples at u + i * du (wrapping, as stepped). The pixels whose
    // whole footprint lies inside the box form one run.
    const std::int64_t minU = std::int64_t(src.minX) << 16, maxU = (std::int64_t(src.maxX) << 16) - 1;
    const std::int64_t minV = std::int64_t(src.minY) << 16, maxV = (std::int64_t(src.maxY) << 16) - 1;
    // Most often both ends lie inside, and so then does every pixel between.
    const std::int64_t lastU = u + std::int64_t(du) * (count - 1), lastV = v + std::int64_t(dv) * (count - 1);
    if ((u >= minU) & (u <= maxU) & (lastU >= minU) & (lastU <= maxU) & (v >= minV) & (v <= maxV) & (lastV >= minV) &
        (lastV <= maxV))
        return InteriorRun{0, count};
    std::int64_t first = 0, last = count - 1;
    detail::narrowLinear(u, du, inverses.du, minU, maxU, first, last);
    detail::narrowLinear(v, dv, inverses.dv, minV, maxV, first, last);
    if (first > last) return InteriorRun{count, count};  // all clamped
    return InteriorRun{int(first), int(last + 1)};
}

}  // namespace raster
}  // namespace bw
