/*
 * Checks when actions take their steps and when they stop: at their duration, by tag, from inside
 * their own step, or while their node is paused, hidden or off the stage. A typical test runs an
 * empty scene, attaches a node, starts a recording action on it and advances a counted number of
 * frames. It then compares the recorded calls with the node's state and the number of running
 * actions. Starting an action only registers it; the work happens in later ticks, and only once
 * the node is in the running scene.
 */
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"
#include "test_actions.h"

namespace bw {
namespace {

using ActionTest = test::EngineTest;
using test::TestCall;
using test::TestEveryStep;
using test::TestMove;

TEST_F(ActionTest, IntervalEndsOnTheFirstStepThatReachesItsDuration) {
    struct Case {
        float duration;
        // The duration times 60, but at least 1: a zero duration still needs one tick. 0.3 s gives
        // 18.
        int lastFrame;
    };
    // 0.1f and 0.3f have no exact binary form and 8 s adds up 480 steps, so rounding that ended an
    // action a tick early or late would show here.
    const Case cases[] = {{0, 1}, {1.0f / 60, 1}, {0.1f, 6}, {0.5f, 30}, {1, 60}, {1.5f, 90}, {8, 480}, {0.3f, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        // Repeats the fixture's set-up for each duration, on top of the call GoogleTest makes
        // before the test.
        test::EngineTest::SetUp();
        Scene* scene = runEmptyScene();
        Node* node = Node::create();
        scene->addChild(node);
        // Keeps the action alive after it finishes, since its recorded updates are read once the
        // node no longer runs it.
        RefPtr<TestMove> move(TestMove::create(c.duration, {120, -60}));
        node->runAction(move.get());
        test::tickFrames(c.lastFrame - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        // With a last frame of 1 nothing has been recorded yet, and back() on an empty vector is
        // undefined.
        if (c.lastFrame > 1) {
            EXPECT_LT(move->updates.back(), 1.0f);
        }
        test::tickFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(move->updates.back(), 1.0f);
        EXPECT_EQ(node->getPosition(), Vec2(120, -60));  // exact end state
        // One update per tick: no extra one at the start or for the final state.
        EXPECT_EQ(int(move->updates.size()), c.lastFrame);
    }
}

TEST_F(ActionTest, HalfWayAndElapsed) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    TestMove* move = TestMove::create(1, {60, 0});
    // The checks below query the action after it has ended, so the test needs its own reference
    // until release().
    move->retain();
    node->runAction(move);
    test::tickFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(move->getElapsed(), 0.5f, 1e-5);
    EXPECT_FALSE(move->isDone());
    test::tickFrames(30);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(move->getTarget(), nullptr);  // stopped
    // Stopping clears the target but not the original target.
    EXPECT_EQ(move->getOriginalTarget(), node);
    move->release();
}

TEST_F(ActionTest, InstantActionRunsOnTheNextTickNeverInsideRunAction) {
    Scene* scene = runEmptyScene();
    int calls = 0;
    scene->runAction(TestCall::create([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
    test::tickFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStartedDuringATickTakesItsFirstStepInTheNext) {
    Scene* scene = runEmptyScene();
    // The scheduled path adds 100 to its frame number, so 102 means "frame 2, started by the
    // scheduler" and 2 means "started by an action".
    std::vector<unsigned long> frames;
    scene->runAction(TestCall::create([&] {
        frames.push_back(Director::getInstance()->getFrameCount());
        scene->runAction(TestCall::create([&] { frames.push_back(Director::getInstance()->getFrameCount()); }));
    }));
    scene->schedule(
        [&](float) {
            // Without this the callback would start another action in every tick and the list
            // would grow.
            scene->unschedule("s");
            scene->runAction(TestCall::create([&] { frames.push_back(100 + Director::getInstance()->getFrameCount()); }));
        },
        "s");
    test::tickFrames(3);
    EXPECT_EQ(frames, (std::vector<unsigned long>{1, 2, 102}));
}

TEST_F(ActionTest, ActionsOfANodeBuiltOffStageWaitUntilItEnters) {
    Node* layer = Node::create();
    // Holds the parentless layer through the 100 idle ticks; the matching release() has to wait
    // until the scene has taken it.
    layer->retain();
    TestMove* move = TestMove::create(0.5f, {50, 0});
    layer->runAction(move);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    test::tickFrames(100);
    EXPECT_TRUE(move->updates.empty());
    Scene* scene = runEmptyScene();
    scene->addChild(layer);
    layer->release();
    test::tickFrames(29);
    // The idle ticks do not count towards the duration: 29 updates after entering, and the 30th
    // ends the 0.5 s move.
    EXPECT_EQ(move->updates.size(), 29u);
    test::tickFrames(1);
    EXPECT_EQ(layer->getPosition(), Vec2(50, 0));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, HiddenNodesKeepRunningTheirActions) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    node->setVisible(false);
    scene->addChild(node);
    node->runAction(TestMove::create(0.5f, {10, 10}));
    test::tickFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionTest, TwoActionsOnOneNodeBothStep) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    int a = 0, b = 0;
    node->runAction(TestEveryStep::create(0.5f, [&](float) { ++a; }));
    node->runAction(TestEveryStep::create(1.0f, [&](float) { ++b; }));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    test::tickFrames(60);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 60);
}

TEST_F(ActionTest, StopByTagStopOneAndStopAll) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    auto make = [&](int tag) {
        Action* a = TestMove::create(10, {1, 1});
        a->setTag(tag);
        return node->runAction(a);
    };
    make(1);
    Action* two = make(2);
    make(2);
    make(3);
    // Of two actions with the same tag, the one started first is returned.
    EXPECT_EQ(node->getActionByTag(2), two);
    // Takes out one of the two matches, 4 to 3; stopAllActionsByTag then removes the other and
    // leaves tags 1 and 3.
    node->stopActionByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    node->stopAction(node->getActionByTag(3));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemovingANodeFromItsOwnActionIsSafe) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    Node* child = Node::create();
    node->addChild(child);
    int steps = 0;
    // Removes itself half way and keeps touching its target in the same step.
    node->runAction(TestEveryStep::create(1, [&, node](float t) {
        ++steps;
        // Step 30 passes 0.5 and step 31 about 0.517, so the removal happens in step 31, which is
        // the count expected below.
        if (t > 0.51f && node->getParent()) {
            node->removeFromParent();
            // The test holds no reference to the node, so the target has to outlive its removal
            // until this step returns.
            node->setPosition(1, 2);
        }
    }));
    child->runAction(TestMove::create(1, {5, 5}));
    test::tickFrames(40);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(steps, 31);
    // Asks the manager for its total, which also covers the child's move: removing the parent must
    // end the actions of the whole subtree.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStoppingItselfAndOthersInItsStep) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    int later = 0;
    node->runAction(TestCall::create([node] { node->stopAllActions(); }));
    // Started second, so its first step would come after the stop within the same tick; a count of
    // 0 shows that it is skipped.
    node->runAction(TestEveryStep::create(1, [&](float) { ++later; }));
    test::tickFrames(5);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausedNodeKeepsItsActions) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    TestMove* move = TestMove::create(1, {60, 0});
    node->runAction(move);
    test::tickFrames(10);
    node->pause();
    test::tickFrames(100);
    EXPECT_EQ(move->updates.size(), 10u);
    node->resume();
    // 10 ticks before the pause and 50 after make the full 60; the 100 paused ticks add no elapsed
    // time.
    test::tickFrames(50);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

}  // namespace
}  // namespace bw
