#pragma once
// Layers: full-screen containers that ignore their anchor for positioning.
// LayerColor fills its content size with a colour.
#include "engine/scene/node.h"

namespace bw {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string describe() const override;

    Layer() = default;
};

class LayerColor : public Layer {
public:
    // Covers the visible size unless a size is given.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

    LayerColor() = default;
};

}  // namespace bw
