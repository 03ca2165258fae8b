/*
 * Turns text into one texture and draws it as a single tinted quad. Changes to text, alignment or
 * dimensions lead to updateTexture, which splits the lines, measures them, fixes the box, collects
 * glyph coverage in a byte buffer and uploads it as white pixels. Colour and opacity are applied
 * only in draw, so changing them costs no new texture. Measuring and rasterising walk the
 * characters with the same kerning and advance sums, and must stay in step or the alignment
 * drifts.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font_face.h"

namespace bw {
namespace {

// Guards against hostile text and sizes (names from the web service).
constexpr int kMaxTextureSide = 4096;
// Larger requests are lowered to this; see initWithTTF.
constexpr float kMaxFontSize = 512;

// Zero (fit the text) for anything not positive; at most the texture limit.
Size boxSize(float width, float height) {
    // NaN fails the comparison too and becomes 0.
    auto side = [](float v) { return v > 0 ? std::min(v, float(kMaxTextureSide)) : 0.0f; };
    return Size(side(width), side(height));
}

// There is at least one line, even for empty text, and a trailing newline adds an empty one.
// Carriage returns are dropped wherever they stand, so "a\r\nb" gives "a" and "b".
std::vector<std::u32string> splitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') lines.emplace_back();
        else if (c != U'\r') lines.back().push_back(c);
    }
    return lines;
}

// Multiplies two 0..255 values as fractions of 255, rounded and without a division: 255 and 128
// give 128, and 255 and 255 stay 255.
std::uint8_t mul255(unsigned a, unsigned b) {
    unsigned x = a * b + 128;
    return std::uint8_t((x + (x >> 8)) >> 8);
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    // Zero, negative and NaN sizes become 12, and 900 becomes 512.
    fontSize_ = fontSize > 0 ? std::min(fontSize, kMaxFontSize) : 12.0f;
    dimensions_ = boxSize(dimensions.width, dimensions.height);
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateTexture();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no rasterising.
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlignment_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlignment_ && v == vAlignment_) return;
    hAlignment_ = h;
    vAlignment_ = v;
    updateTexture();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = boxSize(width, height);
    updateTexture();
}

// Rebuilds the texture, content size, line count and fallback flag from the current fields.
void Label::updateTexture() {
    // Dropped first, so that each early return below leaves the label with nothing to draw and not
    // with the old text.
    texture_.reset();
    const std::vector<std::u32string> lines = splitLines(decodeUtf8(text_));
    // splitLines returns one line for empty text, which counts as none here.
    lineCount_ = text_.empty() ? 0 : int(lines.size());
    FontFace* face = FontFace::forFile(fontFile_, &fellBack_);
    // The face is shared with other labels, so the size is selected on each rebuild. The font is
    // looked up even for empty text, which keeps fellBack_ current.
    if (!face || !face->setPixelSize(fontSize_) || text_.empty()) {
        setContentSize(dimensions_);
        return;
    }
    const FontFace::Metrics metrics = face->metrics();

    // Measure: pen advance per line, in 1/64 pixels.
    std::vector<long> widths;
    long widest = 0;
    for (const std::u32string& line : lines) {
        long pen = 0;
        char32_t previous = 0;
        for (char32_t c : line) {
            pen += face->kerning(previous, c) + face->advance(c);
            previous = c;
        }
        widths.push_back(pen);
        widest = std::max(widest, pen);
    }
    // Rounds 1/64 pixels up to whole ones: 650/64 needs 11 pixels.
    const int textWidth = int((widest + 63) >> 6);
    const int textHeight = metrics.lineHeight * int(lines.size());
    int boxWidth = dimensions_.width > 0 ? int(std::ceil(dimensions_.width)) : textWidth;
    int boxHeight = dimensions_.height > 0 ? int(std::ceil(dimensions_.height)) : textHeight;
    // boxSize has already limited the set dimensions, so only a measured side can be too long
    // here.
    if (boxWidth > kMaxTextureSide || boxHeight > kMaxTextureSide) {
        log("Label: text of %d x %d pixels cut to %d", boxWidth, boxHeight, kMaxTextureSide);
        boxWidth = std::min(boxWidth, kMaxTextureSide);
        boxHeight = std::min(boxHeight, kMaxTextureSide);
    }
    setContentSize(Size(float(boxWidth), float(boxHeight)));
    // Text made only of newlines has height but no width: it keeps its content size and gets no
    // texture.
    if (boxWidth <= 0 || boxHeight <= 0) return;

    // Rasterise: coverage, rows top first.
    std::vector<std::uint8_t> coverage(std::size_t(boxWidth) * std::size_t(boxHeight), 0);
    int top = 0;
    // Text of 40 rows in a box of 100 starts at row 30. Text taller than the box makes top
    // negative, and the rows outside are skipped below.
    if (vAlignment_ == TextVAlignment::kCenter) top = (boxHeight - textHeight) / 2;
    else if (vAlignment_ == TextVAlignment::kBottom) top = boxHeight - textHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineWidth = int((widths[i] + 63) >> 6);
        int left = 0;
        if (hAlignment_ == TextHAlignment::kCenter) left = (boxWidth - lineWidth) / 2;
        else if (hAlignment_ == TextHAlignment::kRight) left = boxWidth - lineWidth;
        // Rows count downwards, so the baseline lies the ascender's height below the top of its
        // line.
        const int baseline = top + int(i) * metrics.lineHeight + metrics.ascender;
        long pen = long(left) * 64;
        char32_t previous = 0;
        for (char32_t c : lines[i]) {
            pen += face->kerning(previous, c);
            FontFace::Glyph glyph;
            if (face->renderGlyph(c, glyph)) {
                // The pen keeps its 1/64 fractions between glyphs and is cut to a whole pixel only
                // to place the bitmap.
                const int gx = int(pen >> 6) + glyph.left;
                const int gy = baseline - glyph.top;
                for (int row = 0; row < glyph.rows; ++row) {
                    const int y = gy + row;
                    if (y < 0 || y >= boxHeight) continue;
                    // Rows are pitch bytes apart, which can differ from the glyph's width.
                    const std::uint8_t* src = glyph.coverage + std::ptrdiff_t(row) * glyph.pitch;
                    std::uint8_t* dst = coverage.data() + std::size_t(y) * std::size_t(boxWidth);
                    for (int col = 0; col < glyph.width; ++col) {
                        const int x = gx + col;
                        // Where glyphs overlap the stronger coverage wins; adding them could
                        // overflow the byte.
                        if (x >= 0 && x < boxWidth) dst[x] = std::max(dst[x], src[col]);
                    }
                }
            }
            // Has to follow the copying, because loading the glyph again invalidates
            // glyph.coverage.
            pen += face->advance(c);
            previous = c;
        }
    }
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = coverage[i];
    auto* texture = new Texture2D();
    // On success texture_ holds the texture past the release below, which gives up the reference
    // from new; after a failure nothing is kept.
    if (texture->initWithPremultipliedData(boxWidth, boxHeight, std::move(rgba))) texture_.reset(texture);
    texture->release();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    const Color3B tint = getDisplayedColor();
    QuadDesc quad;
    quad.texture = texture_.get();
    quad.textureRect = Rect(0, 0, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh()));
    quad.size = texture_->getContentSize();
    // The glyphs are white, so the product of text colour and node colour is the colour seen.
    quad.color = Color3B(mul255(textColor_.r, tint.r), mul255(textColor_.g, tint.g), mul255(textColor_.b, tint.b));
    quad.opacity = mul255(textColor_.a, getDisplayedOpacity());
    renderer.drawQuad(quad, nodeToWorld);
}

std::string Label::describe() const { return describeAs("Label") + format(" text=\"%s\"", text_.c_str()); }

}  // namespace bw
