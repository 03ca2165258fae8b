/*
 * Checks how a label turns text into a measured, drawn texture, and how UTF-8 bytes decode to code
 * points. The label tests build labels through createWithTTF and then look at one of three
 * results: the reported content size, the alpha of the label's own texture, or the pixels a
 * Renderer leaves in a RenderTarget. Glyph shapes depend on the font, so widths and ink are
 * compared with bounds or with each other rather than with fixed pixel values. The decoder test
 * needs no engine fixture and compares exact strings.
 */
#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font_face.h"
#include "support/engine_test.h"

namespace {

class LabelTest : public bw::test::EngineTest {};

// Leftmost and rightmost inked column of a row range of the label's texture.
std::pair<int, int> inkColumns(const bw::Texture2D* t, int rowFrom, int rowTo) {
    // These starting values lie outside the texture on opposite sides, so a range without ink
    // returns {width, -1}. Otherwise both ends are inclusive.
    int first = t->getPixelsWide(), last = -1;
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->getPixels()[(std::size_t(y) * t->getPixelsWide() + x) * 4 + 3] > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(LabelTest, MissingFontFallsBackWithOneLogLine) {
    // Capture spans both creations, so a second label asking for the same missing font must not
    // add another line that names it.
    bw::startLogCapture();
    bw::Label* first = bw::Label::createWithTTF("Hello", "fonts/NoSuchFont.ttf", 18);
    bw::Label* second = bw::Label::createWithTTF("Again", "fonts/NoSuchFont.ttf", 18);
    const auto lines = bw::capturedLog();
    // Capture ends before the first ASSERT, which returns from the test on failure and would
    // otherwise leave it running.
    bw::stopLogCapture();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->usesFallbackFont());
    int mentions = 0;
    for (const auto& line : lines)
        if (line.find("NoSuchFont.ttf") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
    EXPECT_GT(first->getContentSize().width, 0);
    EXPECT_NE(first->getTexture(), nullptr);
}

TEST_F(LabelTest, DefaultFontByPathDoesNotFallBack) {
    bw::Label* label = bw::Label::createWithTTF("x", BW_DEFAULT_FONT, 12);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->usesFallbackFont());
}

TEST_F(LabelTest, MeasuredSizeGrowsWithTheText) {
    bw::Label* label = bw::Label::createWithTTF("", BW_DEFAULT_FONT, 20);
    EXPECT_EQ(label->getContentSize().width, 0);
    float previous = 0;
    for (const char* text : {"a", "ab", "abc", "abc def"}) {
        label->setString(text);
        EXPECT_GT(label->getContentSize().width, previous) << text;
        previous = label->getContentSize().width;
    }
    // The label still holds "abc def" here, so this is the height of a single line at size 20, and
    // two lines must measure exactly twice that.
    const float oneLine = label->getContentSize().height;
    label->setString("abc\ndef");
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getContentSize().height, 2 * oneLine);
    bw::Label* bigger = bw::Label::createWithTTF("abc def", BW_DEFAULT_FONT, 40);
    EXPECT_GT(bigger->getContentSize().width, previous);
    EXPECT_GT(bigger->getContentSize().height, oneLine);
}

TEST_F(LabelTest, LinesAlignInsideTheBox) {
    struct Case { bw::TextHAlignment alignment; bool shortAtLeft, shortAtRight; } cases[] = {
        {bw::TextHAlignment::kLeft, true, false},
        {bw::TextHAlignment::kCenter, false, false},
        {bw::TextHAlignment::kRight, false, true},
    };
    for (const Case& c : cases) {
        bw::Label* label = bw::Label::createWithTTF("WWWWWW\nW", BW_DEFAULT_FONT, 20, bw::Size(), c.alignment);
        const bw::Texture2D* t = label->getTexture();
        ASSERT_NE(t, nullptr);
        // Rows run from the top down, so the lower half of the texture holds only the second line,
        // the single W.
        const int half = t->getPixelsHigh() / 2;
        auto [first, last] = inkColumns(t, half, t->getPixelsHigh());
        const int width = t->getPixelsWide();
        // One W is about a sixth of the six-W line. It ends near 1/6 of the width when left
        // aligned, spans roughly 5/12 to 7/12 when centred and starts near 5/6 when right aligned,
        // so the quarter marks tell the three apart.
        EXPECT_EQ(first < width / 4, c.shortAtLeft) << int(c.alignment);
        EXPECT_EQ(last > width * 3 / 4, c.shortAtRight) << int(c.alignment);
    }
}

TEST_F(LabelTest, DrawsInTheTextColourAtItsPosition) {
    bw::Label* label = bw::Label::createWithTTF("IIII", BW_DEFAULT_FONT, 32);
    label->setTextColor(bw::Color4B(255, 0, 0, 255));
    label->setAnchorPoint(bw::Vec2(0, 0));
    label->setPosition(10, 10);
    bw::RenderTarget target;
    target.resize(128, 64);
    bw::Renderer renderer;
    renderer.render(label, target);
    int red = 0, other = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const bw::Color4B p = target.pixelAt(x, y);
            if (p.a == 0) continue;
            if (x < 10 || y < 10) ++other;
            if (p.g != 0 || p.b != 0) ++other;
            // Partly covered edge pixels have lower alpha and are not counted as red, yet they
            // must still pass the colour and position checks above.
            if (p.r == 255 && p.a == 255) ++red;
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, NonsenseSizesAreTamed) {
    const float nan = std::nanf("");
    // Comparisons with NaN are false, so a NaN that reached the font size or content size would
    // fail the checks below too.
    for (float size : {0.0f, -3.0f, nan, 1e9f}) {
        bw::Label* label = bw::Label::createWithTTF("size", BW_DEFAULT_FONT, size, bw::Size(nan, 1e30f));
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getFontSize(), 0);
        EXPECT_LE(label->getContentSize().width, 4096);
        EXPECT_LE(label->getContentSize().height, 4096);
    }
}

TEST(Utf8Test, MalformedSequencesBecomeReplacementCharacters) {
    // The number of U+FFFD matters as well as their place. E2 82 is a valid but cut-off start and
    // becomes one, with the following z kept. C0 can never start a sequence, and ED cannot be
    // followed by A0, so in those cases each byte gets its own.
    struct Case { std::string bytes; std::u32string expected; } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x8D\xB3", U"\U0001F373"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xC3", U"\uFFFD"},
        {"\xE2\x82z", U"\uFFFDz"},
        {"\xC0\x80", U"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(bw::decodeUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
