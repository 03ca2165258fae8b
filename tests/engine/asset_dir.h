#pragma once
// A temporary folder that stands in for the assets (the only search path)
// and holds the writable directory; removed with the object.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "engine/platform/file_utils.h"

namespace bw_test {

class AssetDir {
public:
    AssetDir() {
        char pattern[] = "/tmp/bw_assets_XXXXXX";
        if (::mkdtemp(pattern)) path_ = std::string(pattern) + "/";
        bw::FileUtils::getInstance()->setSearchPaths({path_});
        bw::FileUtils::getInstance()->setWritablePath(path_ + "writable");
    }
    ~AssetDir() {
        if (path_.empty()) return;
        std::string cmd = "rm -rf '" + path_ + "'";
        (void)std::system(cmd.c_str());
    }
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ + name, std::ios::binary) << bytes;
    }
    // A PNG of w x h straight RGBA pixels, or of one colour repeated.
    void writePng(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) const {
        std::vector<std::uint8_t> pixels = rgba;
        if (pixels.size() == 4)
            for (int i = 1; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        std::vector<std::uint8_t> png = bw::Image::encodePNG(w, h, pixels.data());
        write(name, std::string(png.begin(), png.end()));
    }

private:
    std::string path_;
};

}  // namespace bw_test
