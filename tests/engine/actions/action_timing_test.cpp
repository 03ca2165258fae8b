// Tick-exact timing of sequences, call-backs, zero-length and endless actions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/instant.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/actions/spawn.h"
#include "engine/actions/speed.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/during_a_tick.h"
#include "support/engine_test.h"
#include "test_actions.h"

namespace bw {
namespace {

// Adds a tick counter to the node fixture. Tests that compare tick numbers must advance through
// tick(), because a direct call to tickFrames leaves the counter behind.
class ActionTimingTest : public test::NodeOnStageTest {
protected:
    // Ticks once and returns how many ticks have run since the node was made.
    int tick() {
        test::tickFrames(1);
        return ++ticks_;
    }
    // Raised only after tickFrames returns. A callback running inside a tick still sees the
    // previous count, which is why callbacks record ticks_ + 1 as the current tick.
    int ticks_ = 0;
};

// An action started inside tick n (by input, posted work or a call-back)
// first moves its node in tick n + 1, by one step.
TEST_F(ActionTimingTest, AnActionStartedDuringATickFirstMovesInTheNextTick) {
    for (test::TickSource source : test::kTickSources) {
        SCOPED_TRACE(test::nameOf(source));
        // Sets the fixture up again for each source, so that the position checks below start from
        // 0 every time.
        SetUp();
        unsigned long startedIn = 0;
        test::runDuringNextTick(source, scene_, [&] {
            node_->runAction(MoveBy::create(1.0f, {60, 0}));
            startedIn = Director::getInstance()->getFrameCount();
        });
        test::tickFrames(1);
        // Proves that the callback ran in the tick just taken; otherwise the check for "not moved
        // yet" would pass without an action having been started.
        ASSERT_EQ(startedIn, Director::getInstance()->getFrameCount());
        EXPECT_FLOAT_EQ(node_->getPositionX(), 0) << "moved in the tick that started it";
        test::tickFrames(1);
        // 60 units in 60 ticks is 1 per tick, so a position of 1 means exactly one step.
        EXPECT_NEAR(node_->getPositionX(), 1, 1e-4);
        test::tickFrames(59);
        EXPECT_NEAR(node_->getPositionX(), 60, 1e-4);
    }
}

TEST_F(ActionTimingTest, CallBackAfterADelayFiresOnTheTickTheDelayEnds) {
    struct Case {
        float delay;
        int tick;
    };
    // The tick is the delay times 60, rounded up to a whole tick: 3.13 s is 187.8 frames, so the
    // callback comes on tick 188.
    const Case cases[] = {{0.1f, 6}, {0.2f, 12}, {0.5f, 30}, {1.0f, 60}, {1.5f, 90},
                          {2.0f, 120}, {3.13f, 188}, {8.0f, 480}};
    // 0 stands for "not fired", which is unambiguous because recorded ticks start at 1.
    std::vector<int> firedAt(std::size(cases), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // All the sequences run on one node at once. The index is captured by value because the
        // callbacks run long after the loop variable is gone.
        node_->runAction(Sequence::create(DelayTime::create(cases[i].delay), CallFunc::create([&, i] {
                                              EXPECT_EQ(firedAt[i], 0) << "fired twice";
                                              firedAt[i] = ticks_ + 1;
                                          }),
                                          nullptr));
    }
    while (ticks_ < 500) tick();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(firedAt[i], cases[i].tick) << "delay " << cases[i].delay;
}

TEST_F(ActionTimingTest, CallBacksBetweenIntervalsFireOnTheirTicks) {
    std::vector<int> a, b;
    // The delay ends on tick 12 and the move takes 48 more, so the second callback is due on tick
    // 60. Neither callback may cost a tick of its own.
    node_->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { a.push_back(ticks_ + 1); }),
                                      MoveBy::create(0.8f, {10, 0}), CallFunc::create([&] { b.push_back(ticks_ + 1); }),
                                      nullptr));
    while (ticks_ < 100) tick();
    EXPECT_EQ(a, std::vector<int>{12});
    EXPECT_EQ(b, std::vector<int>{60});
    EXPECT_EQ(node_->getPositionX(), 10);
}

TEST_F(ActionTimingTest, ZeroDelayCallBackWaitsForTheNextTick) {
    int fired = 0;
    // Even with nothing to wait for, the sequence does its work in a tick and not inside
    // runAction; delay and callback then share that one tick.
    node_->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++fired; }), nullptr));
    EXPECT_EQ(fired, 0) << "fired inside runAction";
    tick();
    EXPECT_EQ(fired, 1);
    tick();
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionTimingTest, ZeroDelayCallBackStartedFromACallBackFiresOnTheFollowingTick) {
    int startedAt = 0, firedAt = 0;
    node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                          startedAt = ticks_ + 1;
                                          // Started from within tick 6, so although its delay is
                                          // zero it has to wait for tick 7. Running it at once
                                          // would let a callback that restarts itself loop inside
                                          // a single tick.
                                          node_->runAction(Sequence::create(
                                              DelayTime::create(0),
                                              CallFunc::create([&] { firedAt = ticks_ + 1; }), nullptr));
                                      }),
                                      nullptr));
    while (ticks_ < 20) tick();
    EXPECT_EQ(startedAt, 6);
    EXPECT_EQ(firedAt, 7);
}

// A cycle without length could repeat endlessly within one step. The rule checked here is one
// cycle per tick, for a wrapped callback, a bare one and a counted repeat.
TEST_F(ActionTimingTest, ZeroLengthRepeatsRunOncePerTick) {
    int forever = 0, foreverBare = 0, counted = 0;
    node_->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++forever; }), nullptr)));
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++foreverBare; })));
    node_->runAction(Repeat::create(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++counted; }),
                                                     nullptr),
                                    3));
    EXPECT_EQ(forever + foreverBare + counted, 0);
    for (int i = 1; i <= 10; ++i) {
        tick();
        EXPECT_EQ(forever, i);
        EXPECT_EQ(foreverBare, i);
        // The counted repeat goes 1, 2, 3 and then stays at 3.
        EXPECT_EQ(counted, std::min(i, 3));
    }
    // The two endless repeats are left; the counted one has ended.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTimingTest, LargestRepeatCountKeepsItsCadence) {
    // The flame flicker: image A after 0.1 s, image B after 0.3 s, again and
    // again; 4294967295 cycles never end in practice.
    std::vector<int> a, b;
    // One cycle is 0.1 s + 0.2 s, or 18 ticks. The count is the largest 32-bit unsigned value, so
    // arithmetic on it that overflowed 32 bits or was rounded to a float could upset the timing.
    auto* flicker = Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { a.push_back(ticks_ + 1); }),
                                                    DelayTime::create(0.2f), CallFunc::create([&] { b.push_back(ticks_ + 1); }),
                                                    nullptr),
                                   4294967295u);
    node_->runAction(flicker);
    // 18000 ticks, which makes 1000 cycles of 18.
    const int kTicks = 60 * 60 * 5;  // five minutes
    while (ticks_ < kTicks) tick();
    // Fatal checks, because the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(a.size(), std::size_t(kTicks / 18));
    ASSERT_EQ(b.size(), std::size_t(kTicks / 18));
    for (std::size_t k = 0; k < a.size(); ++k) {
        // Image A comes on ticks 6, 24, 42 and so on, image B on 18, 36, 54. Comparing each cycle,
        // not just the total, catches a drift that evens out later.
        ASSERT_EQ(a[k], int(6 + 18 * k)) << "cycle " << k;
        ASSERT_EQ(b[k], int(18 + 18 * k)) << "cycle " << k;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(flicker->getCompletedCycles(), std::uint64_t(kTicks / 18));
}

TEST_F(ActionTimingTest, LargestRepeatCountStaysExactOverHoursOfSteps) {
    // Stepped directly: ten hours of frames of the 3.13 s sizzle.
    int sizzles = 0;
    // This action is not handed to a node, so the RefPtr is what keeps it alive through the loop.
    RefPtr<Repeat> sizzle(Repeat::create(
        Sequence::create(DelayTime::create(3.13f), CallFunc::create([&] { ++sizzles; }), nullptr), 4294967295u));
    // Takes the place of runAction: an action needs its target before the first step.
    sizzle->startWithTarget(node_);
    // 2,160,000 steps hold about 11501.6 cycles of 187.8 frames, so 11501 calls are due. That
    // works only if the time left over at the end of a cycle carries into the next; starting each
    // cycle from zero would take 188 steps every time and give just 11489 calls.
    const int kSteps = 60 * 60 * 60 * 10;
    // The minimum starts far above any real gap, so the first measured gap replaces it.
    long lastFire = 0, maxGap = 0, minGap = 1 << 30;
    int seen = 0;
    for (long i = 1; i <= kSteps; ++i) {
        sizzle->step(test::kFrame);
        // Notices that the count changed, not by how much. Two calls in one step would look like
        // one here, but the total checked after the loop would then be too high.
        if (sizzles != seen) {
            seen = sizzles;
            // The first call has no predecessor, so it only sets the starting point for the gaps.
            if (lastFire) {
                maxGap = std::max(maxGap, i - lastFire);
                minGap = std::min(minGap, i - lastFire);
            }
            lastFire = i;
        }
    }
    EXPECT_FALSE(sizzle->isDone());
    // 3.13 s is 187.8 frames: gaps of 187 or 188 frames, never a skipped or doubled call.
    EXPECT_EQ(sizzles, int(kSteps / (60 * 3.13)));
    EXPECT_GE(minGap, 187);
    EXPECT_LE(maxGap, 188);
    sizzle->stop();
}

// Relative actions add their own share to the position instead of writing an absolute one, so
// three of them can run on one node. At tick 30, x is 10 + 50 and y is 10 + 50 plus the jump's
// peak of 30.
TEST_F(ActionTimingTest, RelativeMovesAddUp) {
    node_->setPosition(10, 10);
    node_->runAction(MoveBy::create(1, {100, 0}));
    node_->runAction(MoveBy::create(0.5f, {0, 50}));
    node_->runAction(JumpBy::create(1, {0, 0}, 30, 1));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_NEAR(node_->getPositionX(), 60, 0.01f);
    EXPECT_NEAR(node_->getPositionY(), 60 + 30, 0.01f);
    for (int i = 0; i < 30; ++i) tick();
    // The jump has come back to its own zero, so just the two moves remain: 10 + 100 and 10 + 50,
    // without rounding residue.
    EXPECT_EQ(node_->getPosition(), Vec2(110, 60));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RelativeRotationsAddUp) {
    node_->runAction(RotateBy::create(1, 90));
    node_->runAction(RotateBy::create(1, -30));
    for (int i = 0; i < 60; ++i) tick();
    // 90 - 30; had each rotation written its own absolute angle, the result would be 90 or -30.
    EXPECT_EQ(node_->getRotation(), 60);
}

TEST_F(ActionTimingTest, RelativeMoveKeepsAPositionSetMidWay) {
    node_->runAction(MoveBy::create(1, {100, 0}));
    for (int i = 0; i < 30; ++i) tick();
    // Changes y alone, half way through a move along x. The move has to go on from the new
    // position and not restore the y it started with.
    node_->setPosition(node_->getPositionX(), 200);
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(node_->getPosition(), Vec2(100, 200));
}

TEST_F(ActionTimingTest, ParkedNodeSlidesBackExactly) {
    // Parked 900 * 1.25 above, then the entry slide: wait, eased move back, wait.
    node_->setPosition(100, 200);
    // 200 + 1125 puts the node at 1325. The slide back uses the same product, so it must end on
    // exactly 200.
    node_->setPosition(100, 200 + 900 * 1.25f);
    node_->runAction(Sequence::create(DelayTime::create(0.2f),
                                      EaseBackInOut::create(MoveBy::create(1, {0, -900 * 1.25f})),
                                      DelayTime::create(0.2f), nullptr));
    for (int i = 0; i < 12; ++i) tick();
    // Tick 12 uses up the delay with no time left over, so the move has not shifted the node yet.
    EXPECT_EQ(node_->getPosition(), Vec2(100, 1325));
    tick();
    EXPECT_GT(node_->getPositionY(), 1325) << "back-in-out first pulls back";
    while (ticks_ < 72) tick();
    // 12 + 60 ticks: the eased move ends here on its exact target, and the closing wait lasts 12
    // more, until tick 84.
    EXPECT_EQ(node_->getPosition(), Vec2(100, 200));
    while (ticks_ < 83) tick();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SeveralScaleAndMoveActionsRunAtOnce) {
    node_->runAction(ScaleTo::create(1, 2));
    node_->runAction(ScaleTo::create(0.5f, 3));
    node_->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f, 1.0f), ScaleTo::create(0.2f, 1.0f, 1.1f), nullptr));
    node_->runAction(MoveTo::create(1, {50, 50}));
    node_->runAction(MoveBy::create(0.5f, {10, 0}));
    // The sequence counts as one action, whatever it holds.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 5u);
    for (int i = 0; i < 30; ++i) tick();
    // The 0.5 s scale, the 0.4 s sequence and the 0.5 s MoveBy are finished; the two 1 s actions
    // are left.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // Three actions compete for the scale. The one that lasts longest settles it, because its last
    // step comes after the others have ended.
    EXPECT_EQ(node_->getScaleX(), 2);
    EXPECT_EQ(node_->getScaleY(), 2);
    // The absolute move ends on its target, and the 10 units of the finished MoveBy are not left
    // on top.
    EXPECT_EQ(node_->getPosition(), Vec2(50, 50));
}

TEST_F(ActionTimingTest, ZeroDurationActionsApplyOnTheNextTick) {
    node_->runAction(MoveTo::create(0, {30, 40}));
    node_->runAction(ScaleTo::create(0, 0.5f));
    node_->runAction(RotateBy::create(0, 45));
    // A sequence without children must be accepted and leave nothing running after the tick.
    node_->runAction(Sequence::create(nullptr));
    EXPECT_EQ(node_->getPosition(), Vec2(0, 0));
    tick();
    EXPECT_EQ(node_->getPosition(), Vec2(30, 40));
    EXPECT_EQ(node_->getScale(), 0.5f);
    EXPECT_EQ(node_->getRotation(), 45);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SwipeHintHidesAndShowsAgainOnTheSameTick) {
    // Forever: show; move to A at once; move to B in 1 s; hide.
    int hides = 0;
    // Hidden beforehand, so that being visible after the first tick proves that Show ran.
    node_->setVisible(false);
    node_->runAction(RepeatForever::create(Sequence::create(
        Show::create(), MoveTo::create(0, {0, 0}), MoveTo::create(1, {60, 0}), Hide::create(),
        CallFunc::create([&] { hides += node_->isVisible() ? 0 : 1; }), nullptr)));
    tick();
    EXPECT_TRUE(node_->isVisible());
    // Show, the instant move and the first step of the 1 s move all fit into tick 1; a tick spent
    // on either instant action would leave x at 0.
    EXPECT_NEAR(node_->getPositionX(), 1, 1e-3f);
    while (ticks_ < 59) tick();
    EXPECT_NEAR(node_->getPositionX(), 59, 1e-3f);
    tick();
    // At tick 60 the move ends, Hide runs and the callback sees the node hidden. The next cycle
    // then begins in the same tick, so Show has already undone the hiding by the time the test
    // looks.
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(node_->isVisible());
    // The new cycle's instant move has put the node back at 0, with no time left for a step of the
    // slide.
    EXPECT_EQ(node_->getPositionX(), 0);
    tick();
    EXPECT_NEAR(node_->getPositionX(), 1, 1e-3f);
}

TEST_F(ActionTimingTest, SequenceStartsEachMoveWhereThePreviousEnded) {
    // An absolute move after an eased relative one starts from its end point.
    node_->runAction(Sequence::create(EaseBackOut::create(MoveBy::create(0.5f, {100, 0})),
                                      MoveTo::create(0.5f, {100, 100}), nullptr));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));
    for (int i = 0; i < 15; ++i) tick();
    // Start and target share x = 100, so any drift in x means that the second move began from the
    // wrong place.
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-4f);
    EXPECT_NEAR(node_->getPositionY(), 50, 0.01f);
}

TEST_F(ActionTimingTest, NestedRepeatsSequencesAndEasesKeepTheirTicks) {
    // A wobble of five 0.2 s scale steps after a delay, repeated for ever;
    // a counted repeat inside a sequence; an eased sequence; a sped-up repeat.
    const float g = 0.9375f;
    // Builds a fresh sequence on each call. Its last step returns to g on both axes, so every
    // repeat begins at the same scale.
    auto wobble = [g] {
        return Sequence::create(ScaleTo::create(0.2f, 1.1f * g, 1.0f * g), ScaleTo::create(0.2f, 1.0f * g, 1.1f * g),
                                ScaleTo::create(0.2f, 1.1f * g, 1.1f * g), ScaleTo::create(0.2f, 1.1f * g, 1.0f * g),
                                ScaleTo::create(0.2f, 1.0f * g, 1.0f * g), nullptr);
    };
    std::vector<int> wobbleEnds, repeatEnd, speedCycles;
    node_->setScale(g);
    // 0.5 s + 5 x 0.2 s makes a cycle of 90 ticks.
    node_->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), wobble(), CallFunc::create([&] { wobbleEnds.push_back(ticks_ + 1); }),
                         nullptr)));
    Node* other = Node::create();
    scene_->addChild(other);
    // Four moves of 15 ticks fill 60 ticks, and the callback after them has to fire on that same
    // tick.
    other->runAction(Sequence::create(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4),
                                      CallFunc::create([&] { repeatEnd.push_back(ticks_ + 1); }), nullptr));
    Node* eased = Node::create();
    scene_->addChild(eased);
    // The ease bends the progress of the whole sequence, not of each move. At tick 30 the eased
    // progress is 0.5, which is where the first move ends: y = 100.
    eased->runAction(EaseSineInOut::create(
        Sequence::create(MoveBy::create(0.5f, {0, 100}), MoveBy::create(0.5f, {0, 100}), nullptr)));
    Node* fast = Node::create();
    scene_->addChild(fast);
    // At four times the speed a 1 s cycle takes 15 ticks, so the callback is due on ticks 15, 30,
    // 45 and so on.
    fast->runAction(Speed::create(
        RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([&] { speedCycles.push_back(ticks_ + 1); }),
                                               nullptr)),
        4));
    while (ticks_ < 30) tick();
    EXPECT_NEAR(eased->getPositionY(), 100, 0.01f) << "sine in-out is half-way at half time";
    while (ticks_ < 60) tick();
    EXPECT_EQ(eased->getPositionY(), 200);
    EXPECT_EQ(other->getPositionX(), 40);
    EXPECT_EQ(repeatEnd, std::vector<int>{60});
    while (ticks_ < 300) tick();
    // Tick 300 is three cycles of 90 plus the 30 ticks of delay; the scale is exactly what the
    // third wobble left.
    EXPECT_EQ(node_->getScaleX(), g) << "the fourth wobble's delay just ended";
    while (ticks_ < 312) tick();
    EXPECT_EQ(wobbleEnds, (std::vector<int>{90, 180, 270}));
    // 12 ticks after the delay the first scale step is complete. The nested sequence must hit its
    // exact target here too, even though it sits two levels down.
    EXPECT_EQ(node_->getScaleX(), 1.1f * g) << "first step of the fourth wobble";
    EXPECT_EQ(node_->getScaleY(), g);
    // 312 / 15 is 20.8, so 20 whole cycles have passed, the last of them on tick 300.
    EXPECT_EQ(speedCycles.size(), 20u);
    for (std::size_t k = 0; k < speedCycles.size(); ++k) EXPECT_EQ(speedCycles[k], int(15 * (k + 1)));
}

}  // namespace
}  // namespace bw
