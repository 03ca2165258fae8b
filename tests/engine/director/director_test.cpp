/*
 * Exercises the director through its singleton: settings and their reset, coordinate conversion,
 * scene changes, the order of work inside a tick, and stopping. Time moves only when a test ticks
 * frames, so each test can look at the state before and after a given tick. Probe scenes append
 * their life-cycle steps to the fixture's log, which turns the order of exits, entries and
 * destruction into a plain list to compare.
 */
#include <string>
#include <vector>

#include "engine/base/engine_thread.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/logging_scene.h"
#include "support/engine_test.h"
#include "../actions/test_actions.h"

namespace bw {
namespace {

class DirectorTest : public test::EngineTest {
protected:
    std::vector<std::string> log;  // outlives the scenes torn down by TearDown
};

using ProbeScene = bw_test::LoggingScene;

TEST_F(DirectorTest, DefaultsAndSettings) {
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getVisibleSize(), Size(768, 1024));
    EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    d->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 30);
    d->setDisplayStats(true);
    EXPECT_TRUE(d->isDisplayStats());
    d->setProjection(Director::Projection::k2D);
    EXPECT_EQ(d->getProjection(), Director::Projection::k2D);
    d->setVisibleSize({720, 1280});
    // The window size follows the visible size; the test sets no separate value for it.
    EXPECT_EQ(d->getWinSize(), Size(720, 1280));

    // The pointer d is used again afterwards, so the reset has to restore the existing director
    // and not replace it.
    test::EngineTest::SetUp();  // the reset restores every default
    EXPECT_EQ(d->getVisibleSize(), Size(768, 1024));
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(DirectorTest, ViewAndEngineCoordinates) {
    Director* d = Director::getInstance();
    // View coordinates grow downwards and engine coordinates upwards, so y becomes 1024 - y: 0
    // gives 1024 and 1000 gives 24.
    EXPECT_EQ(d->convertToGL({0, 0}), Vec2(0, 1024));
    EXPECT_EQ(d->convertToGL({100, 1000}), Vec2(100, 24));
    d->setVisibleOrigin({10, 20});
    // The origin is added after the flip: x is 0 + 10 and y is 1024 - 0 + 20 = 1044.
    EXPECT_EQ(d->convertToGL({0, 0}), Vec2(10, 1044));
    EXPECT_EQ(d->convertToUI(d->convertToGL({33, 44})), Vec2(33, 44));
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectOnTheNextTickAndReleasesTheOld) {
    Director* d = Director::getInstance();
    ProbeScene* first = ProbeScene::create("a", &log);
    d->runWithScene(first);
    EXPECT_EQ(d->getRunningScene(), first);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.finish"}));
    test::tickFrames(1);
    log.clear();

    ProbeScene* second = ProbeScene::create("b", &log);
    d->replaceScene(second);
    // The call only records the request: until the next tick the old scene stays on stage and no
    // life-cycle step runs.
    EXPECT_EQ(d->getRunningScene(), first);
    EXPECT_TRUE(log.empty());
    test::tickFrames(1);
    EXPECT_EQ(d->getRunningScene(), second);
    // The old scene leaves completely before the new one enters, and it is destroyed last, once
    // the new scene has finished entering.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "b.enter", "b.finish", "a.dead"}));
}

TEST_F(DirectorTest, ReplacingWithTheSceneOnStageIsRefused) {
    Director* d = Director::getInstance();
    Scene* scene = runEmptyScene();
    startLogCapture();
    d->replaceScene(scene);
    test::tickFrames(1);
    EXPECT_EQ(d->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(logContains("already on stage"));
    stopLogCapture();
}

TEST_F(DirectorTest, ReplaceWithoutARunningSceneRunsIt) {
    Scene* scene = Scene::create();
    Director::getInstance()->replaceScene(scene);
    // With nothing on stage there is no scene to take down, so the change happens at once, without
    // a tick.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, ReplaceSceneFromACallbackOfOneOfItsOwnNodes) {
    Director* d = Director::getInstance();
    ProbeScene* first = ProbeScene::create("a", &log);
    d->runWithScene(first);
    Layer* layer = Layer::create();
    first->addChild(layer);
    Node* sprite = Node::create();
    layer->addChild(sprite);
    bool after = false;
    // The scene is replaced from inside an action of a node it owns. The old tree must therefore
    // outlive the callback, which still moves the sprite after asking for the change.
    sprite->runAction(test::TestCall::create([&, sprite] {
        d->replaceScene(ProbeScene::create("b", &log));
        sprite->setPosition(3, 4);  // the node is still alive in its own callback
        after = true;
    }));
    // A second call into the same scene, so that its teardown also has to deal with a timer on the
    // layer.
    layer->schedule([layer](float) { layer->setPositionX(layer->getPositionX() + 1); }, "tick");
    test::tickFrames(1);
    EXPECT_TRUE(after);
    // The change asked for during this tick is complete when the tick ends, including the
    // destruction of the old scene.
    EXPECT_NE(d->getRunningScene(), first);
    EXPECT_NE(std::find(log.begin(), log.end(), "a.dead"), log.end());
    // Further ticks would reach a timer or action still pointing at the destroyed nodes.
    test::tickFrames(3);
}

TEST_F(DirectorTest, TickRunsInputThenPostedWorkThenSchedulerThenPool) {
    Director* d = Director::getInstance();
    Scene* scene = runEmptyScene();
    std::vector<std::string> order;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode, Event*) { order.push_back("input"); };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // The three pieces of work are queued in the reverse of the expected order, so the result
    // shows the tick's own order and not that of registration.
    scene->scheduleOnce([&](float) { order.push_back("scheduler"); }, 0, "s");
    runOnEngineThread([&] { order.push_back("posted"); });
    d->getEventDispatcher()->injectKeyReleased(KeyCode::kBack);
    test::tickFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "posted", "scheduler"}));
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(DirectorTest, StoppedDirectorIgnoresTicks) {
    Director* d = Director::getInstance();
    Scene* scene = runEmptyScene();
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, "s");
    d->stopAnimation();
    EXPECT_FALSE(d->isAnimating());
    test::tickFrames(5);
    EXPECT_EQ(runs, 0);
    d->startAnimation();
    test::tickFrames(5);
    EXPECT_EQ(runs, 5);
    // Ticks ignored while stopped count neither as frames nor as time: ten were sent, five
    // counted, making 5/60 s.
    EXPECT_EQ(d->getFrameCount(), 5u);
    EXPECT_NEAR(d->getTotalTime(), 5.0 / 60, 1e-6);
    d->end();
    EXPECT_TRUE(d->isEnded());
    test::tickFrames(5);
    EXPECT_EQ(runs, 5);
}

}  // namespace
}  // namespace bw
