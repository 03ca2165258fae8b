#pragma once
// Span kernels of the software renderer: fetch texels for a run of
// destination pixels, tint them, blend them into the target. Pixels are
// premultiplied RGBA8, four bytes each. SSE2 (the x86-64 baseline) where the
// compiler has it, plain C++ otherwise.
#include <cstdint>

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
// fetchBilinear with the reciprocals of its steps given.
void fetchBilinear(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                   std::int32_t du, std::int32_t dv, const StepInverses& inverses, const std::uint8_t* tint);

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

}  // namespace raster
}  // namespace bw
