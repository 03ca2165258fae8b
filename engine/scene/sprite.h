#pragma once
// A node that draws a rectangle of a texture. Content size is the size of
// the texture rectangle; the anchor defaults to the centre. A sprite made
// from a file that is missing or cannot be decoded shows the cache's
// placeholder (never nullptr); an empty file name gives a sprite that draws
// nothing.
#include <string>

#include "engine/base/ref.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace bw {

class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    // Also re-initialises a sprite in place: only the texture, its rectangle
    // and the content size change; parent, position, anchor, scale,
    // rotation, z-order, colour, opacity, flips, actions and children stay.
    bool initWithFile(const std::string& fileName);
    bool initWithFile(const std::string& fileName, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // The rectangle and content size follow the new image.
    void setTexture(const std::string& fileName);
    // keepRect: the rectangle (and content size) stay as they are; otherwise
    // they become the whole new texture.
    void setTexture(Texture2D* texture, bool keepRect);
    // Keeps the rectangle when the sprite already has one, else takes the
    // whole texture.
    void setTexture(Texture2D* texture);
    // The whole new texture, stretched over the sprite's current content
    // size (a photo in its frame, a downloaded icon in its placeholder's
    // place). A sprite without a size yet takes the texture's.
    void setTextureStretched(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // In texture pixels, origin at the top-left; also sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The cache key of the texture: the file name for file textures.
    const std::string& getFileName() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    Sprite();
    ~Sprite() override;

private:
    template <class Init>
    static Sprite* build(Init&& initialise);
    void applyTexture(Texture2D* texture, const Rect* rect);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace bw
