// Image file I/O through FileUtils (kept apart from the codecs so that code
// decoding bytes does not need the file layer).
#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"

namespace bw {
namespace {

// Reads an image file into memory for the decoder, and turns a decoded image back into file bytes
// in the format its path names. Loading goes from FileUtils to initWithImageData; saving checks
// the pixels, picks an encoder through lowerExtension, then hands the encoded bytes to FileUtils.
// Each step stops at the first failure and returns false.
std::string lowerExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "a.b/c" yields an empty string while
    // "a.b/c.PNG" yields ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    const std::vector<std::uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        log("Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    if (!initWithImageData(data.data(), data.size())) {
        log("Image: cannot decode \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (rgba_.empty() || width_ <= 0 || height_ <= 0) {
        log("Image: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    const std::string ext = lowerExtension(path);
    std::vector<std::uint8_t> bytes;
    if (ext == ".png") {
        bytes = encodePNG(width_, height_, rgba_.data(), !isToRGB);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        // The JPEG branch ignores isToRGB, which only decides whether a PNG keeps its alpha.
        bytes = encodeJPEG(width_, height_, rgba_.data());
    } else {
        log("Image: unknown image extension in \"%s\"", path.c_str());
        return false;
    }
    if (bytes.empty()) return false;
    if (!FileUtils::getInstance()->writeDataToFile(bytes, path)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace bw
