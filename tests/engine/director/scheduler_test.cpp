/*
 * Checks timers on nodes by ticking the director and noting the frames in which callbacks run.
 * Frames last 1/60 s, so an interval or delay in seconds turns into an exact frame number, such as
 * 30 for half a second. The tests cover first runs and repeats, timers changed from inside
 * callbacks, and timers that wait while their node is paused or off stage. Some scenarios run in a
 * loop and set the engine up afresh each time, because frame numbers must start from zero again.
 */
#include <vector>

#include "engine/director/scheduler.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/during_a_tick.h"
#include "support/engine_test.h"

namespace bw {
namespace {

using SchedulerTest = test::EngineTest;

// One row of the timing table. Interval and delay are in seconds, and an interval of 0 means every
// frame. The repeat count leaves out the first run, so 2 gives three runs.
struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<unsigned long> expectedFrames;  // director frames at which it ran
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayRunOnExactFrames) {
    const unsigned kForever = Scheduler::kRepeatForever;
    // Without a delay the first run comes after one full interval: 0.25 s is 15 frames, giving 15,
    // 30, 45. With a delay the first run comes when the delay ends, so 1.0 s and then 0.5 s give
    // frames 60 and 90, not 90 and 120. A due time between two ticks runs on the later one: 3.9
    // runs in frame 4 and 6.3 in frame 7.
    const TimerCase cases[] = {
        {"every frame", 0, kForever, 0, 3, {1, 2, 3}},
        {"every half second", 0.5f, kForever, 0, 91, {30, 60, 90}},
        {"three runs", 0.25f, 2, 0, 120, {15, 30, 45}},
        {"delay then interval", 0.5f, 1, 1.0f, 200, {60, 90}},
        {"once after a delay", 0, 0, 1.5f, 200, {90}},
        {"once on the next frame", 0, 0, 0, 5, {1}},
        {"delay then every frame", 0, 2, 0.05f, 10, {3, 4, 5}},
        // The delay ends at 1.5 frames: later runs count from there (3.9,
        // 6.3, 8.7, 11.1 frames), not from the tick that ran the first.
        {"delay off a tick boundary, then interval", 0.04f, 4, 0.025f, 20, {2, 4, 7, 9, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::EngineTest::SetUp();
        Scene* scene = runEmptyScene();
        std::vector<unsigned long> ran;
        scene->schedule([&](float) { ran.push_back(Director::getInstance()->getFrameCount()); }, c.interval, c.repeat,
                        c.delay, "t");
        test::tickFrames(c.frames);
        // Comparing the whole list also catches surplus runs: "three runs" must stay quiet from
        // frame 46 to frame 120.
        EXPECT_EQ(ran, c.expectedFrames);
    }
}

// A timer scheduled inside tick n (by input, posted work or a call-back)
// first runs in tick n + 1.
TEST_F(SchedulerTest, ATimerScheduledDuringATickFirstRunsInTheNextTick) {
    for (test::TickSource source : test::kTickSources) {
        SCOPED_TRACE(test::nameOf(source));
        test::EngineTest::SetUp();
        Scene* scene = runEmptyScene();
        test::tickFrames(1);
        unsigned long scheduledIn = 0;
        std::vector<unsigned long> everyFrame, once;
        test::runDuringNextTick(source, scene, [&] {
            scheduledIn = Director::getInstance()->getFrameCount();
            scene->schedule([&](float) { everyFrame.push_back(Director::getInstance()->getFrameCount()); }, "every");
            scene->scheduleOnce([&](float) { once.push_back(Director::getInstance()->getFrameCount()); }, 0, "once");
        });
        // The first of these ticks runs the work, which leaves two for the new timers. The
        // every-frame timer therefore has exactly two entries.
        test::tickFrames(3);
        // Still 0 if the work did not run at all, in which case the comparisons below would mean
        // nothing.
        ASSERT_NE(scheduledIn, 0u);
        EXPECT_EQ(everyFrame, (std::vector<unsigned long>{scheduledIn + 1, scheduledIn + 2}));
        EXPECT_EQ(once, (std::vector<unsigned long>{scheduledIn + 1}));
    }
}

TEST_F(SchedulerTest, OneShotRunsOnceAndIsThenUnscheduled) {
    Scene* scene = runEmptyScene();
    int runs = 0;
    float seen = 0;
    scene->scheduleOnce(
        [&](float dt) {
            ++runs;
            seen = dt;
        },
        0.5f, "once");
    EXPECT_TRUE(scene->isScheduled("once"));
    test::tickFrames(29);
    EXPECT_EQ(runs, 0);
    test::tickFrames(1);
    EXPECT_EQ(runs, 1);
    // The callback receives the time since it was scheduled, 0.5 s, not the 1/60 s of the last
    // frame.
    EXPECT_FLOAT_EQ(seen, 0.5f);
    EXPECT_FALSE(scene->isScheduled("once"));
    test::tickFrames(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, LongStepRunsEveryIntervalItCovers) {
    Scene* scene = runEmptyScene();
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, 0.25f, "t");
    // A single long tick is not cut to one run: 1.0 s covers four intervals of 0.25 s.
    Director::getInstance()->tick(1.0f);
    EXPECT_EQ(runs, 4);
}

TEST_F(SchedulerTest, UnscheduleOneOrAllAndReplaceInterval) {
    Scene* scene = runEmptyScene();
    int a = 0, b = 0;
    scene->schedule([&](float) { ++a; }, "a");
    scene->schedule([&](float) { ++b; }, "b");
    test::tickFrames(2);
    scene->unschedule("a");
    test::tickFrames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    scene->unscheduleAllCallbacks();
    test::tickFrames(2);
    EXPECT_EQ(b, 4);

    int c = 0;
    scene->schedule([&](float) { ++c; }, 1.0f, "c");
    scene->schedule([&](float) { c += 100; }, 0.5f, "c");  // same key: only the interval changes
    test::tickFrames(60);
    // Two runs of the first callback at 0.5 s give 2. Had the second callback taken over, the
    // result would be 200; had the old interval stayed, 1.
    EXPECT_EQ(c, 2);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    Scene* scene = runEmptyScene();
    std::vector<unsigned long> order;
    scene->schedule(
        [&](float) {
            order.push_back(Director::getInstance()->getFrameCount());
            // The callback removes its own timer and then goes on using its captures, so the
            // callable must stay alive until it returns.
            scene->unschedule("first");
            scene->schedule([&](float) { order.push_back(100 + Director::getInstance()->getFrameCount()); }, "second");
        },
        "first");
    test::tickFrames(3);
    // Scheduled during frame 1, the second callback starts in frame 2.
    EXPECT_EQ(order, (std::vector<unsigned long>{1, 102, 103}));
}

TEST_F(SchedulerTest, PauseAndResumeTarget) {
    Scene* scene = runEmptyScene();
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, 0.1f, "t");
    test::tickFrames(3);
    // Half of the 0.1 s interval has passed, 3 frames of 6. The pause must keep that half and add
    // nothing for the 60 frames that follow.
    scene->pause();
    test::tickFrames(60);
    EXPECT_EQ(runs, 0);
    scene->resume();
    test::tickFrames(3);  // three more frames make 0.1 s
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, SelectorsOfANodeOffStageWaitUntilItEnters) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    int perFrame = 0, once = 0;
    node->schedule([&](float) { ++perFrame; }, "frame");
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    // The node has no parent yet, so without this reference the pool would destroy it on the first
    // tick.
    node->retain();
    test::tickFrames(120);
    EXPECT_EQ(perFrame, 0);
    EXPECT_EQ(once, 0);
    scene->addChild(node);
    node->release();
    // The 120 frames off stage count for nothing: the half second starts when the node enters and
    // ends on the 30th frame from there.
    test::tickFrames(29);
    EXPECT_EQ(perFrame, 29);
    EXPECT_EQ(once, 0);
    test::tickFrames(1);
    EXPECT_EQ(once, 1);
    // Leaving the stage pauses them again.
    node->retain();
    node->removeFromParentAndCleanup(false);
    test::tickFrames(5);
    EXPECT_EQ(perFrame, 30);
    EXPECT_TRUE(node->isScheduled("frame"));
    // Drops the last reference; until here it kept the removed node alive for the checks.
    node->release();
}

TEST_F(SchedulerTest, NodeRemovedByItsOwnCallbackIsSafe) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    int runs = 0, other = 0;
    node->schedule(
        [&, node](float) {
            ++runs;
            node->removeFromParent();  // the last reference: the node dies here
        },
        0.1f, "remove");
    node->schedule([&](float) { ++other; }, "other");
    scene->schedule([&](float) { ++other; }, "sceneOther");
    test::tickFrames(20);
    // Due in frame 6. A timer that survived its node would run again in frames 12 and 18.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(other, 5 + 20);  // the node's other callback on frames 1 to 5, the scene's on all 20
}

class Updater : public Node {
public:
    static Updater* create() {
        auto* u = new Updater();
        u->init();
        u->autorelease();
        return u;
    }
    void update(float dt) override { total += dt; }
    float total = 0;
};

TEST_F(SchedulerTest, ScheduleUpdateCallsUpdateEveryFrame) {
    Scene* scene = runEmptyScene();
    Updater* u = Updater::create();
    scene->addChild(u);
    u->scheduleUpdate();
    test::tickFrames(60);
    // Sixty steps of 1/60 s add up to 1; ten more after unscheduling would bring the sum to about
    // 1.17.
    EXPECT_NEAR(u->total, 1.0f, 1e-5);
    u->unscheduleUpdate();
    test::tickFrames(10);
    EXPECT_NEAR(u->total, 1.0f, 1e-5);
}

}  // namespace
}  // namespace bw
