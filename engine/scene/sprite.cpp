/*
 * Shows a rectangle of a texture as one quad. Factories and initialisers lead to applyTexture(),
 * which stores the texture and chooses the rectangle; setTextureRect() then makes the content size
 * follow. draw() reads rectangle and content size separately, so a content size set afterwards
 * stretches the picture instead of cropping it.
 */
#include "engine/scene/sprite.h"

#include "engine/base/log.h"
#include "engine/render/texture.h"

namespace bw {
namespace {

Texture2D* textureForFile(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    return TextureCache::getInstance()->addImage(fileName);
}

// No texture gives an empty rectangle, so the content size becomes zero and draw() returns early.
Rect wholeTexture(const Texture2D* texture) {
    if (!texture) return Rect();
    return Rect(Vec2(), texture->getContentSize());
}

// getFileName() returns a reference, so its empty result has to outlive the call.
const std::string kNoFile;

}  // namespace

Sprite::Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Sprite::~Sprite() = default;

// Shared body of the factories: a fresh sprite, initialised, autoreleased.
template <class Init>
Sprite* Sprite::build(Init&& initialise) {
    auto* sprite = new Sprite();
    // The qualified call runs only the base part of init(); the callback does the sprite's own
    // setup. Until autorelease() the sprite belongs to this function, so a failure deletes it
    // directly.
    if (!sprite->Node::init() || !initialise(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create() {
    return build([](Sprite*) { return true; });
}

Sprite* Sprite::create(const std::string& fileName) {
    return build([&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return build([&](Sprite* s) { return s->initWithFile(fileName, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return build([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return build([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    applyTexture(nullptr, nullptr);
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    applyTexture(textureForFile(fileName), nullptr);
    return true;
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect) {
    applyTexture(textureForFile(fileName), &rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    applyTexture(texture, nullptr);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    applyTexture(texture, &rect);
    return true;
}

// A null rect means the whole texture; with a null texture as well, the sprite ends up empty with
// size zero.
void Sprite::applyTexture(Texture2D* texture, const Rect* rect) {
    texture_.reset(texture);
    setTextureRect(rect ? *rect : wholeTexture(texture));
}

void Sprite::setTexture(const std::string& fileName) { applyTexture(textureForFile(fileName), nullptr); }

void Sprite::setTexture(Texture2D* texture, bool keepRect) {
    if (keepRect) {
        texture_.reset(texture);
        return;
    }
    applyTexture(texture, nullptr);
}

void Sprite::setTexture(Texture2D* texture) {
    // A sprite showing a 32x32 rectangle keeps it for the new texture; one whose rectangle has no
    // area takes the whole image.
    bool hasRect = rect_.size.width > 0 && rect_.size.height > 0;
    setTexture(texture, hasRect);
}

void Sprite::setTextureStretched(Texture2D* texture) {
    // Copied first, because applyTexture() overwrites the content size. A 64x64 sprite given a
    // 256x128 texture gets a 256x128 rectangle but is still drawn at 64x64.
    const Size shown = contentSize_;
    applyTexture(texture, nullptr);
    if (shown.width > 0 && shown.height > 0) setContentSize(shown);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

const std::string& Sprite::getFileName() const { return texture_ ? texture_->getKey() : kNoFile; }

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    QuadDesc quad;
    quad.texture = texture_.get();
    quad.textureRect = rect_;
    quad.size = contentSize_;
    quad.flipX = flippedX_;
    quad.flipY = flippedY_;
    quad.color = getDisplayedColor();
    quad.opacity = getDisplayedOpacity();
    quad.blend = blend_;
    renderer.drawQuad(quad, nodeToWorld);
}

std::string Sprite::describe() const {
    std::string text = describeAs("Sprite");
    text += " file=\"" + getFileName() + "\"";
    if (texture_ && texture_->isPlaceholder()) text += " (placeholder)";
    return text;
}

}  // namespace bw
