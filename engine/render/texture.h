#pragma once
// A texture: premultiplied RGBA pixels in memory (the software renderer
// samples them). Size in pixels equals content size in points.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"

namespace bw {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    bool initWithImage(Image* image);
    // Premultiplies straight RGBA.
    bool initWithData(int width, int height, const std::vector<std::uint8_t>& straightRGBA);
    bool initWithPremultipliedData(int width, int height, std::vector<std::uint8_t> premultipliedRGBA);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // For changing the texels in place; ask again for each change (the
    // renderer's knowledge of the texels is dropped here).
    std::vector<std::uint8_t>& mutablePixels() {
        statsValid_ = false;
        return pixels_;
    }

    // What the renderer learns of the texels once per change: whether every
    // texel is opaque, and the box of texels that are not fully transparent
    // (inclusive; empty when maxX < minX).
    struct TexelStats {
        bool opaque = false;
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
        // Row y's first and last such texel at [2y] and [2y + 1] (first >
        // last: none).
        std::vector<std::int32_t> rowSpans;
        // Bounds of a * x + b * y over the visible texels for the slanted
        // directions (a, b) of kSlants: with the box they make a polygon of
        // sixteen sides that cuts off the corners of a round picture.
        static constexpr int kSlantCount = 6;
        static constexpr int kSlants[kSlantCount][2] = {{1, 1}, {1, -1}, {1, 2}, {1, -2}, {2, 1}, {2, -1}};
        int slantMin[kSlantCount] = {}, slantMax[kSlantCount] = {};
    };
    const TexelStats& texelStats() const;
    // A placeholder stands in for a missing asset.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& k) { key_ = k; }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool placeholder_ = false;
    std::string key_;
    mutable TexelStats stats_;
    mutable bool statsValid_ = false;
};

// Textures by file name. A missing or undecodable asset gets a placeholder of
// the size listed for it in assets/manifest.json (64 x 64 when unlisted), with
// one log line naming the file.
class TextureCache {
public:
    static TextureCache* getInstance();
    Texture2D* addImage(const std::string& fileName);
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    std::size_t getTextureCount() const;

    TextureCache();
    ~TextureCache();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace bw
