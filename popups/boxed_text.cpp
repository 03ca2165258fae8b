#include "popups/boxed_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/font_face.h"
#include "engine/ui/label.h"

namespace {

constexpr const char32_t* kCutMark = U"...";
// What a label makes of its font size (engine/ui/label.cpp).
constexpr float kMaxLabelFontSize = 512;
constexpr float kDefaultLabelFontSize = 12;

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Pixels of a pen advance in 1/64 pixels, rounded up as the labels do.
long pixels(long pen) { return (pen + 63) >> 6; }

// The longest prefix of `line` that fits `width` pixels, measured as the
// label measures (kerning, then the advance), with the cut mark when the
// whole line does not fit.
std::u32string fitLine(bw::FontFace& face, const std::u32string& line, float width) {
    std::vector<long> pens(1, 0);  // pens[n]: the pen after n characters
    char32_t previous = 0;
    for (char32_t c : line) {
        const long pen = pens.back() + face.kerning(previous, c) + face.advance(c);
        if (pixels(pen) > width) break;
        pens.push_back(pen);
        previous = c;
    }
    if (pens.size() == line.size() + 1) return line;
    // The longest prefix that still fits with the mark after it.
    for (std::size_t keep = pens.size() - 1;; --keep) {
        long pen = pens[keep];
        char32_t last = keep > 0 ? line[keep - 1] : 0;
        for (const char32_t* m = kCutMark; *m; ++m) {
            pen += face.kerning(last, *m) + face.advance(*m);
            last = *m;
        }
        if (pixels(pen) <= width) return line.substr(0, keep) + kCutMark;
        if (keep == 0) return std::u32string();
    }
}

}  // namespace

std::string fitTextToBox(const std::string& text, const std::string& fontFile, float fontSize, const bw::Size& box) {
    bw::FontFace* face = bw::FontFace::forFile(fontFile);
    // The label's own reading of the size.
    const float size = fontSize > 0 ? std::min(fontSize, kMaxLabelFontSize) : kDefaultLabelFontSize;
    if (text.empty() || !face || !face->setPixelSize(size)) return std::string();
    const int lineHeight = face->metrics().lineHeight;
    if (lineHeight <= 0) return std::string();
    const int maxLines = static_cast<int>(std::floor(box.height / static_cast<float>(lineHeight)));

    std::string fitted;
    int lines = 0;
    std::u32string line;
    const std::u32string all = bw::decodeUtf8(text);
    for (std::size_t i = 0; i <= all.size() && lines < maxLines; ++i) {
        if (i < all.size() && all[i] != U'\n') {
            if (all[i] != U'\r') line.push_back(all[i]);
            continue;
        }
        if (lines > 0) fitted += '\n';
        for (char32_t c : fitLine(*face, line, box.width)) appendUtf8(fitted, c);
        line.clear();
        ++lines;
    }
    return fitted;
}

bw::Label* createBoxedLabel(const std::string& text, const std::string& fontFile, float fontSize,
                            const bw::Size& box) {
    return bw::Label::createWithTTF(fitTextToBox(text, fontFile, fontSize, box), fontFile, fontSize);
}
