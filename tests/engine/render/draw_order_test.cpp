/*
 * Checks which sprite ends up on top when nodes overlap. Squares of one colour are stacked on the
 * same spot, the tree is rendered into a 64 x 64 target and one pixel tells which was drawn last.
 * The cases cover local order, order of arrival, visibility, global order, clipping and rendering
 * from a node inside the tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "support/engine_test.h"

namespace {

using bw::Color4B;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

// The channels are stored as given, which is correct premultiplied data because the colours passed
// in are opaque.
bw::Texture2D* solidTexture(Color4B c) {
    auto* texture = new bw::Texture2D();
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    texture->initWithPremultipliedData(4, 4, px);
    texture->autorelease();
    return texture;
}

// A 4 x 4 sprite of one colour, scaled to `side`, its centre at (x, y).
bw::Sprite* square(Color4B c, float x, float y, float side = 10) {
    // The 4-texel square is scaled up, so a side of 10 means a scale of 2.5 and covers 5 pixels
    // either side of the centre.
    bw::Sprite* sprite = bw::Sprite::createWithTexture(solidTexture(c));
    sprite->setScale(side / 4);
    sprite->setPosition(x, y);
    return sprite;
}

class DrawOrderTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        target.resize(64, 64);
        root = bw::Node::create();
    }
    // render() without a clear colour draws over what is there, so the target is cleared here;
    // otherwise a colour from the previous call could be taken for a new one.
    Color4B render(int x, int y) {
        target.clear(kClear);
        renderer.render(root, target);
        return target.pixelAt(x, y);
    }
    bw::RenderTarget target;
    bw::Renderer renderer;
    bw::Node* root = nullptr;
};

TEST_F(DrawOrderTest, NegativeChildrenUnderTheParentOthersAbove) {
    bw::Sprite* parent = square(kRed, 20, 20);
    root->addChild(parent);
    // Child coordinates are the parent's unscaled 4 x 4 space.
    bw::Sprite* below = square(kGreen, 2, 2, 4);
    parent->addChild(below, -1);
    EXPECT_EQ(render(20, 20), kRed);
    bw::Sprite* above = square(kBlue, 2, 2, 4);
    parent->addChild(above, 1);
    EXPECT_EQ(render(20, 20), kBlue);
    // Changing the order of a child already added must re-sort it, now below the parent.
    above->setLocalZOrder(-2);
    EXPECT_EQ(render(20, 20), kRed);
}

TEST_F(DrawOrderTest, EqualZOrdersDrawInOrderOfArrivalAndHigherZLater) {
    root->addChild(square(kRed, 20, 20));
    root->addChild(square(kGreen, 20, 20));
    EXPECT_EQ(render(20, 20), kGreen);
    bw::Sprite* blue = square(kBlue, 20, 20);
    // Blue is added before the last red but has the higher order, so order of arrival counts just
    // among equals.
    root->addChild(blue, 5);
    root->addChild(square(kRed, 20, 20), 1);
    EXPECT_EQ(render(20, 20), kBlue);
}

TEST_F(DrawOrderTest, InvisibleSubtreesAreSkipped) {
    bw::Sprite* parent = square(kRed, 20, 20);
    root->addChild(parent);
    // The child stays visible itself; it disappears because its parent is hidden.
    parent->addChild(square(kGreen, 2, 2, 4));
    parent->setVisible(false);
    EXPECT_EQ(render(20, 20), kClear);
}

TEST_F(DrawOrderTest, PositiveGlobalZDrawsAfterTheRestInGlobalOrder) {
    bw::Sprite* particles = square(kGreen, 20, 20);
    particles->setGlobalZOrder(2);
    bw::Sprite* lower = square(kBlue, 20, 20);
    lower->setGlobalZOrder(1);
    bw::Node* branch = bw::Node::create();
    branch->addChild(particles);
    branch->addChild(lower);
    root->addChild(branch);
    // By local order this red square would cover the whole branch. The two with a positive global
    // order still come after it, 1 before 2.
    root->addChild(square(kRed, 20, 20), 10);
    EXPECT_EQ(render(20, 20), kGreen);
    // Back at 0, green returns to its place in the tree under the red square, leaving blue as the
    // one drawn last.
    particles->setGlobalZOrder(0);
    EXPECT_EQ(render(20, 20), kBlue);
}

TEST_F(DrawOrderTest, DeferredNodesKeepTheirClip) {
    // Green covers x 10 to 30 and the clip ends at 20, so of the samples below 15 is drawn and 25
    // is cut. Its global order postpones the drawing, so the clip must be remembered with it.
    bw::Sprite* particles = square(kGreen, 20, 20, 20);
    particles->setGlobalZOrder(1);
    struct Clipper : bw::Node {
        void draw(bw::Renderer& r, const bw::AffineTransform&) override { r.pushClip(bw::Rect(0, 0, 20, 64)); }
    };
    auto* clipper = new Clipper();
    clipper->init();
    clipper->autorelease();
    clipper->addChild(particles);
    root->addChild(clipper);
    EXPECT_EQ(render(15, 20), kGreen);
    EXPECT_EQ(render(25, 20), kClear);
}

TEST_F(DrawOrderTest, RenderingANodeDrawsItAtItsPlaceInTheWorld) {
    bw::Node* parent = bw::Node::create();
    parent->setPosition(30, 30);
    root->addChild(parent);
    bw::Sprite* child = square(kRed, 5, 5);
    parent->addChild(child);
    target.clear(kClear);
    // Rendering starts at the child, yet the parent's offset still counts: 30 + 5 puts its centre
    // at 35.
    renderer.render(child, target);
    EXPECT_EQ(target.pixelAt(35, 35), kRed);
    EXPECT_EQ(target.pixelAt(5, 5), kClear);
}

}  // namespace
