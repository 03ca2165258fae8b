/*
 * Turns RGBA bytes into a texture and works out, when asked, what can be known of its texels. The
 * init methods form a chain: an image hands over its bytes, straight bytes are premultiplied, and
 * the last step alone writes the fields, so a refused call leaves the old size and texels. Storing
 * new texels marks the statistics stale; the next texelStats() call rebuilds them in one pass over
 * the rows, and later calls return the kept result.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/log.h"
#include "engine/image/image.h"

namespace bw {
namespace {

// Render textures can be larger than decoded images; this only guards
// against nonsense sizes.
constexpr int kMaxTextureSide = 16384;

// The signs are tested before the casts, which would turn a negative side into a huge one. With
// both sides at the limit the product is 2^30 bytes.
bool validSize(int width, int height, std::size_t bytes) {
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide &&
           bytes == std::size_t(width) * std::size_t(height) * 4;
}

}  // namespace

bool Texture2D::initWithImage(Image* image) {
    if (!image) return false;
    return initWithData(image->getWidth(), image->getHeight(), image->getData());
}

bool Texture2D::initWithData(int width, int height, const std::vector<std::uint8_t>& straightRGBA) {
    if (!validSize(width, height, straightRGBA.size())) {
        log("Texture2D: refusing %dx%d pixels with %zu bytes", width, height, straightRGBA.size());
        return false;
    }
    std::vector<std::uint8_t> premultiplied(straightRGBA.size());
    for (std::size_t i = 0; i < straightRGBA.size(); i += 4) {
        unsigned a = straightRGBA[i + 3];
        // Rounded (x * a) / 255.
        for (std::size_t c = 0; c < 3; ++c) {
            // With x = 200 and a = 128: v = 25728, adding v >> 8 = 100 gives 25828, and the last
            // shift leaves 100 (exactly 100.39).
            unsigned v = straightRGBA[i + c] * a + 128;
            premultiplied[i + c] = std::uint8_t((v + (v >> 8)) >> 8);
        }
        premultiplied[i + 3] = std::uint8_t(a);
    }
    return initWithPremultipliedData(width, height, std::move(premultiplied));
}

bool Texture2D::initWithPremultipliedData(int width, int height, std::vector<std::uint8_t> premultipliedRGBA) {
    if (!validSize(width, height, premultipliedRGBA.size())) {
        log("Texture2D: refusing %dx%d pixels with %zu bytes", width, height, premultipliedRGBA.size());
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(premultipliedRGBA);
    statsValid_ = false;
    return true;
}

const Texture2D::TexelStats& Texture2D::texelStats() const {
    if (statsValid_) return stats_;
    TexelStats stats;
    // mutablePixels() lets a caller resize the buffer, so its length is checked again. When it is
    // too short no row is read, and the result is not opaque, with an empty box and no row spans.
    const bool whole = width_ > 0 && height_ > 0 && pixels_.size() >= std::size_t(width_) * std::size_t(height_) * 4;
    stats.opaque = whole;
    stats.minX = width_;
    stats.minY = height_;
    if (whole) stats.rowSpans.reserve(std::size_t(height_) * 2);
    auto texel = [&](const std::uint8_t* row, int x) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        return v;
    };
    static const std::uint32_t kAlpha = [] {
        const std::uint8_t bytes[4] = {0, 0, 0, 255};
        std::uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }();
    for (int y = 0; whole && y < height_; ++y) {
        const std::uint8_t* row = pixels_.data() + std::size_t(y) * std::size_t(width_) * 4;
        // Opacity is checked texel by texel only while it holds; the box
        // needs the first and last visible texel of each row.
        if (stats.opaque) {
            std::uint32_t all = kAlpha;
            for (int x = 0; x < width_; ++x) all &= texel(row, x);
            stats.opaque = (all & kAlpha) == kAlpha;
        }
        // A texel is skipped only when all four bytes are zero: colour with zero alpha still adds
        // to the target under a source factor of one.
        int first = 0;
        while (first < width_ && texel(row, first) == 0) ++first;
        if (first == width_) {
            // A blank row still gets its pair, or later rows would not sit at [2y].
            stats.rowSpans.insert(stats.rowSpans.end(), {width_, -1});
            continue;
        }
        int last = width_ - 1;
        while (texel(row, last) == 0) --last;
        stats.rowSpans.insert(stats.rowSpans.end(), {first, last});
        for (int i = 0; i < TexelStats::kSlantCount; ++i) {
            // a > 0: the row's extremes are at its first and last texel.
            const int a = TexelStats::kSlants[i][0], b = TexelStats::kSlants[i][1];
            const int low = a * first + b * y, high = a * last + b * y;
            // maxX is negative until a visible row has been seen, so that row sets the bounds;
            // maxX must therefore change only after this loop. For (1, -2), row 3 and texels 2 to
            // 5, low is -4 and high is -1.
            stats.slantMin[i] = stats.maxX < 0 ? low : std::min(stats.slantMin[i], low);
            stats.slantMax[i] = stats.maxX < 0 ? high : std::max(stats.slantMax[i], high);
        }
        stats.minX = std::min(stats.minX, first);
        stats.maxX = std::max(stats.maxX, last);
        stats.minY = std::min(stats.minY, y);
        stats.maxY = y;
    }
    if (stats.maxX < 0) stats.minX = stats.minY = 0;
    stats_ = stats;
    statsValid_ = true;
    return stats_;
}

}  // namespace bw
