#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/reset.h"
#include "engine/asset_dir.h"
#include "support/engine_test.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/ui/scroll_view.h"

namespace {

using bw::Color4B;

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kNone(0, 0, 0, 0);

class SpriteDrawTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = std::make_unique<bw_test::AssetDir>();
        // 2 x 1: red on the left, blue on the right.
        assets_->writePng("red_blue.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
        assets_->writePng("white.png", 100, 100, {255, 255, 255, 255});
    }
    void TearDown() override {
        assets_.reset();
        EngineTest::TearDown();
    }
    static void render(bw::Node* node, bw::RenderTarget& target) {
        bw::Renderer renderer;
        renderer.render(node, target);
    }
    std::unique_ptr<bw_test::AssetDir> assets_;
};

TEST_F(SpriteDrawTest, FlipOpacityAndBlendReachTheRenderer) {
    struct Case {
        const char* what;
        void (*arrange)(bw::Sprite*);
        Color4B background, left, right;
    } cases[] = {
        {"plain", [](bw::Sprite*) {}, kNone, kRed, kBlue},
        {"flipped x", [](bw::Sprite* s) { s->setFlippedX(true); }, kNone, kBlue, kRed},
        {"transparent", [](bw::Sprite* s) { s->setOpacity(0); }, kNone, kNone, kNone},
        // The eraser stamp: source factor zero, destination 1 - source alpha.
        {"erasing blend",
         [](bw::Sprite* s) { s->setBlendFunc({bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha}); },
         Color4B(255, 255, 255, 255), kNone, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bw::RefPtr<bw::Sprite> sprite(bw::Sprite::create("red_blue.png"));
        sprite->setPosition(1, 0.5f);
        c.arrange(sprite.get());
        bw::RenderTarget target;
        target.resize(2, 1);
        target.clear(c.background);
        render(sprite.get(), target);
        EXPECT_EQ(target.pixelAt(0, 0), c.left);
        EXPECT_EQ(target.pixelAt(1, 0), c.right);
    }
}

// A 2 x 1 image stretched over a 4 x 2 sprite: the outer columns show the
// image's two pixels, the inner ones blend them (filtered), and nothing of
// the old white image is left.
TEST_F(SpriteDrawTest, StretchedTextureFillsTheSpritesSize) {
    bw::RefPtr<bw::Sprite> sprite(bw::Sprite::create("white.png"));
    sprite->setTextureRect(bw::Rect(0, 0, 4, 2));
    sprite->setPosition(2, 1);
    sprite->setTextureStretched(bw::TextureCache::getInstance()->addImage("red_blue.png"));
    bw::RenderTarget target;
    target.resize(4, 2);
    target.clear(kNone);
    render(sprite.get(), target);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(target.pixelAt(0, y), kRed) << y;
        EXPECT_EQ(target.pixelAt(3, y), kBlue) << y;
        for (int x = 1; x < 3; ++x) {
            const Color4B inner = target.pixelAt(x, y);
            EXPECT_EQ(inner.g, 0) << x << "," << y;
            EXPECT_EQ(inner.a, 255) << x << "," << y;
            EXPECT_EQ(inner.r > inner.b, x == 1) << x << "," << y;  // the left half leans red
        }
    }
}

TEST_F(SpriteDrawTest, EmptyImageNameDrawsNothingWhereAPlaceholderDraws) {
    struct Case {
        const char* file;
        bool draws;
    } cases[] = {{"", false}, {"missing.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bw::RefPtr<bw::Sprite> sprite(bw::Sprite::create(c.file));
        sprite->setPosition(32, 32);
        bw::RenderTarget target;
        target.resize(64, 64);
        render(sprite.get(), target);
        EXPECT_EQ(target.pixelAt(32, 32) != kNone, c.draws);
    }
}

// A 20 x 20 view at (10, 10) over a 100 x 100 white container.
TEST_F(SpriteDrawTest, ScrollViewClipsItsContentToTheView) {
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        bw::RefPtr<bw::ScrollView> view(bw::ScrollView::create());
        view->setPosition(10, 10);
        view->setContentSize(bw::Size(20, 20));
        view->setInnerContainerSize(bw::Size(100, 100));
        view->setScrollBarEnabled(false);
        view->setClippingEnabled(clipping);
        bw::Sprite* content = bw::Sprite::create("white.png");
        content->setPosition(50, 50);
        view->addChild(content);
        bw::RenderTarget target;
        target.resize(64, 64);
        render(view.get(), target);
        EXPECT_EQ(target.pixelAt(20, 20), Color4B(255, 255, 255, 255));  // inside the view
        EXPECT_EQ(target.pixelAt(40, 20) != kNone, !clipping);          // right of the view
        EXPECT_EQ(target.pixelAt(20, 5) != kNone, !clipping);           // below the view
    }
}

// The scroll bar: a thin bar at the right (vertical) or bottom (horizontal)
// edge, as long as the share of the container that shows, placed by how far
// the view is scrolled; none when switched off.
TEST_F(SpriteDrawTest, ScrollBarShowsTheShareAndPlaceOfTheView) {
    using Direction = bw::ScrollView::Direction;
    struct Probe {
        int x, y;
        bool bar;
    };
    struct Case {
        const char* what;
        Direction direction;
        bool enabled;
        bw::Vec2 offset;
        std::vector<Probe> probes;
    } cases[] = {
        // A 20 x 40 view over 20 x 160: a bar 4 wide and 10 long.
        {"vertical at the top", Direction::kVertical, true, {0, -120}, {{18, 35, true}, {18, 25, false}, {10, 35, false}}},
        {"vertical at the bottom", Direction::kVertical, true, {0, 0}, {{18, 5, true}, {18, 35, false}}},
        {"vertical half way", Direction::kVertical, true, {0, -60}, {{18, 17, true}, {18, 5, false}, {18, 30, false}}},
        {"vertical switched off", Direction::kVertical, false, {0, -120}, {{18, 35, false}, {18, 5, false}}},
        // A 40 x 20 view over 160 x 20: a bar 4 high and 10 long.
        {"horizontal at the left", Direction::kHorizontal, true, {0, 0}, {{5, 2, true}, {15, 2, false}, {5, 10, false}}},
        {"horizontal at the right", Direction::kHorizontal, true, {-120, 0}, {{35, 2, true}, {5, 2, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool vertical = c.direction == Direction::kVertical;
        bw::RefPtr<bw::ScrollView> view(bw::ScrollView::create());
        view->setDirection(c.direction);
        view->setContentSize(vertical ? bw::Size(20, 40) : bw::Size(40, 20));
        view->setInnerContainerSize(vertical ? bw::Size(20, 160) : bw::Size(160, 20));
        view->setInnerContainerPosition(c.offset);
        view->setScrollBarEnabled(c.enabled);
        bw::RenderTarget target;
        target.resize(48, 48);
        render(view.get(), target);
        for (const Probe& p : c.probes)
            EXPECT_EQ(target.pixelAt(p.x, p.y) != kNone, p.bar) << "at (" << p.x << ", " << p.y << ")";
    }
}

}  // namespace
