#pragma once
// Samples of upright quads: along a destination row the texel row pair and
// its weight stay the same (dv == 0). Where the step is one whole texel a
// pixel (unscaled sprites at any sub-pixel offset), every sample of the row
// has the same weights too, so texels are read in order and blended with
// constants. The same pixels as fetchBilinear.
#include <cstdint>

#include "engine/render/raster_kernels.h"

namespace bw {
namespace raster {

// fetchBilinear(out, count, src, u, v, du, 0, tint), by the cheapest path
// that gives its pixels for this step.
void fetchUprightRow(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                     std::int32_t du, const std::uint8_t* tint);

// Off: every upright row takes fetchBilinear (tests compare the two).
// That includes trimming each upright row to the texels its two texel rows
// show (DrawCommand::rowSpans).
void enableUprightPaths(bool enabled);
bool uprightPathsEnabled();

}  // namespace raster
}  // namespace bw
