#pragma once
// TrueType faces through FreeType, cached by font file for the labels. A
// font that cannot be found or loaded falls back to the default font
// (BW_DEFAULT_FONT) with one log line per font name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {

class FontFace {
public:
    // The face for `fontFile` (through FileUtils), or the default one;
    // nullptr when not even the default font loads. `fellBack` tells which.
    static FontFace* forFile(const std::string& fontFile, bool* fellBack = nullptr);

    struct Metrics {
        int ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender <= 0
    };
    struct Glyph {
        int left = 0, top = 0;  // bitmap offset from the pen, top above the baseline
        int width = 0, rows = 0, pitch = 0;
        const std::uint8_t* coverage = nullptr;  // valid until the next call
    };

    // Selects the pixel size for the calls below.
    bool setPixelSize(float size);
    Metrics metrics() const;
    // Advance of `codepoint` and kerning between two code points, in 1/64 pixels.
    long advance(char32_t codepoint);
    long kerning(char32_t previous, char32_t codepoint);
    bool renderGlyph(char32_t codepoint, Glyph& glyph);

    const std::string& path() const { return path_; }

    ~FontFace();

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    friend struct FontRegistry;
};

// UTF-8 to code points; each maximal malformed part becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace bw
