// Stopping actions (by tag, one, all), counting them, clones and reverses,
// and nodes removed by their own actions (run under the sanitizer build).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/fade.h"
#include "engine/actions/instant.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/actions/spawn.h"
#include "engine/actions/speed.h"
#include "engine/actions/tint.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"
#include "test_actions.h"

namespace bw {
namespace {

// Runs actions on a node that is the only child of a stage scene, and checks how they stop,
// finish, copy and reverse. The clock moves in frames of 1/60 s, so 30 frames are half a second.
// Several tests remove the node or stop its actions from inside a running action; after a removal
// they read the scene and local flags, not the node. The others read the node's properties and its
// count of running actions.
class ActionControlTest : public test::NodeOnStageTest {
protected:
    // Returns the same action, so that tagging fits inside the runAction call.
    Action* tagged(Action* a, int tag) {
        a->setTag(tag);
        return a;
    }
};

TEST_F(ActionControlTest, StopByTagOneAndAll) {
    Action* moveA = node_->runAction(tagged(MoveBy::create(1, {10, 0}), 7));
    node_->runAction(tagged(MoveBy::create(1, {0, 10}), 7));
    Action* fade = node_->runAction(tagged(FadeOut::create(1), 8));
    Action* forever = node_->runAction(tagged(RepeatForever::create(RotateBy::create(1, 360)), 9));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 4u);
    // Two actions carry tag 7, and the lookup gives the one that was added first.
    EXPECT_EQ(node_->getActionByTag(7), moveA);
    EXPECT_EQ(node_->getActionByTag(8), fade);
    EXPECT_EQ(node_->getActionByTag(42), nullptr);

    test::tickFrames(30);
    node_->stopActionByTag(7);  // the first one with the tag
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
    // The horizontal move is gone, but the vertical one still answers to tag 7 until
    // stopAllActionsByTag.
    EXPECT_NE(node_->getActionByTag(7), nullptr);
    node_->stopAllActionsByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    node_->stopAction(forever);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);

    // Stopped actions leave the node where they were, and no longer move it.
    const Vec2 halfWay = node_->getPosition();
    // Both moves ran for 30 of their 60 frames, so each covered 5 of its 10 units.
    EXPECT_NEAR(halfWay.x, 5, 0.01f);
    EXPECT_NEAR(halfWay.y, 5, 0.01f);
    test::tickFrames(30);
    EXPECT_EQ(node_->getPosition(), halfWay);
    // The fade was never stopped: it reaches its full second here and then leaves the list by
    // itself.
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);

    node_->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    node_->runAction(JumpBy::create(1, {0, 0}, 3, 1));
    // No frame has run since these two were added, so the node must not have moved at all.
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    test::tickFrames(5);
    EXPECT_EQ(node_->getPosition(), halfWay);
}

TEST_F(ActionControlTest, RemoveSelfMidSequenceIsSafe) {
    bool after = false;
    node_->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                      DelayTime::create(0.1f), CallFunc::create([&] { after = true; }), nullptr));
    // Six frames make up the 0.1 s delay, and the removal happens in that same frame.
    test::tickFrames(6);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // The full sequence takes 0.2 s. These 20 frames go well past it, so the last call would have
    // come if the removal had not ended the sequence.
    test::tickFrames(20);
    EXPECT_FALSE(after);
}

// One round takes 0.05 + 0.1 = 0.15 s, so 30 frames would have room for at least three calls. The
// count of 1 shows that the repeat ends with its node.
TEST_F(ActionControlTest, CallBackThatRemovesItsOwnNodeIsSafe) {
    int calls = 0;
    node_->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.05f), CallFunc::create([&] {
            ++calls;
            node_->removeFromParent();  // the node dies with this step
        }),
        MoveBy::create(0.1f, {10, 0}), nullptr)));
    // It makes the engine drop an action that is not the one being stepped when the node goes.
    node_->runAction(MoveBy::create(1, {0, 10}));  // a second action of the dying node
    test::tickFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionControlTest, ChildCallBackThatRemovesItsParentIsSafe) {
    Node* child = Node::create();
    node_->addChild(child);
    bool removed = false;
    // CallFuncN hands over the node that runs the action, here the child. Removing the parent
    // takes the child along while the child's own sequence is in the middle of a step.
    child->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                          self->getParent()->removeFromParent();
                                          // The captured flag is reached through the callback
                                          // after the removal, so the running action has to
                                          // outlive its own step.
                                          removed = true;
                                      }),
                                      Hide::create(), nullptr));
    // The parent has an action of its own, so two sets of actions end in one step.
    node_->runAction(FadeOut::create(1));
    test::tickFrames(30);
    EXPECT_TRUE(removed);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// Hide and Place take no time and would follow the callback in the same frame. The node staying
// visible at (0, 0) shows that the stop cuts the sequence short, while the move started after the
// stop is kept.
TEST_F(ActionControlTest, StopAllFromACallBackEndsTheRestOfTheSequence) {
    node_->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                          node_->stopAllActions();
                                          // This runs from a callback whose own sequence has just
                                          // been stopped, so that action must stay alive until the
                                          // call returns.
                                          node_->runAction(MoveTo::create(0.5f, {100, 0}));
                                      }),
                                      Hide::create(), Place::create({-50, -50}), nullptr));
    test::tickFrames(6);
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    test::tickFrames(30);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));
}

TEST_F(ActionControlTest, InstantActions) {
    struct Case {
        std::string name;
        // Chosen so that the condition in holds is false at the start; otherwise the check before
        // the first frame would prove nothing.
        bool startVisible;
        std::function<Action*()> make;
        std::function<bool(Node*)> holds;
    };
    const auto visible = [](Node* n) { return n->isVisible(); };
    const auto hidden = [](Node* n) { return !n->isVisible(); };
    const Case cases[] = {
        {"Hide", true, [] { return Hide::create(); }, hidden},
        {"Show", false, [] { return Show::create(); }, visible},
        {"HideThenShow", false, [] { return Sequence::create(Hide::create(), Show::create(), nullptr); }, visible},
        {"Toggle", true, [] { return ToggleVisibility::create(); }, hidden},
        {"Place", true, [] { return Place::create({100000, 100000}); },
         [](Node* n) { return n->getPosition() == Vec2(100000, 100000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene_->addChild(n);
        n->setVisible(c.startVisible);
        n->runAction(c.make());
        // runAction only queues the action, and even an instant one waits for the next frame.
        EXPECT_FALSE(c.holds(n)) << "acted inside runAction";
        // One frame is enough for HideThenShow too, since both of its parts take no time.
        test::tickFrames(1);
        EXPECT_TRUE(c.holds(n));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionControlTest, HiddenNodesKeepRunningTheirActions) {
    node_->setVisible(false);
    node_->runAction(MoveBy::create(0.5f, {30, 0}));
    test::tickFrames(30);
    // The last step lands exactly on the target, so no tolerance is needed.
    EXPECT_EQ(node_->getPositionX(), 30);
}

// Runs an action, then its reverse; the node ends where it started.
TEST_F(ActionControlTest, ReversesUndoAndClonesRunAlone) {
    struct Case {
        std::string name;
        std::function<FiniteTimeAction*()> make;
    };
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(0.5f, {40, -20}); }},
        {"JumpBy", [] { return JumpBy::create(0.5f, {40, 0}, 20, 2); }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2, 4); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 270); }},
        {"TintBy", [] { return TintBy::create(0.5f, -100, -50, -25); }},
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.25f, {10, 0}), RotateBy::create(0.25f, 90),
                                                  DelayTime::create(0.1f), nullptr); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(0.5f, {10, 0}), ScaleBy::create(0.25f, 2), nullptr); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.2f, {5, 5}), 3); }},
        {"EaseBackIn", [] { return EaseBackIn::create(MoveBy::create(0.5f, {0, 80})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        Node* twin = Node::create();
        scene_->addChild(n);
        scene_->addChild(twin);
        n->setPosition(10, 10);
        twin->setPosition(10, 10);
        FiniteTimeAction* action = c.make();
        // The clone and the reverse are both taken before the action has run.
        auto* forward = static_cast<FiniteTimeAction*>(action->clone());
        auto* back = static_cast<FiniteTimeAction*>(action->reverse());
        // Stops here if an action has no reverse, before a null could end the sequence early.
        ASSERT_NE(back, nullptr);
        n->runAction(Sequence::create(action, back, nullptr));
        twin->runAction(forward);
        // The longest cases, Sequence and Repeat, last 0.6 s each way. That is 1.2 s or 72 frames,
        // within these 90.
        test::tickFrames(90);
        EXPECT_NEAR(n->getPositionX(), 10, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), 10, 1e-3f);
        EXPECT_NEAR(n->getScaleX(), 1, 1e-5f);
        EXPECT_NEAR(n->getScaleY(), 1, 1e-5f);
        EXPECT_NEAR(n->getRotation(), 0, 1e-3f);
        // The tint goes from white to (155, 205, 230) and back without reaching a limit, so the
        // colour can be compared exactly.
        EXPECT_EQ(n->getColor(), Color3B::white());
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(twin->getNumberOfRunningActions(), 0u);
        // The twin runs the clone without the reverse, so at least one property must differ from
        // its start: ScaleBy shows in the scale, RotateBy in the rotation, TintBy in the colour.
        EXPECT_TRUE(twin->getPosition() != Vec2(10, 10) || twin->getScaleX() != 1 || twin->getRotation() != 0 ||
                    twin->getColor() != Color3B::white())
            << "the clone did not run";
    }
}

TEST_F(ActionControlTest, SpeedCanChangeWhileRunning) {
    auto* speed = Speed::create(MoveBy::create(1, {60, 0}), 1);
    node_->runAction(speed);
    test::tickFrames(30);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3f);
    // At speed 0 the action stands still without finishing, which lets the later change pick it up
    // again.
    speed->setSpeed(0);
    test::tickFrames(30);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3f);
    speed->setSpeed(3);
    // Half of the 1 s move is left. At triple speed that takes 1/6 s, or 10 frames, which brings x
    // from 30 to 60.
    test::tickFrames(10);
    EXPECT_EQ(node_->getPositionX(), 60);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace bw
