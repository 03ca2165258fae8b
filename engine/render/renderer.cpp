#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>


namespace bw {
namespace {

int pixelEdge(float worldCoordinate) {
    // The first pixel whose centre lies at or beyond the edge.
    if (std::isnan(worldCoordinate)) return 0;
    double v = std::ceil(double(worldCoordinate) - 0.5);
    return int(std::clamp(v, -1e9, 1e9));
}

}  // namespace

void RenderTarget::clear(Color4B c) {
    auto premultiply = [&](std::uint8_t v) { return std::uint8_t((v * unsigned(c.a) + 127) / 255); };
    const std::uint8_t px[4] = {premultiply(c.r), premultiply(c.g), premultiply(c.b), c.a};
    const std::size_t count = std::size_t(width) * std::size_t(height);
    pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(pixels.data() + i * 4, px, 4);
}

Color4B RenderTarget::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    const std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

namespace {

Renderer::PixelBox intersection(Renderer::PixelBox box, const Renderer::PixelBox& other) {
    box.x0 = std::max(box.x0, other.x0);
    box.y0 = std::max(box.y0, other.y0);
    box.x1 = std::min(box.x1, other.x1);
    box.y1 = std::min(box.y1, other.y1);
    return box;
}

}  // namespace

// Clips nest: each is cut down to the one it is pushed inside.
void Renderer::pushClip(const Rect& worldRect) {
    PixelBox box{pixelEdge(worldRect.getMinX()), pixelEdge(worldRect.getMinY()), pixelEdge(worldRect.getMaxX()),
                 pixelEdge(worldRect.getMaxY())};
    clips_.push_back(clips_.empty() ? box : intersection(box, clips_.back()));
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

Renderer::PixelBox Renderer::clipBox() const {
    PixelBox box{0, 0, target_ ? target_->width : 0, target_ ? target_->height : 0};
    return clips_.empty() ? box : intersection(box, clips_.back());
}

}  // namespace bw
