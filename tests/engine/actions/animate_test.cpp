// Frame animations swap a sprite's image on the exact ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/animate.h"
#include "engine/actions/instant.h"
#include "engine/actions/repeat.h"
#include "engine/actions/sequence.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "support/engine_test.h"

namespace bw {
namespace {

// Builds a w x h texture from 4 bytes a pixel, all 255, so a 10 x 10 one takes 400 bytes. Tests
// compare raw get() pointers, so the returned RefPtr has to stay in scope for as long as they do.
RefPtr<Texture2D> solidTexture(int w, int h) {
    RefPtr<Texture2D> t(new Texture2D());
    t->release();  // RefPtr holds the only reference
    t->initWithData(w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 255));
    return t;
}

class AnimateTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        scene_ = runEmptyScene();
        test::tickFrames(1);
    }
    Scene* scene_ = nullptr;
};

// At 60 ticks a second a 0.2 s frame lasts 12 ticks, so the images change at ticks 12 and 24, and
// at tick 36 the loop is back at the first. The table checks the last tick of one frame and the
// first tick of the next, which catches a swap that is one tick early or late.
TEST_F(AnimateTest, FileFramesLoopForeverOnTheirTicks) {
    Sprite* sprite = Sprite::create("anim_base.png");
    scene_->addChild(sprite);
    sprite->runAction(RepeatForever::create(Animate::create(
        Animation::create({"anim_1.png", "anim_2.png", "anim_3.png"}, 0.2f))));
    struct Expect {
        // Counted from the start of the action, not from the previous row.
        int tick;
        const char* file;
    };
    // Frame k shows from 0.2 k s; the loop restarts after 0.6 s.
    const Expect timeline[] = {{1, "anim_1.png"},  {11, "anim_1.png"}, {12, "anim_2.png"}, {23, "anim_2.png"},
                               {24, "anim_3.png"}, {35, "anim_3.png"}, {36, "anim_1.png"}, {48, "anim_2.png"}};
    int ticks = 0;
    for (const Expect& e : timeline) {
        // Rows hold absolute ticks, so only the difference is run: 1, then 10, then 1, then 11.
        // The rows must stay in rising order.
        test::tickFrames(e.tick - ticks);
        ticks = e.tick;
        EXPECT_EQ(sprite->getFileName(), e.file) << "tick " << e.tick;
    }
}

TEST_F(AnimateTest, TextureFramesWithLoopsAndRestore) {
    RefPtr<Texture2D> a = solidTexture(10, 10), b = solidTexture(20, 30);
    Sprite* sprite = Sprite::create("anim_base.png");
    scene_->addChild(sprite);
    // Taken before the action runs, because the sprite's texture is replaced on the first tick.
    Texture2D* original = sprite->getTexture();
    Animation* animation = Animation::createWithTextures({a.get(), b.get()}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    auto* animate = Animate::create(animation);
    // Two frames of 0.1 s played twice make 0.4 s, which is 24 ticks with 6 ticks a frame.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);

    test::tickFrames(1);
    EXPECT_EQ(sprite->getTexture(), a.get());
    test::tickFrames(5);
    EXPECT_EQ(sprite->getTexture(), b.get());
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30)) << "the rectangle follows the frame";
    test::tickFrames(6);
    EXPECT_EQ(sprite->getTexture(), a.get()) << "second loop";
    // This is tick 23, the last one before the end: the second frame still shows and the action
    // still counts as running. Tick 24 both ends it and puts the first texture back.
    test::tickFrames(11);
    EXPECT_EQ(sprite->getTexture(), b.get());
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    test::tickFrames(1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getTexture(), original) << "restored at the end";
}

TEST_F(AnimateTest, FramesWithDifferentLengthsAndReverse) {
    RefPtr<Texture2D> a = solidTexture(4, 4), b = solidTexture(8, 8), c = solidTexture(16, 16);
    Animation* animation = Animation::create();
    // One unit is 0.1 s or 6 ticks, so frames of 1, 3 and 2 units take 6, 18 and 12 ticks, 36 in
    // all. Forward changes at ticks 6 and 24; backward keeps each frame's own length and changes
    // at ticks 12 and 30.
    animation->setDelayPerUnit(0.1f);
    animation->addSpriteFrameWithTexture(a.get(), 1);
    animation->addSpriteFrameWithTexture(b.get(), 3);
    animation->addSpriteFrameWithTexture(c.get(), 2);
    Sprite* forward = Sprite::create();
    Sprite* backward = Sprite::create();
    scene_->addChild(forward);
    scene_->addChild(backward);
    auto* animate = Animate::create(animation);
    forward->runAction(animate);
    // The reverse is taken from an action that is already running on another sprite, so the two
    // must not share progress.
    backward->runAction(animate->reverse());
    test::tickFrames(5);
    EXPECT_EQ(forward->getTexture(), a.get());
    EXPECT_EQ(backward->getTexture(), c.get());
    test::tickFrames(1);
    EXPECT_EQ(forward->getTexture(), b.get());
    test::tickFrames(17);
    EXPECT_EQ(forward->getTexture(), b.get());
    test::tickFrames(1);
    EXPECT_EQ(forward->getTexture(), c.get());
    EXPECT_EQ(backward->getTexture(), b.get());
    test::tickFrames(12);
    EXPECT_EQ(forward->getTexture(), c.get()) << "the last frame stays";
    EXPECT_EQ(backward->getTexture(), a.get());
    EXPECT_EQ(forward->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, FlipsAndNonSpriteTargets) {
    Sprite* sprite = Sprite::create();
    scene_->addChild(sprite);
    // Both flips are instant, so one tick is enough to get through the whole sequence.
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), nullptr));
    test::tickFrames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());

    // Frames and flips on a plain node change nothing and hurt nothing.
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(Sequence::create(FlipX::create(true),
                                     Animate::create(Animation::create({"anim_1.png"}, 0.1f)), nullptr));
    // The animation needs 6 ticks; the rest is slack. The sequence must still finish on a node
    // that has no image to change, or it would stay in the running count.
    test::tickFrames(10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace bw
