/*
 * Checks what sprites report about themselves, with no drawing: the size, texture rectangle,
 * anchor and place in the tree left by creation, re-initialisation and texture swaps. The fixture
 * writes one 40 x 30 and one 200 x 50 image, so a size read back tells which image it came from.
 * Tests name those images to Sprite::create or to the texture cache and compare pointers to see
 * that both lead to one shared texture. Log capture spans each test, because a missing image is
 * judged by the lines it logs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "engine/scene/sprite.h"

namespace {

class SpriteTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = std::make_unique<bw_test::AssetDir>();
        assets_->writePng("small.png", 40, 30, {255, 255, 255, 255});
        assets_->writePng("wide.png", 200, 50, {255, 255, 255, 255});
        bw::startLogCapture();
    }
    // Undoes SetUp in reverse order, so the images are released while the engine is still up.
    void TearDown() override {
        bw::stopLogCapture();
        assets_.reset();
        EngineTest::TearDown();
    }
    // Held by pointer so that it can be made after the base SetUp and released before the base
    // TearDown, instead of living as long as the fixture object.
    std::unique_ptr<bw_test::AssetDir> assets_;
};

TEST_F(SpriteTest, TakesTheImageSizeAndCentresItsAnchor) {
    bw::Sprite* sprite = bw::Sprite::create("small.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), bw::Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), bw::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(sprite->getTextureRect() == bw::Rect(0, 0, 40, 30));
    EXPECT_EQ(sprite->getTexture(), bw::TextureCache::getInstance()->getTextureForKey("small.png"));
    // The position places the anchor, so the box starts half a size before it: 100 - 20 = 80
    // across and 100 - 15 = 85 up.
    sprite->setPosition(100, 100);
    EXPECT_TRUE(sprite->getBoundingBox() == bw::Rect(80, 85, 40, 30));
}

TEST_F(SpriteTest, MissingFileGivesAPlaceholderSpriteAndOneLogLine) {
    bw::Sprite* first = bw::Sprite::create("BT_Level_Next.png");
    bw::Sprite* second = bw::Sprite::create("BT_Level_Next.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_TRUE(first->getTexture()->isPlaceholder());
    EXPECT_EQ(first->getTexture()->getKey(), "BT_Level_Next.png");
    EXPECT_EQ(first->getContentSize(), bw::Size(150, 150));  // from the manifest
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // Each captured line that holds the name adds 1. Two creates must still give one line, as the
    // second finds the placeholder already cached.
    std::size_t lines = 0;
    for (const auto& line : bw::capturedLog()) lines += line.find("BT_Level_Next.png") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(SpriteTest, ReinitialisingInPlaceKeepsItsPlaceInTheTree) {
    bw::RefPtr<bw::Node> parent(bw::Node::create());
    bw::Sprite* before = bw::Sprite::create("before_sibling_placeholder.png");
    bw::Sprite* sprite = bw::Sprite::create("small.png");
    bw::Sprite* after = bw::Sprite::create("after_sibling_placeholder.png");
    // With equal z-orders only the order of adding tells the siblings apart, so index 1 below
    // shows that the sprite was not taken out and appended again.
    parent->addChild(before, 3);
    parent->addChild(sprite, 3);
    parent->addChild(after, 3);
    bw::Node* child = bw::Node::create();
    sprite->addChild(child, 7);
    // Unusual values throughout, so that a reset of any of them by initWithFile fails its check.
    // Opacity 254 is one step from opaque.
    sprite->setPosition(11, 22);
    sprite->setScale(0.5f, 2);
    sprite->setRotation(30);
    sprite->setOpacity(254);
    sprite->setTag(42);

    ASSERT_TRUE(sprite->initWithFile("wide.png"));

    EXPECT_EQ(sprite->getParent(), parent.get());
    EXPECT_EQ(parent->getChildren()[1], sprite);  // same place among equal z-orders
    EXPECT_EQ(sprite->getLocalZOrder(), 3);
    EXPECT_EQ(sprite->getPosition(), bw::Vec2(11, 22));
    EXPECT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_EQ(sprite->getScaleY(), 2.f);
    EXPECT_EQ(sprite->getRotation(), 30.f);
    EXPECT_EQ(sprite->getOpacity(), 254);
    EXPECT_EQ(sprite->getTag(), 42);
    ASSERT_EQ(sprite->getChildrenCount(), 1u);
    EXPECT_EQ(sprite->getChildren()[0], child);
    EXPECT_EQ(sprite->getContentSize(), bw::Size(200, 50));
    EXPECT_TRUE(sprite->getTextureRect() == bw::Rect(0, 0, 200, 50));
    EXPECT_EQ(sprite->getFileName(), "wide.png");
}

// How the rectangle and content size follow each kind of texture swap.
TEST_F(SpriteTest, TextureSwapsKeepOrResetTheRectangleAsAsked) {
    // The case that swaps by file name must end with this same pointer, which shows that it goes
    // through the cache.
    bw::Texture2D* wide = bw::TextureCache::getInstance()->addImage("wide.png");
    struct Case {
        const char* what;
        void (*swap)(bw::Sprite*, bw::Texture2D*);
        bw::Size expected;
    } cases[] = {
        {"by file name", [](bw::Sprite* s, bw::Texture2D*) { s->setTexture("wide.png"); }, {200, 50}},
        {"texture, keep rect", [](bw::Sprite* s, bw::Texture2D* t) { s->setTexture(t, true); }, {40, 30}},
        {"texture, new rect", [](bw::Sprite* s, bw::Texture2D* t) { s->setTexture(t, false); }, {200, 50}},
        {"texture, default keeps", [](bw::Sprite* s, bw::Texture2D* t) { s->setTexture(t); }, {40, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bw::Sprite* sprite = bw::Sprite::create("small.png");
        c.swap(sprite, wide);
        EXPECT_EQ(sprite->getTexture(), wide);
        EXPECT_EQ(sprite->getContentSize(), c.expected);
        EXPECT_EQ(sprite->getTextureRect().size, c.expected);
    }
    // A sprite without a texture takes the whole new one.
    bw::Sprite* empty = bw::Sprite::create();
    // The same default call kept 40 x 30 above; with no earlier rectangle to keep, it takes 200 x
    // 50.
    empty->setTexture(wide);
    EXPECT_EQ(empty->getContentSize(), bw::Size(200, 50));
}

// The whole texture over the size the sprite has: on screen nothing moves
// or grows, whatever size the new texture has.
TEST_F(SpriteTest, StretchedTextureShowsTheWholeTextureAtTheSpritesSize) {
    bw::Texture2D* wide = bw::TextureCache::getInstance()->addImage("wide.png");
    bw::Sprite* sprite = bw::Sprite::create("small.png");
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    sprite->setTextureRect(bw::Rect(5, 5, 20, 10));  // a part of the old image
    // The part is 20 x 10, doubled by the scale to 40 x 20 around (100, 100), so the box is (80,
    // 90, 40, 20) and must stay so.
    const bw::Rect box = sprite->getBoundingBox();
    sprite->setTextureStretched(wide);
    EXPECT_EQ(sprite->getTexture(), wide);
    // The rectangle and the content size part ways here: the first covers all 200 x 50 texels, the
    // second stays 20 x 10.
    EXPECT_TRUE(sprite->getTextureRect() == bw::Rect(0, 0, 200, 50));
    EXPECT_EQ(sprite->getContentSize(), bw::Size(20, 10));
    EXPECT_TRUE(sprite->getBoundingBox() == box);

    // No size yet: the texture's own; no texture: the size stays, nothing drawn.
    bw::Sprite* empty = bw::Sprite::create();
    empty->setTextureStretched(wide);
    EXPECT_EQ(empty->getContentSize(), bw::Size(200, 50));
    sprite->setTextureStretched(nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), bw::Size(20, 10));
}

TEST_F(SpriteTest, KeepsItsTextureAliveAfterTheCacheLetsGo) {
    bw::RefPtr<bw::Sprite> sprite(bw::Sprite::create("small.png"));
    bw::Texture2D* texture = sprite->getTexture();
    bw::TextureCache::getInstance()->removeUnusedTextures();
    // The sprite's reference counts as use, so the entry survives this first clean-up.
    EXPECT_EQ(bw::TextureCache::getInstance()->getTextureForKey("small.png"), texture);
    bw::TextureCache::getInstance()->removeAllTextures();
    // Once the cache has dropped its own reference, the sprite's is the last one. A sprite that
    // kept a bare pointer would leave the texture freed here.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 40);
}

}  // namespace
