// Web text in a box: what fits is kept, the rest is cut, and the label made
// of it is never larger than its box.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "popups/boxed_text.h"
#include "support/game_test.h"

namespace {

constexpr const char* kFont = "Arial_Rounded_MT_Bold.ttf";
constexpr float kSize = 18;

class BoxedTextTest : public GameTest {
protected:
    float lineHeight() {
        // The cases are stated in measured lines rather than pixels, so they follow the font's own
        // metrics.
        auto* one = bw::Label::createWithTTF("Ag", kFont, kSize);
        return one->getContentSize().height;
    }
};

TEST_F(BoxedTextTest, KeepsWhatFitsAndCutsTheRest) {
    const float line = lineHeight();
    ASSERT_GT(line, 0);
    struct Case {
        const char* name;
        std::string text;
        bw::Size box;
        std::string fitted;  // empty: only checked against the box
        // When set, the result must end in "..." and be shorter than the input; the exact text is
        // not compared, as it depends on glyph widths.
        bool cut;
    };
    // A height of 2.5 lines holds two whole ones. Lines dropped for height leave no mark, whereas
    // text too wide for the box ends in one. A box lower than a line, or narrower than the mark
    // itself, gives an empty string.
    const Case cases[] = {
        {"short", "Egg Game", {240, 60}, "Egg Game", false},
        {"empty", "", {240, 60}, "", false},
        {"two lines of two", "Egg\nGame", {240, 2.5f * line}, "Egg\nGame", false},
        {"lines beyond the height", "a\nb\nc\nd\ne", {240, 2.5f * line}, "a\nb", false},
        {"carriage returns", "a\r\nb", {240, 2.5f * line}, "a\nb", false},
        {"lower than a line", "Egg", {240, line - 1}, "", false},
        {"narrower than the mark", std::string(50, 'W'), {4, 60}, "", false},
        {"long", std::string(4000, 'W'), {240, 60}, "", true},
        {"long lines", std::string(300, 'm') + "\n" + std::string(300, 'i') + "\n" + std::string(300, 'W'),
         {240, 60}, "", true},
        {"malformed", std::string(300, '\xff'), {240, 60}, "", true},
        {"no break", std::string(100000, 'x'), {240, 1000}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fitted = fitTextToBox(c.text, kFont, kSize, c.box);
        if (!c.cut) {
            EXPECT_EQ(fitted, c.fitted);
        } else {
            // Without three characters the subtraction below would wrap round and substr() would
            // throw.
            ASSERT_GE(fitted.size(), 3u);
            EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
            EXPECT_LT(fitted.size(), c.text.size());
        }
        bw::Label* label = createBoxedLabel(c.text, kFont, kSize, c.box);
        // Even text that fits nowhere must give a label, holding an empty string, and not null.
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), fitted);
        EXPECT_LE(label->getContentSize().width, c.box.width);
        EXPECT_LE(label->getContentSize().height, c.box.height);
        // The texture's pixels are held to the box as well as the content size, if the label has a
        // texture at all.
        if (const bw::Texture2D* texture = label->getTexture()) {
            EXPECT_LE(texture->getPixelsWide(), c.box.width);
            EXPECT_LE(texture->getPixelsHigh(), c.box.height);
        }
    }
}

TEST_F(BoxedTextTest, ACutLineIsTheLongestThatFitsWithItsMark) {
    const bw::Size box(200, 60);
    const std::string fitted = fitTextToBox(std::string(500, 'e'), kFont, kSize, box);
    // More than three characters means that at least one letter stands before the mark.
    ASSERT_GT(fitted.size(), 3u);
    // Takes the mark off, adds one letter and puts the mark back: "ee..." becomes "eee...". That
    // this is too wide proves the cut came no earlier than it had to.
    const std::string oneMore = fitted.substr(0, fitted.size() - 3) + "e...";
    EXPECT_GT(bw::Label::createWithTTF(oneMore, kFont, kSize)->getContentSize().width, box.width);
}

}  // namespace
