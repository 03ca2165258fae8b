#include "engine/render/texture.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/image/image.h"

namespace bw {
namespace {

// Render textures can be larger than decoded images; this only guards
// against nonsense sizes.
constexpr int kMaxTextureSide = 16384;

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
    return true;
}

}  // namespace bw
