#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace {

int liveCount = 0;
struct Counted : bw::Ref {
    Counted() { ++liveCount; }
    ~Counted() override { --liveCount; }
    bool init() { return true; }
};

TEST(RefTest, AutoreleasedObjectDiesWhenPoolDrains) {
    auto* object = bw::createAutoreleased<Counted>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(liveCount, 1);
    bw::AutoreleasePool::instance().drain();
    EXPECT_EQ(liveCount, 0);
}

TEST(RefTest, RetainedObjectOutlivesTheDrain) {
    bw::RefPtr<Counted> held(bw::createAutoreleased<Counted>());
    bw::AutoreleasePool::instance().drain();
    EXPECT_EQ(liveCount, 1);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held.reset();
    EXPECT_EQ(liveCount, 0);
}

// An object autoreleased while the pool drains (here by the destructor of
// one it releases) waits for the next drain.
struct ReleasesAnotherWhenGone : bw::Ref {
    bool init() { return true; }
    ~ReleasesAnotherWhenGone() override { bw::createAutoreleased<Counted>(); }
};

TEST(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    bw::createAutoreleased<ReleasesAnotherWhenGone>();
    bw::AutoreleasePool::instance().drain();
    EXPECT_EQ(liveCount, 1);
    bw::AutoreleasePool::instance().drain();
    EXPECT_EQ(liveCount, 0);
}

int nodesAlive = 0, actionsAlive = 0;
struct CountedNode : bw::Node {
    static CountedNode* create() { return bw::createAutoreleased<CountedNode>(); }
    CountedNode() { ++nodesAlive; }
    ~CountedNode() override { --nodesAlive; }
};
struct CountedWait : bw::ActionInterval {
    static CountedWait* create(float d) {
        auto* a = new CountedWait();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    CountedWait() { ++actionsAlive; }
    ~CountedWait() override { --actionsAlive; }
    Action* clone() const override { return create(duration_); }
};

using RefOwnershipTest = bw::test::EngineTest;

// Plain pointers from `create` stay good while the tree or the running
// action holds the object; each goes as soon as its last holder lets go.
TEST_F(RefOwnershipTest, TheTreeHoldsNodesAndNodesHoldTheirRunningActions) {
    bw::Scene* scene = runEmptyScene();
    CountedNode* parent = CountedNode::create();
    CountedNode* child = CountedNode::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(CountedWait::create(0.5f));
    bw::test::tickFrames(2);  // the pool has drained twice
    EXPECT_EQ(nodesAlive, 2);
    EXPECT_EQ(actionsAlive, 1);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), parent);

    bw::test::tickFrames(30);  // the wait ends: its node lets it go
    EXPECT_EQ(actionsAlive, 0);

    child->runAction(CountedWait::create(10));
    bw::test::tickFrames(1);
    parent->removeFromParent();  // with clean-up: nothing else holds them
    EXPECT_EQ(nodesAlive, 0);
    EXPECT_EQ(actionsAlive, 0);
}

// Removed without clean-up and held elsewhere, a node keeps its action,
// which waits while the node is off stage and goes on when it is back.
TEST_F(RefOwnershipTest, ANodeHeldOffStageKeepsItsActionUntilItIsGone) {
    bw::Scene* scene = runEmptyScene();
    bw::RefPtr<CountedNode> node(CountedNode::create());
    scene->addChild(node.get());
    node->runAction(CountedWait::create(1));
    bw::test::tickFrames(1);
    scene->removeChild(node.get(), false);
    bw::test::tickFrames(120);
    EXPECT_EQ(actionsAlive, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node.get());
    bw::test::tickFrames(58);  // one step was taken before the node left
    EXPECT_EQ(actionsAlive, 1);
    bw::test::tickFrames(1);
    EXPECT_EQ(actionsAlive, 0);
    node->runAction(CountedWait::create(1));
    node->removeFromParentAndCleanup(false);
    node.reset();  // the last holder: the node goes, its action with the pool
    EXPECT_EQ(nodesAlive, 0);
    bw::test::tickFrames(1);
    EXPECT_EQ(actionsAlive, 0);
}

}  // namespace
