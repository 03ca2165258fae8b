/*
 * Checks the arithmetic between a window and the picture inside it, with plain numbers and no real
 * window. The picture is scaled by the smaller of the two side ratios and centred, window points
 * are mapped back through that rectangle, and the first window size is held within a limit. The
 * tables print the failing input with each mismatch.
 */
#include "host/viewport.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewportTest, ThePictureFitsTheWindowKeepingItsAspect) {
    const struct {
        int windowW, windowH, pictureW, pictureH;
        Viewport expected;
    } cases[] = {
        {768, 1024, 768, 1024, {0, 0, 768, 1024}},      // exact
        {384, 512, 768, 1024, {0, 0, 384, 512}},        // half
        {1000, 1024, 768, 1024, {116, 0, 768, 1024}},   // bars left and right
        {768, 2000, 768, 1024, {0, 488, 768, 1024}},    // bars above and below
        {1280, 720, 1024, 768, {160, 0, 960, 720}},     // landscape picture
        {720, 1280, 720, 1280, {0, 0, 720, 1280}},
        {0, 100, 768, 1024, {0, 0, 0, 0}},              // minimised
    };
    for (const auto& c : cases) {
        // For a 1280 x 720 window and a 1024 x 768 picture the ratios are 1.25 and 0.9375; the
        // smaller gives 960 x 720, leaving (1280 - 960) / 2 = 160 on each side.
        const Viewport v = fitKeepingAspect(c.windowW, c.windowH, c.pictureW, c.pictureH);
        EXPECT_EQ(v.x, c.expected.x) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(v.y, c.expected.y) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(v.width, c.expected.width) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(v.height, c.expected.height) << c.windowW << "x" << c.windowH;
    }
}

TEST(ViewportTest, WindowPointsBecomeViewPointsOfTheVisibleSize) {
    // A 768 x 1024 picture shown at half size with 100-unit bars left and right.
    const Viewport v{100, 0, 384, 512};
    const bw::Size visible(768, 1024);
    const struct {
        float x, y;
        bool inside;
        bw::Vec2 view;
    } cases[] = {
        {100, 0, true, {0, 0}},
        {292, 256, true, {384, 512}},
        {483, 511, true, {766, 1022}},
        {50, 256, false, {0, 512}},     // on the left bar: clamped to the edge
        {600, -10, false, {768, 0}},
        {484, 512, false, {768, 1024}},
    };
    for (const auto& c : cases) {
        bw::Vec2 view;
        // At half size x = 292 becomes (292 - 100) * 768 / 384 = 384. The right and bottom edges
        // are outside: 483, 511 is the last point within, and 484, 512 is not. The view point is
        // filled in for outside points too.
        EXPECT_EQ(windowToView(v, visible, c.x, c.y, view), c.inside) << c.x << "," << c.y;
        EXPECT_NEAR(view.x, c.view.x, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(view.y, c.view.y, 1e-3) << c.x << "," << c.y;
    }
}

TEST(ViewportTest, TheFirstWindowShowsThePictureWholeOnTheScreen) {
    // The height is the tighter limit: 972 / 1024 * 768 = 729.
    const Viewport big = initialWindowSize(768, 1024, 1728, 972);  // a 1080p desktop's 90 %
    EXPECT_EQ(big.height, 972);
    EXPECT_EQ(big.width, 729);
    const Viewport roomy = initialWindowSize(768, 1024, 3000, 3000);  // never larger than the picture
    EXPECT_EQ(roomy.width, 768);
    EXPECT_EQ(roomy.height, 1024);
}

}  // namespace
