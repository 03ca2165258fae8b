// Progress actions fill a progress timer on the exact ticks.
#include <gtest/gtest.h>

#include "engine/actions/call_func.h"
#include "engine/actions/progress.h"
#include "engine/actions/sequence.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/progress_timer.h"
#include "support/engine_test.h"

namespace bw {
namespace {

class ProgressActionTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        scene_ = runEmptyScene();
        test::tickFrames(1);
        bar_ = ProgressTimer::create(Sprite::create());
        scene_->addChild(bar_);
    }
    Scene* scene_ = nullptr;
    ProgressTimer* bar_ = nullptr;
};

TEST_F(ProgressActionTest, LoadingBarFillsInEightSecondsThenCallsBack) {
    int calledAt = 0, ticks = 0;
    // The callback runs inside tickFrames(1), before the loop raises ticks, so the current tick is
    // ticks + 1. Eight seconds are 480 ticks, and the callback belongs to the same tick that fills
    // the bar.
    bar_->runAction(Sequence::create(ProgressTo::create(8, 100), CallFunc::create([&] { calledAt = ticks + 1; }),
                                     nullptr));
    for (; ticks < 240; ++ticks) test::tickFrames(1);
    EXPECT_NEAR(bar_->getPercentage(), 50, 0.01f);
    for (; ticks < 479; ++ticks) test::tickFrames(1);
    EXPECT_LT(bar_->getPercentage(), 100);
    EXPECT_EQ(calledAt, 0);
    // Runs ten ticks past the end: a second call would overwrite calledAt with a later tick.
    for (; ticks < 490; ++ticks) test::tickFrames(1);
    EXPECT_EQ(bar_->getPercentage(), 100);
    EXPECT_EQ(calledAt, 480);
}

TEST_F(ProgressActionTest, ProgressToStartsFromTheCurrentPercentage) {
    bar_->setPercentage(40);
    bar_->runAction(ProgressTo::create(1, 20));
    // Half of the way from 40 down to 20 is 30, so the action may neither start at 0 nor only
    // count upwards.
    test::tickFrames(30);
    EXPECT_NEAR(bar_->getPercentage(), 30, 0.01f);
    test::tickFrames(30);
    EXPECT_EQ(bar_->getPercentage(), 20);
}

TEST_F(ProgressActionTest, FromToAndItsReverse) {
    // A value outside 10 to 60, to show that the action sets its own start and ignores the present
    // one.
    bar_->setPercentage(90);
    auto* fill = ProgressFromTo::create(0.5f, 10, 60);
    bar_->runAction(Sequence::create(fill, fill->reverse(), nullptr));
    test::tickFrames(1);
    // Half a second is 30 ticks for 50 points, so the first tick gives 10 + 1.667 = 11.667.
    EXPECT_NEAR(bar_->getPercentage(), 10 + 50.0f / 30, 0.01f);
    test::tickFrames(29);
    EXPECT_EQ(bar_->getPercentage(), 60);
    // The reverse starts at the 60 just reached and takes another 30 ticks to get back to 10.
    test::tickFrames(30);
    EXPECT_EQ(bar_->getPercentage(), 10);
}

TEST_F(ProgressActionTest, PlainNodeTargetChangesNothing) {
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(ProgressTo::create(0.1f, 100));
    // The action takes 6 ticks, so by now it must have ended even though the node has no
    // percentage.
    test::tickFrames(10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace bw
