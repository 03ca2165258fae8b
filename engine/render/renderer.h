#pragma once
// The software renderer: draws a node tree into a premultiplied RGBA buffer.
// Nodes draw themselves through Node::draw by calling drawQuad; the
// renderer supplies the target buffer, clipping and render-texture targets.
//
// Draw order: a node's children with a negative local z-order, then the node
// itself, then the other children, children sorted by (local z-order, order
// of arrival); invisible subtrees are skipped. A node with a positive global
// z-order is drawn, with its subtree, after the rest of the tree, by
// ascending global z-order (equal ones in visiting order) and under the clip
// that was active where it sits; zero and negative global z-orders draw in
// place.
//
// Sampling: bilinear with the edge texels of the texture rectangle repeated
// (clamp to edge), as the GPU draws sprites. A quad covers the pixels whose
// centres lie inside it; there is no edge antialiasing. World units are
// target pixels, origin at the bottom-left.
#include <cstdint>
#include <vector>

#include "engine/math/geometry.h"

namespace bw {

class Node;
class Texture2D;
namespace raster {
struct DrawCommand;
}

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
    // `c` is straight alpha; it is stored premultiplied.
    void clear(Color4B c);
    // The premultiplied pixel at column x of row y (y = 0 is the bottom row).
    Color4B pixelAt(int x, int y) const;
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

// Inside render() quads are collected and drawn when the tree has been
// visited, in bands on the worker pool (see worker_pool.h), skipping what an
// opaque quad over the whole target hides; outside it drawQuad draws at once.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Visits `root` and its visible subtree in draw order into `target`,
    // `root` at its place in the world (its ancestors' transforms applied).
    // The previous target and clips are restored afterwards.
    void render(Node* root, RenderTarget& target);
    // The same over the target cleared first to `clearColor` (straight alpha).
    void render(Node* root, RenderTarget& target, Color4B clearColor);
    // Draws what every renderer has collected so far; for changes to
    // texels that collected quads may sample.
    static void drawAllCollected();
    // Visits a subtree into the current target under `parentToWorld`; for
    // nodes that draw other trees (transitions).
    void visit(Node* node, const AffineTransform& parentToWorld);
    // Draws one quad under the given node-to-world transform.
    void drawQuad(const QuadDesc& quad, const AffineTransform& nodeToWorld);
    // Clipping rectangle stack in world space (scroll views); each new
    // rectangle is intersected with the ones below it.
    void pushClip(const Rect& worldRect);
    void popClip();
    RenderTarget* currentTarget() const { return target_; }
    void setTarget(RenderTarget* t);

    // Pixel rectangle [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0, y0, x1, y1;
    };

private:
    struct Deferred {
        float globalZ;
        Node* node;
        AffineTransform parentToWorld;
        bool clipped;
        PixelBox clip;
    };
    void visitNode(Node* node, const AffineTransform& parentToWorld);
    void drawDeferred();
    PixelBox clipBox() const;
    void renderTree(Node* root, RenderTarget& target, const Color4B* clearColor);
    void visitRoot(Node* root);
    void drawCollected();

    RenderTarget* target_ = nullptr;
    std::vector<PixelBox> clips_;
    std::vector<Deferred> deferred_;
    bool collecting_ = false;  // inside render(): positive global z waits
    bool recording_ = false;   // inside render(): quads wait in commands_
    std::vector<raster::DrawCommand> commands_;
};

}  // namespace bw
