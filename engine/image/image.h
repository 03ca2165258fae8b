#pragma once
// Decoded images: straight (not premultiplied) RGBA, 8 bits a channel, rows
// top to bottom. Decoding refuses corrupt or truncated streams and images
// larger than kMaxSide on either side, with a log line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace bw {

class Image : public Ref {
public:
    static constexpr int kMaxSide = 4096;
    enum class Format { kUnknown, kPNG, kJPEG };

    Image() = default;
    bool initWithImageData(const std::uint8_t* data, std::size_t size);
    bool initWithImageFile(const std::string& path);  // through FileUtils
    bool initWithRawData(int width, int height, std::vector<std::uint8_t> rgba);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<std::uint8_t>& getData() const { return rgba_; }
    std::vector<std::uint8_t>& mutableData() { return rgba_; }
    Format getSourceFormat() const { return format_; }

    // PNG or JPEG chosen by the extension (".png", ".jpg", ".jpeg"); an
    // absolute path or one relative to the writable directory.
    // Written atomically; false (with a log line) for an empty image, an
    // unknown extension or a failed write.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;
    static std::vector<std::uint8_t> encodePNG(int w, int h, const std::uint8_t* rgba);
    // withAlpha false drops the alpha channel (an RGB PNG).
    static std::vector<std::uint8_t> encodePNG(int w, int h, const std::uint8_t* rgba, bool withAlpha);
    static std::vector<std::uint8_t> encodeJPEG(int w, int h, const std::uint8_t* rgba, int quality = 90);
    static Format detectFormat(const std::uint8_t* data, std::size_t size);

private:
    int width_ = 0, height_ = 0;
    Format format_ = Format::kUnknown;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace bw
