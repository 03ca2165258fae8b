/*
 * Checks the order in which the input dispatcher offers touches and keys to listeners, who may
 * claim or swallow them, and which nodes and scenes get nothing. Listeners made by the fixture's
 * helpers append to one shared log, and a test compares that log with the exact sequence it
 * expects. Input waits in a queue until a frame is ticked, so a test injects first, ticks next and
 * reads the log last. Clearing the log between steps makes the next comparison cover that step
 * alone.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "support/engine_test.h"

namespace bw {
namespace {

// The helpers' handlers write to the log through this, so they may run only while the fixture
// lives. They capture name and claim by value because the helper's arguments are gone by the time
// an event comes.
class EventDispatcherTest : public test::EngineTest {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A one-by-one listener on `node` that claims every touch (or none) and
    // logs "<name>.<phase>".
    EventListenerTouchOneByOne* oneByOne(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        // A null node leaves the listener unregistered, so that the caller can add it with a fixed
        // priority instead.
        if (node) {
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }

    // An all-at-once listener on `node` that logs "<name>.<phase>".
    EventListenerTouchAllAtOnce* allAtOnce(Node* node, const std::string& name) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ".began"); };
        l->onTouchesMoved = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ".moved"); };
        l->onTouchesEnded = [this, name](const std::vector<Touch*>&, Event*) { log.push_back(name + ".ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    EventListenerKeyboard* keyboard(Node* node, const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [this, name](KeyCode key, Event*) { log.push_back(name + ".key" + std::to_string(int(key))); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    // A fresh engine running a scene of two layers, the second in front.
    std::pair<Layer*, Layer*> freshBackAndFront() {
        test::EngineTest::SetUp();
        // The log belongs to the fixture, not the engine, so it would otherwise carry one table
        // row's lines into the next.
        log.clear();
        Scene* scene = runEmptyScene();
        Layer* back = Layer::create();
        Layer* front = Layer::create();
        scene->addChild(back);
        scene->addChild(front);
        return {back, front};
    }

    // One finger goes down at x 100, moves to 110 and lifts at 120. The three phases are queued
    // before a single tick, so listeners see began, moved and ended within one frame.
    void drag() {
        test::touchBegan(1, {100, 100});
        test::touchMoved(1, {110, 100});
        test::touchEnded(1, {120, 100});
        test::tickFrames(1);
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The view counts y down from the top and the engine counts it up from the bottom. The expected
// values imply a height of 1024: 1024 - 24 = 1000 and 1024 - 400 = 624, with x unchanged.
TEST_F(EventDispatcherTest, TouchesArriveInEngineCoordinates) {
    Scene* scene = runEmptyScene();
    auto* l = EventListenerTouchOneByOne::create();
    Vec2 began, ended, start;
    l->onTouchBegan = [&](Touch* t, Event*) {
        began = t->getLocation();
        // Without this claim onTouchEnded would not run, and ended and start would stay zero.
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) {
        ended = t->getLocation();
        start = t->getStartLocation();
        EXPECT_EQ(t->getLocationInView(), Vec2(300, 400));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    dispatcher()->injectTouchBegan(3, {100, 24});  // view: y down from the top
    dispatcher()->injectTouchEnded(3, {300, 400});
    EXPECT_EQ(began, Vec2());  // queued until the tick
    test::tickFrames(1);
    EXPECT_EQ(began, Vec2(100, 1000));
    EXPECT_EQ(ended, Vec2(300, 624));
    EXPECT_EQ(start, Vec2(100, 1000));
}

// The front layer is asked first although its listener is registered second, so the scene graph
// decides and not the order of registration. Moved and ended go only to a listener that returned
// true from began.
TEST_F(EventDispatcherTest, ClaimAndSwallowAcrossTwoOverlappingLayers) {
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows, backClaims;
        Log expected;
    };
    // Swallowing counts only together with a claim. In the third row front has swallow set but
    // declines, so back still gets the whole touch; in the last row both see began and nothing
    // more.
    const Case cases[] = {
        {"front claims and swallows", true, true, true, {"front.began", "front.moved", "front.ended"}},
        {"front claims, lets through", true, false, true,
         {"front.began", "back.began", "front.moved", "back.moved", "front.ended", "back.ended"}},
        {"front declines", false, true, true, {"front.began", "back.began", "back.moved", "back.ended"}},
        {"nobody claims", false, false, false, {"front.began", "back.began"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [back, front] = freshBackAndFront();
        oneByOne(back, "back", c.backClaims, true);
        oneByOne(front, "front", c.frontClaims, c.frontSwallows);
        drag();
        EXPECT_EQ(log, c.expected);
    }
}

// One-by-one listeners go before all-at-once ones, even one drawn behind
// them: the touch it swallows never reaches the all-at-once listener.
TEST_F(EventDispatcherTest, OneByOneListenersGoFirstAndWhatTheySwallowIsNoAllAtOnceListenersTouch) {
    struct Case {
        const char* what;
        bool backClaims, backSwallows;
        Log expected;
    };
    // The all-at-once listener has no claim to make and gets whatever is not swallowed. In the
    // last row back declines, so it logs began alone while front logs all three phases.
    const Case cases[] = {
        {"back claims and swallows", true, true, {"back.began", "back.moved", "back.ended"}},
        {"back claims, lets through", true, false,
         {"back.began", "front.began", "back.moved", "front.moved", "back.ended", "front.ended"}},
        {"back declines", false, true, {"back.began", "front.began", "front.moved", "front.ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [back, front] = freshBackAndFront();
        oneByOne(back, "back", c.backClaims, c.backSwallows);
        allAtOnce(front, "front");
        drag();
        EXPECT_EQ(log, c.expected);
    }
}

// Of two swallowing listeners on one node, the first registered gets the
// touch, whichever of them is enabled, removed or added again later.
TEST_F(EventDispatcherTest, OfTwoSwallowingListenersOnOneNodeTheFirstRegisteredGetsTheTouch) {
    Scene* scene = runEmptyScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    oneByOne(layer, "first", true, true);
    auto* second = oneByOne(layer, "second", true, true);
    drag();
    EXPECT_EQ(log, (Log{"first.began", "first.moved", "first.ended"}));
    log.clear();
    // Off and on again with no tick between: the listener must keep its place behind first instead
    // of being registered anew.
    second->setEnabled(false);
    second->setEnabled(true);
    drag();
    EXPECT_EQ(log, (Log{"first.began", "first.moved", "first.ended"})) << "re-enabling does not move it ahead";
}

// The order is the drawing order read backwards. With z -1 aChild is drawn before its parent, so
// it comes after a, but still ahead of b, whose z of 0 is below a's 5. The scene is drawn first
// and asked last. No listener claims, so the touch passes through all four and its end logs
// nothing.
TEST_F(EventDispatcherTest, FrontMostNodeFirstByZOrderAndArrival) {
    Scene* scene = runEmptyScene();
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    Node* aChild = Node::create();
    scene->addChild(a, 5);
    scene->addChild(b, 0);
    a->addChild(aChild, -1);  // behind its parent
    oneByOne(a, "a", false, false);
    oneByOne(b, "b", false, false);
    oneByOne(aChild, "aChild", false, false);
    oneByOne(scene, "scene", false, false);
    test::tap({10, 10});
    EXPECT_EQ(log, (Log{"a.began", "aChild.began", "b.began", "scene.began"}));
    log.clear();
    // The new z must also count for listeners that an earlier tap has already put in order, and
    // aChild stays right behind a.
    b->setLocalZOrder(5);  // same z as `a`, but arrived later: now in front
    test::tap({10, 10});
    EXPECT_EQ(log, (Log{"b.began", "a.began", "aChild.began", "scene.began"}));
}

// Fixed priorities run in ascending order, negative ones ahead of the scene graph and positive
// ones after it: -5, -1, graph, 1. The listeners are added in a different order, so that order
// cannot pass by accident.
TEST_F(EventDispatcherTest, FixedPrioritiesAroundTheSceneGraph) {
    Scene* scene = runEmptyScene();
    oneByOne(scene, "graph", false, false);
    auto* late = oneByOne(nullptr, "late", false, false);
    auto* early = oneByOne(nullptr, "early", false, false);
    auto* earliest = oneByOne(nullptr, "earliest", false, false);
    dispatcher()->addEventListenerWithFixedPriority(late, 1);
    dispatcher()->addEventListenerWithFixedPriority(early, -1);
    dispatcher()->addEventListenerWithFixedPriority(earliest, -5);
    test::tap({10, 10});
    EXPECT_EQ(log, (Log{"earliest.began", "early.began", "graph.began", "late.began"}));
}

// Switching a listener off skips deliveries but does not drop a touch it has claimed. The move to
// x 20 is lost, while the move to 30 and the end arrive, which gives one moved line and not two.
TEST_F(EventDispatcherTest, DisabledListenerMissesEventsAndCatchesUpWhenEnabled) {
    Scene* scene = runEmptyScene();
    auto* l = oneByOne(scene, "l", true, true);
    test::touchBegan(1, {10, 10});
    // The tick has to come before the toggle. Without it began would still be in the queue and
    // would be handled with the listener already off.
    test::tickFrames(1);
    l->setEnabled(false);
    test::touchMoved(1, {20, 10});
    test::tickFrames(1);
    l->setEnabled(true);
    test::touchMoved(1, {30, 10});
    test::touchEnded(1, {30, 10});
    test::tickFrames(1);
    EXPECT_EQ(log, (Log{"l.began", "l.moved", "l.ended"}));

    // A touch that begins while it is off never reaches it.
    log.clear();
    l->setEnabled(false);
    test::touchBegan(2, {10, 10});
    test::tickFrames(1);
    l->setEnabled(true);
    // The listener is on again but never claimed touch 2, so the end must not reach it.
    test::touchEnded(2, {10, 10});
    test::tickFrames(1);
    EXPECT_TRUE(log.empty());
}

// The number after began is the size of the touch vector; the one after moved is the step in x,
// 110 - 100 = 10.
TEST_F(EventDispatcherTest, AllAtOnceListenerGetsEveryPhase) {
    Scene* scene = runEmptyScene();
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) { log.push_back("began" + std::to_string(ts.size())); };
    l->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) {
        log.push_back("moved" + std::to_string(int(ts[0]->getDelta().x)));
    };
    l->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    drag();
    EXPECT_EQ(log, (Log{"began1", "moved10", "ended"}));
}

// Only the popup listener is marked to work with the dispatcher off. It does not swallow, so once
// the dispatcher is on again the scene gets the tap too.
TEST_F(EventDispatcherTest, DispatcherSwitchedOffExceptMarkedListeners) {
    Scene* scene = runEmptyScene();
    Layer* popup = Layer::create();
    scene->addChild(popup);
    oneByOne(scene, "scene", true, false);
    auto* pop = oneByOne(popup, "popup", true, false);
    pop->setWorksWhenDispatcherDisabled(true);
    keyboard(scene, "scene");
    dispatcher()->setEnabled(false);
    EXPECT_FALSE(dispatcher()->isEnabled());
    test::tap({10, 10});
    // The keyboard listener is not marked, so this key is lost and not kept for later: it is
    // missing from the second log as well.
    dispatcher()->injectKeyReleased(KeyCode::kBack);
    test::tickFrames(1);
    EXPECT_EQ(log, (Log{"popup.began", "popup.ended"}));
    log.clear();
    dispatcher()->setEnabled(true);
    test::tap({10, 10});
    EXPECT_EQ(log, (Log{"popup.began", "scene.began", "popup.ended", "scene.ended"}));
}

// Covers a hidden node, a visible node under a hidden parent and a node that belongs to no scene.
// Their listeners would claim, so a wrong delivery would show up in the log.
TEST_F(EventDispatcherTest, NodesOffStageOrHiddenGetNothing) {
    Scene* scene = runEmptyScene();
    Layer* hiddenParent = Layer::create();
    Node* inHidden = Node::create();
    hiddenParent->addChild(inHidden);
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    Node* offStage = Node::create();
    // No parent holds this node, so the extra reference keeps it alive across ticks until the
    // release at the end.
    offStage->retain();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    oneByOne(offStage, "offStage", true, false);
    oneByOne(hidden, "hidden", true, false);
    oneByOne(inHidden, "inHidden", true, false);
    oneByOne(scene, "scene", false, false);
    test::tap({10, 10});
    EXPECT_EQ(log, (Log{"scene.began"}));
    offStage->release();
}

// The handler removes the very node it is registered on, so the dispatcher must keep that node
// alive until the call returns. The claim does not swallow, so back still gets its full touch in
// the same frame.
TEST_F(EventDispatcherTest, RemovingANodeFromItsOwnTouchHandlerIsSafe) {
    Scene* scene = runEmptyScene();
    Layer* back = Layer::create();
    scene->addChild(back);
    oneByOne(back, "back", true, false);
    Node* item = Node::create();
    scene->addChild(item);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, item](Touch*, Event*) {
        item->removeFromParent();  // drops the last reference but ours
        item->setPosition(5, 5);   // still alive until the handler returns
        log.push_back("item.began");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, item);
    test::tickFrames(1);  // the pool lets go of `item` and the listener
    drag();
    EXPECT_EQ(log, (Log{"item.began", "back.began", "back.moved", "back.ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(EventDispatcherTest, KeyReleasedReachesTheRunningSceneOnly) {
    Scene* first = runEmptyScene();
    keyboard(first, "first");
    Scene* second = Scene::create();
    Layer* layer = Layer::create();
    second->addChild(layer);
    keyboard(layer, "second");
    // The replacement is built and asked for; input of this tick still goes
    // to the scene on stage.
    Director::getInstance()->replaceScene(second);
    dispatcher()->injectKeyReleased(KeyCode::kBack);
    test::tickFrames(1);
    EXPECT_EQ(log, (Log{"first.key6"}));
    log.clear();
    // Second is on stage by now: the tick above delivered its key first and changed the scene
    // afterwards.
    dispatcher()->injectKeyReleased(KeyCode::kBack);
    test::tickFrames(1);
    EXPECT_EQ(log, (Log{"second.key6"}));
}

// A handler that asks for a scene change: the rest of its batch (another
// key, a tap in the same frame) no longer reaches the leaving scene.
TEST_F(EventDispatcherTest, AfterAHandlerAsksForASceneChangeTheRestOfTheBatchIsDropped) {
    Scene* first = runEmptyScene();
    Scene* second = Scene::create();
    keyboard(second, "second");
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this, second](KeyCode key, Event*) {
        log.push_back("first.key" + std::to_string(int(key)));
        Director::getInstance()->replaceScene(second);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, first);
    oneByOne(first, "first", true, false);
    dispatcher()->injectKeyReleased(KeyCode::kBack);
    // This key and the touch after it wait in the queue behind kBack. First has a listener for
    // both, so they stay out of the log only because the batch is dropped.
    dispatcher()->injectKeyReleased(KeyCode::kMenu);
    test::touchBegan(1, {100, 100});
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    test::tickFrames(1);
    EXPECT_EQ(log, (Log{"first.key6"}));
    // The one tick ran the handler and carried out the change it asked for.
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    log.clear();
    dispatcher()->injectKeyReleased(KeyCode::kBack);
    test::tickFrames(1);
    EXPECT_EQ(log, (Log{"second.key6"}));
}

// Both scenes listen for touches and keys, so a delivery to either side of the fade would be
// logged.
TEST_F(EventDispatcherTest, NothingIsDeliveredWhileATransitionRuns) {
    Scene* first = runEmptyScene();
    oneByOne(first, "first", true, false);
    keyboard(first, "first");
    Scene* second = Scene::create();
    oneByOne(second, "second", true, false);
    keyboard(second, "second");
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, second));
    test::tickFrames(1);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    // A fade of 0.5 seconds in 30 steps means 1/60 of a second per frame, so the loop count has to
    // follow the duration.
    for (int i = 0; i < 30; ++i) {  // the fade's 30 steps, the last one ends it
        dispatcher()->injectKeyReleased(KeyCode::kBack);
        test::tap({10, 10});
    }
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    // Only this tap is logged, and by second alone: what came during the fade was dropped, not
    // stored.
    test::tap({10, 10});
    EXPECT_EQ(log, (Log{"second.began", "second.ended"}));
}

// Listeners are taken out by their own pointer and then by the node they hang on. The final count
// of 0 shows that neither way leaves an entry behind.
TEST_F(EventDispatcherTest, RemovedListenersStopReceiving) {
    Scene* scene = runEmptyScene();
    auto* l = oneByOne(scene, "l", true, false);
    EXPECT_TRUE(l->isRegistered());
    dispatcher()->removeEventListener(l);
    test::tap({10, 10});
    EXPECT_TRUE(log.empty());
    oneByOne(scene, "m", true, false);
    dispatcher()->removeEventListenersForTarget(scene);
    test::tap({10, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

}  // namespace
}  // namespace bw
