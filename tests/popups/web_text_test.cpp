// Text from web answers: what is UTF-8, and how the rest is cleaned and cut.
#include <gtest/gtest.h>

#include <string>

#include "popups/web_text.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(WebText, CleansEveryMalformedSequenceAndKeepsWellFormedText) {
    struct Case {
        const char* name;
        std::string text;
        std::string clean;
    };
    // The number of replacements matters: a sequence that starts well and breaks off becomes one
    // U+FFFD, as E2 82 at the end does, while bytes that fit no sequence get one each. E0 80 AF
    // gives three, because 80 may not follow E0 and so each byte stands alone.
    const Case cases[] = {
        {"ascii", "Egg Game 2", "Egg Game 2"},
        {"two to four bytes", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xB3", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xB3"},
        {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"stray continuation", "a\x80z", "a" + kFffd + "z"},
        {"latin-1 byte", "Caf\xE9", "Caf" + kFffd},
        {"cut at the end", "ab\xE2\x82", "ab" + kFffd},
        {"missing continuation", "\xC3z", kFffd + "z"},
        {"overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"overlong three bytes", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        {"overlong four bytes", "\xF0\x80\x80\xAF", kFffd + kFffd + kFffd + kFffd},
        {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"no such lead", "\xF8\x88\x80\x80\x80", kFffd + kFffd + kFffd + kFffd + kFffd},
        {"0xff", "\xFF\xFE", kFffd + kFffd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanUtf8(c.text), c.clean) << c.name;
        // isUtf8 must say yes exactly where cleaning changes nothing, which keeps the two
        // functions to one idea of well-formed text.
        EXPECT_EQ(isUtf8(c.text), c.text == c.clean) << c.name;
        EXPECT_TRUE(isUtf8(cleanUtf8(c.text))) << c.name;
    }
}

TEST(WebText, CutsWithoutSplittingACharacter) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\xB3";  // 1 + 2 + 3 + 4 bytes
    // ends[max] is the last character boundary at or below max. The boundaries are 0, 1, 3, 6 and
    // 10, so a limit of 5 cuts back to 3; a limit of 11 lies past the end and leaves the text
    // whole.
    const std::size_t ends[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    for (std::size_t max = 0; max < std::size(ends); ++max) {
        const std::string cut = cutUtf8(text, max);
        EXPECT_EQ(cut, text.substr(0, ends[max])) << max;
        EXPECT_TRUE(isUtf8(cut)) << max;
    }
}

}  // namespace
