#pragma once
// A node that owns an off-screen picture: nodes are drawn into it between
// begin() and end() (also nodes that are in no scene, each at its place in
// the world), and it shows the picture as a sprite centred on its position.
// The picture is the size given at creation, in pixels.
#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/image/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace bw {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // `saved` is false when the file could not be written.
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath, bool saved)>;

    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    // Starts drawing into the picture, keeping what it holds.
    void begin();
    // Starts drawing after clearing the picture to a colour (straight alpha).
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(const Color4B& color);
    // Draws `node` and its visible subtree into the picture.
    void drawNode(Node* node);
    // Ends drawing; the sprite shows the new picture from now on.
    void end();
    void clear(const Color4B& color);
    bool isDrawing() const { return drawing_; }

    // The picture upright (top row first), straight alpha. The caller owns
    // the returned reference and releases it.
    Image* newImage() const;

    // Saves the picture as `fileName` in the writable directory once the
    // current frame has been drawn (see engine/render/frame.h), then calls
    // `callback`. The picture is taken now. The format follows the extension
    // (".png", ".jpg", ".jpeg") or is given; without RGBA the alpha is
    // dropped. False when the name is refused (empty, absolute, "..",
    // unknown extension); nothing is queued then.
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);
    bool saveToFile(const std::string& fileName, Image::Format format, bool isRGBA = true,
                    SaveCallback callback = nullptr);

    // The sprite that shows the picture (centred on this node's anchor).
    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }
    const RenderTarget& getTarget() const { return target_; }
    int getPixelsWide() const { return target_.width; }
    int getPixelsHigh() const { return target_.height; }

    // Skipped while drawing into itself: the picture is never sampled then.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    RenderTexture();
    ~RenderTexture() override;

private:
    void updateTexture();

    RenderTarget target_;  // rows bottom first
    RefPtr<Texture2D> texture_;  // rows top first
    RefPtr<Sprite> sprite_;
    bool drawing_ = false;
};

}  // namespace bw
