#pragma once
// The software renderer: draws a node tree into a premultiplied RGBA buffer.
// Nodes draw themselves through Node::draw by calling drawQuad; the
// renderer supplies the target buffer, clipping and render-texture targets.
#include <cstdint>
#include <vector>

#include "engine/math/geometry.h"

namespace bw {

class Node;
class Texture2D;

// Blend factors of a premultiplied-alpha pipeline.
enum class BlendFactor { kZero, kOne, kSrcAlpha, kOneMinusSrcAlpha, kDstAlpha, kOneMinusDstAlpha, kSrcColor, kOneMinusSrcColor, kDstColor, kOneMinusDstColor };
struct BlendFunc {
    BlendFactor src = BlendFactor::kOne;
    BlendFactor dst = BlendFactor::kOneMinusSrcAlpha;
    static constexpr BlendFunc alphaPremultiplied() { return {BlendFactor::kOne, BlendFactor::kOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {BlendFactor::kSrcAlpha, BlendFactor::kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::kSrcAlpha, BlendFactor::kOne}; }
    static constexpr BlendFunc disable() { return {BlendFactor::kOne, BlendFactor::kZero}; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

// A premultiplied RGBA8 pixel buffer, rows bottom to top (engine space).
struct RenderTarget {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    void resize(int w, int h) { width = w; height = h; pixels.assign(std::size_t(w) * std::size_t(h) * 4, 0); }
    void clear(Color4B c);
};

struct QuadDesc {
    const Texture2D* texture = nullptr;  // nullptr: a solid quad of `color`
    Rect textureRect;                     // in texture pixels, y down from the top row
    Size size;                            // quad size in node space
    Vec2 offset;                          // bottom-left corner in node space
    bool flipX = false, flipY = false;
    Color3B color = Color3B::white();
    std::uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::alphaPremultiplied();
};

class Renderer {
public:
    // Visits `root` and its visible subtree in draw order into `target`.
    void render(Node* root, RenderTarget& target);
    // Draws one quad under the given node-to-world transform.
    void drawQuad(const QuadDesc& quad, const AffineTransform& nodeToWorld);
    // Clipping rectangle stack in world space (scroll views).
    void pushClip(const Rect& worldRect);
    void popClip();
    RenderTarget* currentTarget() const { return target_; }
    void setTarget(RenderTarget* t) { target_ = t; }

private:
    RenderTarget* target_ = nullptr;
    std::vector<Rect> clips_;
};

}  // namespace bw
