#include "engine/render/placeholder_art.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/texture.h"
#include "support/engine_test.h"

namespace {

class PlaceholderArtTest : public bw::test::EngineTest {};

bw::Color3B pixel(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // Rows lie one after another with four bytes per pixel, so x=1, y=2 at width 10 starts at byte
    // (2*10+1)*4 = 84. There is no bounds check; callers must stay inside the picture. Alpha is
    // dropped.
    const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return bw::Color3B(p[0], p[1], p[2]);
}

TEST_F(PlaceholderArtTest, EachNameHasItsOwnSteadyColour) {
    const char* names[] = {"BE1_pan.png", "BE1_stove.png", "loading_bg.png", "loading_title.png", "BT_Home.png",
                           "BT_Menu.png"};
    std::set<std::tuple<int, int, int>> colours;
    for (const char* name : names) {
        const bw::Color3B c = bw::placeholderFillColor(name);
        colours.insert({c.r, c.g, c.b});
        EXPECT_EQ(bw::placeholderFillColor(name), c);
        // A directory does not change it: the key's file name decides.
        EXPECT_EQ(bw::placeholderFillColor(std::string("images/") + name), c);
        const bw::Color3B o = bw::placeholderOutlineColor(name);
        EXPECT_LT(o.r + o.g + o.b, c.r + c.g + c.b) << name;  // the outline is darker
    }
    // The set drops duplicates, so a full count means that no two of these names share a fill
    // colour.
    EXPECT_EQ(colours.size(), std::size(names));
}

TEST_F(PlaceholderArtTest, AFilledOutlinedBoxWithTheNameWrittenInTheMiddle) {
    const std::string name = "BE1_pan.png";
    const int w = 420, h = 260;
    const auto pixels = bw::paintPlaceholder(name, w, h);
    ASSERT_EQ(pixels.size(), std::size_t(w) * h * 4);
    const int border = bw::placeholderOutlineWidth(w, h);
    ASSERT_GE(border, 2);
    const bw::Color3B fill = bw::placeholderFillColor(name), outline = bw::placeholderOutlineColor(name);
    // With a border of b pixels the outline ends at column b-1 on the left and begins again at row
    // h-b. These points test both corners and those last and first outline pixels.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {border - 1, h / 2}, {w / 2, h - border}})
        EXPECT_EQ(pixel(pixels, w, x, y), outline) << x << "," << y;
    for (auto [x, y] : {std::pair{border, border}, {w - border - 1, h - border - 1}, {w / 2, border + 1}})
        EXPECT_EQ(pixel(pixels, w, x, y), fill) << x << "," << y;
    for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255);  // opaque

    // Ink: the text sits in the middle band and spans much of the width.
    int inkLeft = w, inkRight = -1, inkTop = h, inkBottom = -1;
    // The border is left out of the scan because its pixels differ from the fill too and would
    // count as ink.
    for (int y = 0; y < h; ++y)
        for (int x = border; x < w - border; ++x)
            if (y >= border && y < h - border && !(pixel(pixels, w, x, y) == fill)) {
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
            }
    // inkRight keeps its starting value of -1 when no pixel differs from the fill.
    ASSERT_GE(inkRight, 0) << "no text";
    EXPECT_GT(inkRight - inkLeft, w / 2);
    EXPECT_LT(std::abs((inkLeft + inkRight) / 2 - w / 2), 6);
    EXPECT_LT(std::abs((inkTop + inkBottom) / 2 - h / 2), 12);
}

TEST_F(PlaceholderArtTest, TallNarrowBoxesSplitTheNameAndTinyOnesLeaveItOut) {
    // Too narrow for one line: two lines, the first ending at a separator.
    const int w = 120, h = 200;
    const auto tall = bw::paintPlaceholder("loading_rays_long_name.png", w, h);
    const bw::Color3B fill = bw::placeholderFillColor("loading_rays_long_name.png");
    int inkRows = 0;
    for (int y = 0; y < h; ++y) {
        bool ink = false;
        // A row counts once, however many of its pixels differ from the fill.
        for (int x = 8; x < w - 8; ++x) ink = ink || !(pixel(tall, w, x, y) == fill);
        inkRows += ink ? 1 : 0;
    }
    EXPECT_GT(inkRows, 10);

    const auto tiny = bw::paintPlaceholder("a_rather_long_file_name.png", 10, 10);
    const bw::Color3B tinyFill = bw::placeholderFillColor("a_rather_long_file_name.png");
    // Each inner pixel must be plain fill, so one stray piece of a letter fails the test.
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x) EXPECT_EQ(pixel(tiny, 10, x, y), tinyFill);
}

TEST_F(PlaceholderArtTest, TheTextureCachesPlaceholdersCarryTheArt) {
    bw::Texture2D* texture = bw::TextureCache::getInstance()->addImage("no_such_image_here.png");
    ASSERT_TRUE(texture->isPlaceholder());
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // Repainting at the texture's own size keeps this test independent of the size the cache
    // picks.
    EXPECT_EQ(texture->getPixels(), bw::paintPlaceholder("no_such_image_here.png", w, h));
}

}  // namespace
