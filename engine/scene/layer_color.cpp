/*
 * Draws a single-colour quad over the node's content size. The init forms end in the
 * three-argument initWithColor(), which stores red, green and blue as the node's colour and alpha
 * as its opacity; draw() then uses the displayed values of both.
 */
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer.h"

namespace bw {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    // Autoreleased only once set up; a failed layer is still owned here and deleted directly.
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Alpha 0 gives opacity 0 until a colour or opacity is set.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init(), which leads
    // back here without end.
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    QuadDesc quad;
    quad.size = contentSize_;
    quad.color = getDisplayedColor();
    quad.opacity = getDisplayedOpacity();
    renderer.drawQuad(quad, nodeToWorld);
}

std::string LayerColor::describe() const {
    Color3B c = getColor();
    return describeAs("LayerColor") + bw::format(" color=(%u,%u,%u)", unsigned(c.r), unsigned(c.g), unsigned(c.b));
}

}  // namespace bw
