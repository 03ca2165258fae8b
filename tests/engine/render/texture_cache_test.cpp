/*
 * Runs the texture cache against a temporary asset directory and reads back pixels, sizes, keys
 * and log lines. Image files are written into the directory, loaded through the shared cache, then
 * changed or dropped to see which texture object comes back. Textures are compared by pointer, so
 * a test that needs an old one to differ from a new one keeps it in a RefPtr. The captured log
 * shows how often a missing image or a damaged manifest was reported. A separate group at the end
 * checks the texture's own size rules without the cache.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/reset.h"
#include "engine/asset_dir.h"
#include "support/engine_test.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"

namespace {

class TextureCacheTest : public bw::test::EngineTest {
protected:
    // The engine starts before the asset directory and the log capture, and TearDown undoes the
    // three steps in reverse. Log lines from the engine's own start are therefore outside the
    // capture.
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = std::make_unique<bw_test::AssetDir>();
        bw::startLogCapture();
    }
    void TearDown() override {
        bw::stopLogCapture();
        assets_.reset();
        EngineTest::TearDown();
    }
    // Counts lines, not occurrences: a line that holds the name twice adds one.
    static std::size_t logLinesNaming(const std::string& name) {
        std::size_t n = 0;
        for (const auto& line : bw::capturedLog())
            if (line.find(name) != std::string::npos) ++n;
        return n;
    }
    static bw::TextureCache* cache() { return bw::TextureCache::getInstance(); }
    std::unique_ptr<bw_test::AssetDir> assets_;
};

TEST_F(TextureCacheTest, DecodesImagesIntoPremultipliedTexturesKeyedByName) {
    // Straight alpha goes in and premultiplied pixels come out: at alpha 128, red 255 * 128 / 255
    // = 128 and green 100 * 128 / 255 = 50.2, stored as 50.
    assets_->writePng("half.png", 3, 2, {255, 100, 0, 128});
    bw::Texture2D* texture = cache()->addImage("half.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getKey(), "half.png");
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    const auto& p = texture->getPixels();
    ASSERT_EQ(p.size(), 3u * 2u * 4u);
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 128);
    // A second request is a cache hit, so it gives the same object and the count stays at 1.
    EXPECT_EQ(cache()->addImage("half.png"), texture);
    EXPECT_EQ(cache()->getTextureForKey("half.png"), texture);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(logLinesNaming("half.png"), 0u);
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesGetPlaceholdersSizedByTheManifest) {
    assets_->write("broken.png", "not a png at all");
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"scene_bg3.png", 768, 1024},   // listed in the manifest
        {"BT_Home.png", 120, 120},      // listed
        {"not_listed.png", 64, 64},     // neither there nor listed
        {"broken.png", 64, 64},         // there but undecodable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bw::Texture2D* texture = cache()->addImage(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->getKey(), c.file);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_EQ(texture->getPixels().size(), std::size_t(c.width) * std::size_t(c.height) * 4);
        // Asking again, even after the cache dropped it, logs nothing more.
        cache()->addImage(c.file);
        // This drops the cache's reference, so texture must not be used from here on. The record
        // of what was already logged has to outlive the cached entry for the count below to stay
        // at 1.
        cache()->removeAllTextures();
        cache()->addImage(c.file);
        // The quotes tie the match to the full file name as the log prints it. Three requests were
        // made by now, and one line is allowed.
        EXPECT_EQ(logLinesNaming(std::string("\"") + c.file + "\""), 1u);
    }
}

// A damaged manifest is logged once and every placeholder takes the default
// size; one nested deep enough to overflow a recursive parser is read
// without recursion.
TEST_F(TextureCacheTest, ADamagedManifestLeavesPlaceholdersAtTheDefaultSize) {
    // A sound entry whose size is not the default. A result of 64 x 64 then shows that nothing was
    // taken from the damaged manifest, not even an entry that stands before the damage.
    const std::string entry = R"({"file": "scene_bg3.png", "width": 768, "height": 1024})";
    const struct {
        const char* name;
        std::string manifest;
    } cases[] = {
        {"nested 200000 deep", std::string(200000, '[') + std::string(200000, ']')},
        {"nested 200000 deep inside the list",
         R"({"images": [)" + entry + ", " + std::string(200000, '[') + std::string(200000, ']') + "]}"},
        {"nested past the depth bound", R"({"images": [)" + entry + R"(, {"more": [[[[[[[[1]]]]]]]]}]})"},
        {"truncated", R"({"images": [)" + entry},
        {"no images list", R"({"pictures": [)" + entry + "]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manifest's content and the fact that it was reported must not carry over between
        // cases, so each case starts with a reset engine and a fresh directory.
        bw::resetEngineForTests();
        assets_ = std::make_unique<bw_test::AssetDir>();
        assets_->write("manifest.json", c.manifest);
        // Restarting the capture makes the count below cover this case alone.
        bw::stopLogCapture();
        bw::startLogCapture();
        bw::Texture2D* texture = cache()->addImage("scene_bg3.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), 64);
        EXPECT_EQ(texture->getPixelsHigh(), 64);
        // A second placeholder needs the manifest too, and must not report it again.
        cache()->addImage("BT_Home.png");
        EXPECT_EQ(logLinesNaming("manifest.json is malformed"), 1u);
    }
}

// A file written again (a cached poster) or written after a placeholder
// stood in for it is loaded anew; holders of the old texture keep theirs.
TEST_F(TextureCacheTest, FilesThatChangeAreLoadedAgain) {
    // Holding the texture keeps its memory in use, so a later texture cannot appear at the same
    // address and make the pointer comparisons below meaningless.
    bw::RefPtr<bw::Texture2D> placeholder(cache()->addImage("webPoster1.png"));
    ASSERT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->getPixelsWide(), 700);  // the manifest's size

    assets_->writePng("webPoster1.png", 4, 2, {0, 0, 0, 255});
    bw::RefPtr<bw::Texture2D> first(cache()->addImage("webPoster1.png"));
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->getPixelsWide(), 4);
    EXPECT_EQ(cache()->addImage("webPoster1.png"), first.get());  // unchanged: the same texture

    assets_->writePng("webPoster1.png", 6, 3, {0, 0, 0, 255});
    bw::Texture2D* second = cache()->addImage("webPoster1.png");
    EXPECT_NE(second, first.get());
    EXPECT_EQ(second->getPixelsWide(), 6);
    EXPECT_EQ(first->getPixelsWide(), 4);
    // The new texture took over the key; the versions before it live on only through the RefPtrs
    // here.
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    assets_->writePng("held.png", 2, 2, {1, 2, 3, 255});
    assets_->writePng("loose.png", 2, 2, {1, 2, 3, 255});
    bw::RefPtr<bw::Texture2D> held(cache()->addImage("held.png"));
    cache()->addImage("loose.png");
    // A placeholder is cached like a decoded image, so it makes the count 3 and is dropped as
    // unused below.
    cache()->addImage("missing.png");
    ASSERT_EQ(cache()->getTextureCount(), 3u);

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("held.png"), held.get());
    EXPECT_EQ(cache()->getTextureForKey("loose.png"), nullptr);

    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(held->getReferenceCount(), 1u);  // still alive for its holder
    // The holder's texture is still alive, but the cache has forgotten it and builds another.
    bw::Texture2D* again = cache()->addImage("held.png");
    EXPECT_NE(again, held.get());
}

TEST_F(TextureCacheTest, AddsImagesUnderAKeyAndRemovesByKeyOrObject) {
    bw::RefPtr<bw::Image> image(new bw::Image());
    image->release();  // the RefPtr holds the only count
    // Two pixels of four bytes each, the 8 bytes that 2 x 1 needs.
    ASSERT_TRUE(image->initWithRawData(2, 1, {255, 255, 255, 255, 0, 0, 0, 0}));
    bw::Texture2D* texture = cache()->addImage(image.get(), "webIcon0");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getKey(), "webIcon0");
    EXPECT_EQ(cache()->addImage(image.get(), "webIcon0"), texture);
    EXPECT_EQ(cache()->addImage(nullptr, "other"), nullptr);
    cache()->removeTextureForKey("webIcon0");
    EXPECT_EQ(cache()->getTextureForKey("webIcon0"), nullptr);

    bw::Texture2D* other = cache()->addImage(image.get(), "webIcon1");
    cache()->removeTexture(other);
    // Zero here also shows that the null image left no entry under its key.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST(Texture2DTest, RefusesPixelsThatDoNotMatchTheSize) {
    bw::RefPtr<bw::Texture2D> texture(new bw::Texture2D());
    texture->release();
    // 2 x 2 pixels need 16 bytes, so 15 is one short.
    EXPECT_FALSE(texture->initWithData(2, 2, std::vector<std::uint8_t>(15)));
    // No bytes would match a width of 0, so it is the empty size itself that is refused. Likewise
    // the 4 bytes below would fit 1 x 1, but the width is negative.
    EXPECT_FALSE(texture->initWithData(0, 2, {}));
    EXPECT_FALSE(texture->initWithPremultipliedData(-1, 1, std::vector<std::uint8_t>(4)));
    // The refused calls leave the object fit for a valid one. Alpha 0 multiplies every colour to
    // 0.
    EXPECT_TRUE(texture->initWithData(1, 1, {10, 20, 30, 0}));
    EXPECT_EQ(texture->getPixels(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

}  // namespace
