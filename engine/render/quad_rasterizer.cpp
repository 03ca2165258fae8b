// Renderer::drawQuad: maps each covered target pixel back into the quad
// (one affine map per quad, stepped incrementally along scanlines) and
// composites texels or a solid colour into the target.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace bw {
namespace {

constexpr double kFixedOne = 65536.0;

// One affine function of the pixel centre: value = kx * x + ky * y + k0.
struct Linear {
    double kx, ky, k0;
    double at(double x, double y) const { return kx * x + ky * y + k0; }
};

// Narrows [lo, hi) to the x where 0 <= k * x + r < 1.
bool narrowToUnit(double k, double r, double& lo, double& hi) {
    if (k > 0) {
        lo = std::max(lo, -r / k);
        hi = std::min(hi, (1.0 - r) / k);
    } else if (k < 0) {
        lo = std::max(lo, (1.0 - r) / k);
        hi = std::min(hi, -r / k);
    } else if (r < 0 || r >= 1) {
        return false;
    }
    return lo < hi;
}

int firstPixelAtOrAfter(double centre) {
    if (std::isnan(centre)) return 0;
    return int(std::ceil(std::clamp(centre - 0.5, -1e9, 1e9)));
}

// The pixels [x0, x1) of row y whose centres fall inside the unit quad
// (s and t in [0, 1)) and the clip; false when there are none.
bool rowSpan(int y, const Linear& s, const Linear& t, const Renderer::PixelBox& clip, int& x0, int& x1) {
    const double yc = y + 0.5;
    double lo = -1e300, hi = 1e300;
    if (!narrowToUnit(s.kx, s.ky * yc + s.k0, lo, hi) || !narrowToUnit(t.kx, t.ky * yc + t.k0, lo, hi)) return false;
    x0 = std::max(clip.x0, firstPixelAtOrAfter(lo));
    x1 = std::min(clip.x1, firstPixelAtOrAfter(hi));
    return x0 < x1;
}

std::int32_t toFixed(double v) {
    if (std::isnan(v)) return 0;
    return std::int32_t(std::llround(std::clamp(v * kFixedOne, -2.1e9, 2.1e9)));
}

int texelIndex(double v, int lo, int hi) { return v <= lo ? lo : (v >= hi ? hi : int(v)); }

bool near(double v, double target) { return std::fabs(v - target) < 1e-6; }

enum class BlendKind { kOver, kCopy, kGeneric };

BlendKind kindOf(const BlendFunc& blend) {
    if (blend == BlendFunc::alphaPremultiplied()) return BlendKind::kOver;
    if (blend == BlendFunc::disable()) return BlendKind::kCopy;
    return BlendKind::kGeneric;
}

void blendSpan(BlendKind kind, const BlendFunc& blend, std::uint8_t* dst, const std::uint8_t* src, int count) {
    switch (kind) {
        case BlendKind::kOver: raster::blendOver(dst, src, count); break;
        case BlendKind::kCopy: raster::blendCopy(dst, src, count); break;
        case BlendKind::kGeneric: raster::blendGeneric(dst, src, count, blend); break;
    }
}

// A zero source leaves the target as it is under these destination factors.
bool zeroSourceIsNoOp(const BlendFunc& blend) {
    return blend.dst == BlendFactor::kOne || blend.dst == BlendFactor::kOneMinusSrcAlpha ||
           blend.dst == BlendFactor::kOneMinusSrcColor;
}

std::uint8_t mul255(unsigned a, unsigned b) {
    unsigned x = a * b + 128;
    return std::uint8_t((x + (x >> 8)) >> 8);
}

}  // namespace

void Renderer::drawQuad(const QuadDesc& quad, const AffineTransform& m) {
    if (!target_ || target_->width <= 0 || target_->height <= 0) return;
    if (target_->pixels.size() < std::size_t(target_->width) * std::size_t(target_->height) * 4) return;
    const double w = quad.size.width, h = quad.size.height;
    if (!(w > 0) || !(h > 0)) return;
    if (quad.opacity == 0 && zeroSourceIsNoOp(quad.blend)) return;

    const Texture2D* texture = quad.texture;
    if (texture && (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
                    texture->getPixels().size() < std::size_t(texture->getPixelsWide()) * std::size_t(texture->getPixelsHigh()) * 4))
        return;

    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return;

    // World -> node (inverse transform) -> unit quad (s, t).
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double itx = (double(m.c) * m.ty - double(m.d) * m.tx) / det;
    const double ity = (double(m.b) * m.tx - double(m.a) * m.ty) / det;
    const Linear s{ia / w, ic / w, (itx - quad.offset.x) / w};
    const Linear t{ib / h, id / h, (ity - quad.offset.y) / h};

    // Destination rows the quad can touch.
    double minY = 1e300, maxY = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        const double nx = quad.offset.x + ((corner & 1) ? w : 0.0), ny = quad.offset.y + ((corner & 2) ? h : 0.0);
        const double wy = m.b * nx + m.d * ny + m.ty;
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    const PixelBox clip = clipBox();
    const int row0 = std::max(clip.y0, firstPixelAtOrAfter(minY));
    const int row1 = std::min(clip.y1, firstPixelAtOrAfter(maxY));
    if (row0 >= row1 || clip.x0 >= clip.x1) return;

    const BlendKind kind = kindOf(quad.blend);
    const int targetStride = target_->width * 4;
    std::uint8_t* targetPixels = target_->pixels.data();
    alignas(16) std::uint8_t buffer[raster::kChunk * 4];

    // Premultiplied tint: colour times opacity, alpha = opacity.
    const std::uint8_t op = quad.opacity;
    const std::uint8_t tint[4] = {mul255(quad.color.r, op), mul255(quad.color.g, op), mul255(quad.color.b, op), op};
    const bool identityTint = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;

    if (!texture) {
        std::uint32_t pixel;
        std::memcpy(&pixel, tint, 4);
        raster::fill(buffer, raster::kChunk, pixel);
        for (int y = row0; y < row1; ++y) {
            int x0, x1;
            if (!rowSpan(y, s, t, clip, x0, x1)) continue;
            std::uint8_t* dst = targetPixels + std::ptrdiff_t(y) * targetStride;
            for (int x = x0; x < x1; x += raster::kChunk)
                blendSpan(kind, quad.blend, dst + x * 4, buffer, std::min(raster::kChunk, x1 - x));
        }
        return;
    }

    // Unit quad -> texel coordinates (texture rows top first, node y up).
    const Rect& r = quad.textureRect;
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
        !std::isfinite(r.size.height))
        return;
    const double u0 = quad.flipX ? r.getMaxX() : r.getMinX();
    const double uw = quad.flipX ? -double(r.size.width) : double(r.size.width);
    const double v0 = quad.flipY ? r.getMinY() : r.getMaxY();
    const double vh = quad.flipY ? double(r.size.height) : -double(r.size.height);
    const Linear u{s.kx * uw, s.ky * uw, u0 + s.k0 * uw};
    const Linear v{t.kx * vh, t.ky * vh, v0 + t.k0 * vh};

    raster::TexelSource src;
    src.pixels = texture->getPixels().data();
    src.stride = texture->getPixelsWide() * 4;
    src.minX = texelIndex(std::floor(double(r.getMinX())), 0, texture->getPixelsWide() - 1);
    src.maxX = texelIndex(std::ceil(double(r.getMaxX())) - 1, src.minX, texture->getPixelsWide() - 1);
    src.minY = texelIndex(std::floor(double(r.getMinY())), 0, texture->getPixelsHigh() - 1);
    src.maxY = texelIndex(std::ceil(double(r.getMaxY())) - 1, src.minY, texture->getPixelsHigh() - 1);

    // One texel per pixel, rows upright or flipped: texels can be read in place.
    const bool unitStep = near(u.kx, 1.0) && near(u.ky, 0.0) && near(v.kx, 0.0) && (near(v.ky, 1.0) || near(v.ky, -1.0));
    const std::int32_t du = toFixed(u.kx), dv = toFixed(v.kx);

    for (int y = row0; y < row1; ++y) {
        int x0, x1;
        if (!rowSpan(y, s, t, clip, x0, x1)) continue;
        const double yc = y + 0.5;
        std::uint8_t* dst = targetPixels + std::ptrdiff_t(y) * targetStride;
        // Sample positions relative to texel centres.
        const double su = u.at(x0 + 0.5, yc) - 0.5, sv = v.at(x0 + 0.5, yc) - 0.5;

        if (unitStep && std::fabs(su) < 1e9 && std::fabs(sv) < 1e9) {
            const double tu = std::round(su), tv = std::round(sv);
            const int tx = int(tu), ty = int(tv);
            if (std::fabs(su - tu) < 1.0 / 512 && std::fabs(sv - tv) < 1.0 / 512 && tx >= src.minX &&
                tx + (x1 - x0) - 1 <= src.maxX && ty >= src.minY && ty <= src.maxY) {
                const std::uint8_t* texels = src.pixels + std::ptrdiff_t(ty) * src.stride + std::ptrdiff_t(tx) * 4;
                for (int x = x0; x < x1; x += raster::kChunk) {
                    const int n = std::min(raster::kChunk, x1 - x);
                    const std::uint8_t* from = texels + std::ptrdiff_t(x - x0) * 4;
                    if (!identityTint) {
                        std::memcpy(buffer, from, std::size_t(n) * 4);
                        raster::modulate(buffer, n, tint);
                        from = buffer;
                    }
                    blendSpan(kind, quad.blend, dst + x * 4, from, n);
                }
                continue;
            }
        }

        std::int32_t fu = toFixed(su), fv = toFixed(sv);
        for (int x = x0; x < x1; x += raster::kChunk) {
            const int n = std::min(raster::kChunk, x1 - x);
            raster::fetchBilinear(buffer, n, src, fu, fv, du, dv, identityTint ? nullptr : tint);
            blendSpan(kind, quad.blend, dst + x * 4, buffer, n);
            fu = std::int32_t(std::clamp(std::int64_t(fu) + std::int64_t(du) * n, std::int64_t(INT32_MIN), std::int64_t(INT32_MAX)));
            fv = std::int32_t(std::clamp(std::int64_t(fv) + std::int64_t(dv) * n, std::int64_t(INT32_MIN), std::int64_t(INT32_MAX)));
        }
    }
}

}  // namespace bw
