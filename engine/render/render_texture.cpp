/*
 * Draws nodes into an off-screen premultiplied RGBA buffer and shows the result as a sprite, or
 * hands it out as an image or a saved file. Drawing and clearing change target_ alone;
 * updateTexture() then copies it into the texture behind the sprite. Between begin() and end()
 * that copy waits for end() and the node itself draws nothing, while outside such a pair
 * drawNode() and clear() copy at once. Saving takes its own copy of the pixels during the call and
 * encodes them after the frame.
 */
#include "engine/render/render_texture.h"

#include <cstring>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/frame.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"

namespace bw {
namespace {

// At this limit the pixels take 8192 * 8192 * 4 bytes, 256 MiB, and the texture holds as much
// again.
constexpr int kMaxSide = 8192;

std::string lowerExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    std::string ext = name.substr(dot);
    // The cast matters because std::tolower is undefined for negative char values other than EOF.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

Image::Format formatOf(const std::string& name) {
    const std::string ext = lowerExtension(name);
    if (ext == ".png") return Image::Format::kPNG;
    if (ext == ".jpg" || ext == ".jpeg") return Image::Format::kJPEG;
    return Image::Format::kUnknown;
}

// Only plain names below the writable directory.
bool acceptableName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // With <= a trailing slash still yields a last, empty part: for "a/" start becomes 2, equal to
    // the size, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("RenderTexture: refusing a size of %d x %d", width, height);
        return false;
    }
    target_.resize(width, height);
    auto* texture = new Texture2D();
    const bool ok = texture->initWithPremultipliedData(width, height, std::vector<std::uint8_t>(target_.pixels.size(), 0));
    // texture_ takes its own reference, so the one from new is dropped here, before the check of
    // ok, and a failed init leaks nothing.
    texture_.reset(texture);
    texture->release();
    if (!ok) return false;
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    sprite_.reset(sprite);
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(width / 2.0f, height / 2.0f);
    return true;
}

void RenderTexture::begin() { drawing_ = true; }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Clamps to 0..1 and rounds to the nearest byte: 0.5 gives int(128.0) = 128.
    auto channel = [](float v) { return std::uint8_t(v <= 0 ? 0 : (v >= 1 ? 255 : int(v * 255 + 0.5f))); };
    beginWithClear(Color4B(channel(r), channel(g), channel(b), channel(a)));
}

void RenderTexture::beginWithClear(const Color4B& color) {
    target_.clear(color);
    drawing_ = true;
}

void RenderTexture::clear(const Color4B& color) {
    target_.clear(color);
    if (!drawing_) updateTexture();
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    Renderer renderer;
    // Restored afterwards, so a call between begin() and end() leaves the copying to end().
    const bool wasDrawing = drawing_;
    drawing_ = true;  // a picture drawn into itself is skipped
    renderer.render(node, target_);
    drawing_ = wasDrawing;
    if (!drawing_) updateTexture();
}

void RenderTexture::end() {
    drawing_ = false;
    updateTexture();
}

void RenderTexture::updateTexture() {
    // Quads collected but not yet drawn may sample the old picture.
    Renderer::drawAllCollected();
    std::vector<std::uint8_t>& dst = texture_->mutablePixels();
    const std::size_t row = std::size_t(target_.width) * 4;
    // The rows are stored in opposite orders: target row 0 becomes the last texture row. Both
    // buffers must have the size set in initWithSize().
    for (int y = 0; y < target_.height; ++y)
        std::memcpy(dst.data() + std::size_t(target_.height - 1 - y) * row, target_.pixels.data() + std::size_t(y) * row, row);
}

// The caller owns the one reference of the returned image. Rows are reversed as in
// updateTexture(), but colours are also divided by alpha, since the image holds straight alpha.
Image* RenderTexture::newImage() const {
    const int w = target_.width, h = target_.height;
    std::vector<std::uint8_t> rgba(target_.pixels.size());
    const std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = target_.pixels.data() + std::size_t(h - 1 - y) * row;
        std::uint8_t* out = rgba.data() + std::size_t(y) * row;
        for (int x = 0; x < w; ++x, src += 4, out += 4) {
            const unsigned a = src[3];
            // Rounded division by alpha: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0
            // would divide by zero, so it gives black, and a channel above its alpha is capped at
            // 255.
            for (int c = 0; c < 3; ++c) out[c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (src[c] * 255u + a / 2) / a));
            out[3] = std::uint8_t(a);
        }
    }
    auto* image = new Image();
    if (!image->initWithRawData(w, h, std::move(rgba))) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    return saveToFile(fileName, formatOf(fileName), isRGBA, std::move(callback));
}

// True means only that the save was queued; whether the file was written is known later, through
// the callback.
bool RenderTexture::saveToFile(const std::string& fileName, Image::Format format, bool isRGBA, SaveCallback callback) {
    if (!acceptableName(fileName)) {
        log("RenderTexture: refusing to save as \"%s\"", fileName.c_str());
        return false;
    }
    if (format == Image::Format::kUnknown) {
        log("RenderTexture: no image format for \"%s\"", fileName.c_str());
        return false;
    }
    RefPtr<Image> image(newImage());
    if (image) image->release();  // the RefPtr holds the only reference
    if (!image) return false;
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    // Keeps this object alive until the queued work has run, even if every other owner lets go of
    // it first.
    RefPtr<RenderTexture> self(this);
    runAfterFrameDrawn([self, image, path, format, isRGBA, callback] {
        std::vector<std::uint8_t> bytes =
            format == Image::Format::kPNG
                ? Image::encodePNG(image->getWidth(), image->getHeight(), image->getData().data(), isRGBA)
                : Image::encodeJPEG(image->getWidth(), image->getHeight(), image->getData().data());
        const bool saved = !bytes.empty() && FileUtils::getInstance()->writeDataToFile(bytes, path);
        if (!saved) log("RenderTexture: cannot save \"%s\"", path.c_str());
        if (callback) callback(self.get(), path, saved);
    });
    return true;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (drawing_ || !sprite_ || !sprite_->isVisible()) return;
    // The sprite is visited from here with this node's transform, so it follows the node without
    // being added as a child.
    renderer.visit(sprite_.get(), nodeToWorld);
}

std::string RenderTexture::describe() const {
    return describeAs("RenderTexture") + format(" pixels=%dx%d", target_.width, target_.height);
}

}  // namespace bw
