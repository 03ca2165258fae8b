#pragma once
// One quad made ready for the rasterizer: the affine maps from pixel centres
// to the unit quad and to texels, the clipped rows and the kernels to use.
// Drawing a command is split by rows, so a frame can be drawn in bands, each
// giving the same pixels it would give drawn whole.
#include <cstdint>

#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"

namespace bw {
namespace raster {

// One affine function of the pixel centre: value = kx * x + ky * y + k0.
struct Linear {
    double kx, ky, k0;
    double at(double x, double y) const { return kx * x + ky * y + k0; }
};

enum class BlendKind { kOver, kCopy, kGeneric };

// A texel coordinate (or a sum or difference of the two) that only reads
// transparent texels outside [lo, hi): value = k * x + ky * yc + r0 at
// pixel x of the row at yc. Where k != 0 the pixels that may read visible
// texels lie between the lines lower0 + slope * yc and upper0 + slope * yc;
// where k == 0 a row reads them all or none.
struct TrimLine {
    bool alongRow = true;  // k != 0
    double lower0 = 0, upper0 = 0, slope = 0;
    double ky = 0, r0 = 0, lo = 0, hi = 0;
};

struct DrawCommand {
    Linear s{}, t{};  // pixel centre -> unit quad
    Renderer::PixelBox clip{};
    int row0 = 0, row1 = 0;  // rows that can be touched
    // s does not depend on y and t not on x: every drawn row spans the
    // pixels [col0, col1).
    bool axisAligned = false;
    int col0 = 0, col1 = 0;
    BlendKind kind = BlendKind::kOver;
    BlendFunc blend;
    std::uint8_t tint[4] = {255, 255, 255, 255};  // premultiplied
    bool identityTint = true;
    // Textured quads only.
    bool textured = false;
    Linear u{}, v{};  // pixel centre -> texel coordinates
    TexelSource source;
    bool unitStep = false;  // one texel per pixel, rows upright or flipped
    std::int32_t du = 0, dv = 0;
    StepInverses stepInverses;
    // Samples outside [lo, hi) of the texel coordinates can only read
    // transparent texels (which then change nothing); trimmed per row.
    bool trimmed = false;
    double trimU0 = 0, trimU1 = 0, trimV0 = 0, trimV1 = 0;
    // Upright rows (dv == 0) read one texel row pair each: with the texture's
    // row spans (Texture2D::TexelStats) they are trimmed to what those two
    // rows show. Null when not.
    const std::int32_t* rowSpans = nullptr;
    // Otherwise the trims as lines (trimU0 .. trimV1 among them), with the
    // diagonals of the visible texels for rotated quads.
    int trimLines = 0;
    TrimLine trims[8];
    // The result at every covered pixel is independent of what was there.
    bool coversOpaquely = false;
};

// False when the quad draws nothing.
bool prepareQuad(const QuadDesc& quad, const AffineTransform& nodeToWorld, const Renderer::PixelBox& clip,
                 DrawCommand& command);
// A fill of the whole target with one premultiplied pixel.
DrawCommand fillCommand(const RenderTarget& target, std::uint32_t pixel);
// Draws the rows [y0, y1) of the command into `target`.
void drawRows(const DrawCommand& command, RenderTarget& target, int y0, int y1);
// The pixels an axis-aligned command covers with a result that does not
// depend on what was there; false when there are none.
bool opaqueBox(const DrawCommand& command, Renderer::PixelBox& box);
// Whether the command covers every pixel of `target` with a result that does
// not depend on the target's pixels (so whatever came before is hidden).
bool hidesEverythingBefore(const DrawCommand& command, const RenderTarget& target);

}  // namespace raster
}  // namespace bw
