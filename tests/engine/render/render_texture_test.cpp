/*
 * Exercises drawing nodes into an offscreen picture, showing that picture in a scene and saving it
 * to a file. Drawing happens between begin or beginWithClear and end. The result is then read from
 * the target, whose rows count upwards, or from an image, whose rows count downwards from the top.
 * A save takes the picture at the call but writes the file and runs its callback later, when a
 * frame is ticked or renderNow is called. Files go to a temporary directory made for each test.
 */
#include "engine/render/render_texture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/frame.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "support/engine_test.h"

namespace {

using bw::Color4B;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

// A single texel scaled up to side pixels, centred on (x, y): square(c, 5, 25, 10) covers x 0 to
// 10 and y 20 to 30. The colour goes in as premultiplied, so a translucent one must already be
// scaled by its alpha.
bw::Sprite* square(Color4B c, float x, float y, float side) {
    auto* texture = new bw::Texture2D();
    texture->initWithPremultipliedData(1, 1, {c.r, c.g, c.b, c.a});
    texture->autorelease();
    bw::Sprite* sprite = bw::Sprite::createWithTexture(texture);
    sprite->setScale(side);
    sprite->setPosition(x, y);
    return sprite;
}

// Straight RGBA of an image at column x of row y (row 0 at the top).
Color4B imagePixel(const bw::Image& image, int x, int y) {
    // Expects four bytes per pixel, also for pictures read back from a JPEG.
    const std::uint8_t* p = image.getData().data() + (std::size_t(y) * image.getWidth() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void expectNear(Color4B actual, Color4B expected, int tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

class RenderTextureTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/bw_render_texture_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // Tests build paths as dir_ + name, which needs the closing slash.
        dir_ = std::string(pattern) + "/";
        bw::FileUtils::getInstance()->setWritablePath(dir_);
        // Searching the directory that saves go to lets isFileExist find a saved picture by its
        // bare name.
        bw::FileUtils::getInstance()->setSearchPaths({dir_});
    }
    void TearDown() override {
        // The engine is shut down first, while its writable directory still exists.
        EngineTest::TearDown();
        (void)std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string dir_;
};

TEST_F(RenderTextureTest, NodesOutsideAnySceneDrawUprightIntoTheImage) {
    bw::RenderTexture* rt = bw::RenderTexture::create(40, 30);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(kBlue);
    rt->drawNode(square(kRed, 5, 25, 10));  // top-left corner in engine space
    rt->end();
    bw::RefPtr<bw::Image> image(rt->newImage());
    // newImage hands over a reference of its own; dropping it leaves the RefPtr as the holder.
    image->release();
    ASSERT_EQ(image->getWidth(), 40);
    ASSERT_EQ(image->getHeight(), 30);
    // The square covers y 20 to 30 of 30, which is image rows 0 to 9. Finding red in row 2 shows
    // that the picture is not upside down.
    EXPECT_EQ(imagePixel(*image, 2, 2), kRed);
    EXPECT_EQ(imagePixel(*image, 2, 27), kBlue);
    EXPECT_EQ(imagePixel(*image, 37, 2), kBlue);
}

TEST_F(RenderTextureTest, BeginKeepsThePictureAndBeginWithClearReplacesIt) {
    bw::RenderTexture* rt = bw::RenderTexture::create(20, 20);
    rt->beginWithClear(kGreen);
    rt->end();
    rt->begin();
    rt->drawNode(square(kRed, 5, 5, 10));
    rt->end();
    // Red lies over the green of the earlier pass, which begin left in place.
    EXPECT_EQ(rt->getTarget().pixelAt(2, 2), kRed);
    EXPECT_EQ(rt->getTarget().pixelAt(15, 15), kGreen);
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    EXPECT_EQ(rt->getTarget().pixelAt(2, 2), kClear);
}

TEST_F(RenderTextureTest, ErasingStampClearsWhereItIsOpaque) {
    bw::RenderTexture* rt = bw::RenderTexture::create(20, 20);
    rt->beginWithClear(kRed);
    rt->end();
    bw::Sprite* stamp = square(kBlue, 5, 5, 6);
    // The source factor is zero, so the stamp's blue never arrives and only its alpha counts: full
    // alpha multiplies the target by 0.
    stamp->setBlendFunc({bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha});
    rt->begin();
    rt->drawNode(stamp);
    rt->end();
    EXPECT_EQ(rt->getTarget().pixelAt(5, 5), kClear);
    EXPECT_EQ(rt->getTarget().pixelAt(15, 15), kRed);
}

TEST_F(RenderTextureTest, DrawnAsASpriteCentredOnItsPosition) {
    bw::Scene* scene = runEmptyScene();
    bw::RenderTexture* rt = bw::RenderTexture::create(20, 10);
    rt->beginWithClear(kGreen);
    rt->drawNode(square(kRed, 2, 2, 4));
    rt->end();
    // A picture of 20 x 10 centred on (50, 50) covers x 40 to 60 and y 45 to 55, so frame pixel
    // (41, 46) shows picture pixel (1, 1).
    rt->setPosition(50, 50);
    scene->addChild(rt);
    bw::RenderTarget frame;
    bw::renderFrame(frame);
    EXPECT_EQ(frame.width, 768);
    EXPECT_EQ(frame.pixelAt(41, 46), kRed);    // (40, 45) is the picture's bottom-left
    EXPECT_EQ(frame.pixelAt(55, 52), kGreen);
    EXPECT_EQ(frame.pixelAt(61, 50), Color4B(0, 0, 0, 255));
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
}

TEST_F(RenderTextureTest, PictureDrawnIntoItselfIsSkipped) {
    bw::Scene* scene = runEmptyScene();
    bw::RenderTexture* rt = bw::RenderTexture::create(768, 1024);
    rt->beginWithClear(kGreen);
    rt->end();
    rt->setPosition(384, 512);
    scene->addChild(rt);
    scene->addChild(square(kRed, 100, 100, 10));
    rt->beginWithClear(kClear);
    // The scene holds rt itself, so this visits rt while it is the target. It must be passed over,
    // yet its sibling, the red square, still has to be drawn.
    rt->drawNode(scene);
    rt->end();
    EXPECT_EQ(rt->getTarget().pixelAt(100, 100), kRed);
    EXPECT_EQ(rt->getTarget().pixelAt(300, 300), kClear);
}

TEST_F(RenderTextureTest, SavesPngAndJpegAfterTheFrameAndReadsBack) {
    // JPEG is lossy and has no alpha, hence the tolerance and the opaque background. The PNG must
    // bring back its half transparent blue exactly, although the target stores it premultiplied.
    struct Case { const char* name; int tolerance; bool isRGBA; Color4B background; } cases[] = {
        {"shot.png", 0, true, Color4B(0, 0, 255, 128)},
        {"RenderedImage.jpg", 12, false, kBlue},
        {"Photo.JPEG", 12, false, kBlue},
    };
    for (const Case& c : cases) {
        bw::RenderTexture* rt = bw::RenderTexture::create(64, 48);
        rt->beginWithClear(c.background);
        rt->drawNode(square(kRed, 8, 40, 16));  // top-left
        rt->end();
        std::string savedPath;
        int calls = 0;
        // The callback writes to this round's locals by reference, so the frame that runs it has
        // to be ticked before the round ends.
        ASSERT_TRUE(rt->saveToFile(c.name, c.isRGBA, [&](bw::RenderTexture* self, const std::string& path, bool ok) {
            EXPECT_EQ(self, rt);
            EXPECT_TRUE(ok);
            savedPath = path;
            ++calls;
        }));
        // The picture is taken at the call; drawing afterwards does not change the file.
        rt->beginWithClear(kGreen);
        rt->end();
        EXPECT_FALSE(bw::FileUtils::getInstance()->isFileExist(c.name)) << "written before the frame ended";
        bw::test::tickFrames(1);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(savedPath, dir_ + c.name);
        bw::RefPtr<bw::Image> image(new bw::Image());
        image->release();
        ASSERT_TRUE(image->initWithImageFile(savedPath)) << c.name;
        ASSERT_EQ(image->getWidth(), 64);
        ASSERT_EQ(image->getHeight(), 48);
        // The square fills image rows and columns 0 to 15. Both samples lie well away from its
        // edges, where JPEG would mix the colours.
        expectNear(imagePixel(*image, 8, 8), kRed, c.tolerance, c.name);
        expectNear(imagePixel(*image, 50, 40), c.background, c.tolerance, c.name);
        // A second frame must not repeat the save.
        bw::test::tickFrames(1);
        EXPECT_EQ(calls, 1) << "saved once";
    }
}

TEST_F(RenderTextureTest, RenderNowCompletesAWaitingSave) {
    bw::RenderTexture* rt = bw::RenderTexture::create(8, 8);
    bool done = false;
    // done takes over ok, so it turns true only if the callback ran and reported success.
    ASSERT_TRUE(rt->saveToFile("now.png", true, [&](bw::RenderTexture*, const std::string&, bool ok) { done = ok; }));
    bw::renderNow();
    EXPECT_TRUE(done);
    EXPECT_TRUE(bw::FileUtils::getInstance()->isFileExist("now.png"));
}

TEST_F(RenderTextureTest, RefusedNamesQueueNothing) {
    bw::RenderTexture* rt = bw::RenderTexture::create(8, 8);
    int calls = 0;
    // Absolute paths, steps to a parent directory, and missing or unsupported extensions are
    // refused at the call itself. The callback then stays silent even after a frame.
    for (const char* name : {"", "/tmp/abs.png", "../up.png", "a/../b.png", "picture.bmp", "noextension"}) {
        EXPECT_FALSE(rt->saveToFile(name, true, [&](bw::RenderTexture*, const std::string&, bool) { ++calls; })) << name;
    }
    bw::test::tickFrames(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(RenderTextureTest, RefusesNonsenseSizes) {
    // A zero, negative or far too large side gives null, so callers must check the result before
    // using it.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 10}, {10, -1}, {100000, 10}})
        EXPECT_EQ(bw::RenderTexture::create(w, h), nullptr) << w << "x" << h;
}

}  // namespace
