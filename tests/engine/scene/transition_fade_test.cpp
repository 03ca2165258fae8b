#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "support/engine_test.h"
#include "engine/logging_scene.h"
#include "../actions/test_actions.h"

namespace bw {
namespace {

using bw_test::LoggingScene;

// Every entry carries the frame it happened in.
LoggingScene* loggingScene(std::string name, std::vector<std::string>* log) {
    return LoggingScene::create(std::move(name), log, true);
}

class TransitionFadeTest : public test::EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(TransitionFadeTest, HandsOverAtTheEndOfTheFade) {
    Director* d = Director::getInstance();
    LoggingScene* oldScene = loggingScene("old", &log);
    d->runWithScene(oldScene);
    test::tickFrames(10);
    log.clear();

    // Built completely while the old scene still runs.
    LoggingScene* newScene = loggingScene("new", &log);
    Layer* layer = Layer::create();
    newScene->addChild(layer);
    int steps = 0;
    layer->runAction(test::TestEveryStep::create(10, [&](float) { ++steps; }));
    int selectorRuns = 0;
    layer->schedule([&](float) { ++selectorRuns; }, "every");
    TransitionFade* fade = TransitionFade::create(1.5f, newScene, Color3B(10, 20, 30));
    ASSERT_NE(fade, nullptr);
    d->replaceScene(fade);
    EXPECT_EQ(d->getRunningScene(), oldScene);

    test::tickFrames(1);  // frame 11: the fade starts
    EXPECT_EQ(d->getRunningScene(), fade);
    EXPECT_TRUE(d->isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"new.enter@11", "old.exitStart@11"}));
    EXPECT_EQ(fade->getOverlay()->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(fade->getOverlay()->getOpacity(), 0);

    test::tickFrames(22);  // a quarter: half covered, old scene shows
    EXPECT_NEAR(fade->getOverlay()->getOpacity(), 125, 2);
    EXPECT_TRUE(oldScene->isVisible());
    EXPECT_FALSE(newScene->isVisible());
    EXPECT_EQ(steps, 22);  // the new scene's actions run from the start of the fade
    EXPECT_EQ(selectorRuns, 22);

    test::tickFrames(23);  // half way: fully covered, the new scene shows
    EXPECT_EQ(fade->getOverlay()->getOpacity(), 255);
    EXPECT_FALSE(oldScene->isVisible());
    EXPECT_TRUE(newScene->isVisible());

    log.clear();
    test::tickFrames(44);  // frame 100: one step short of the end
    EXPECT_TRUE(d->isInTransition());
    EXPECT_TRUE(log.empty());
    test::tickFrames(1);  // frame 101: 90 steps of 1/60 s make 1.5 s
    EXPECT_EQ(d->getRunningScene(), newScene);
    EXPECT_FALSE(d->isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"old.exit@101", "old.dead@101", "new.finish@101"}));
    EXPECT_EQ(newScene->getParent(), nullptr);
    EXPECT_TRUE(newScene->isRunning());
    EXPECT_EQ(steps, 90);
}

TEST_F(TransitionFadeTest, FirstSceneThroughAFade) {
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getRunningScene(), nullptr);
    LoggingScene* first = loggingScene("first", &log);
    d->replaceScene(TransitionFade::create(0.5f, first));
    EXPECT_TRUE(d->isInTransition());
    EXPECT_TRUE(first->isRunning());
    test::tickFrames(30);
    EXPECT_EQ(d->getRunningScene(), first);
    EXPECT_EQ(log.back(), "first.finish@30");
}

TEST_F(TransitionFadeTest, ReplacementAskedDuringAFadeWaitsForItsEnd) {
    Director* d = Director::getInstance();
    runEmptyScene();
    RefPtr<Scene> second(Scene::create());
    d->replaceScene(TransitionFade::create(0.5f, second.get()));
    test::tickFrames(10);
    Scene* third = Scene::create();
    d->replaceScene(third);
    test::tickFrames(20);
    EXPECT_TRUE(d->isInTransition());
    test::tickFrames(1);  // the fade ends on frame 31, then the waiting scene runs
    EXPECT_EQ(d->getRunningScene(), third);
    EXPECT_FALSE(second->isRunning());
}

TEST_F(TransitionFadeTest, RouteFromACallbackOfTheRunningScene) {
    Director* d = Director::getInstance();
    LoggingScene* oldScene = loggingScene("old", &log);
    d->runWithScene(oldScene);
    Node* button = Node::create();
    oldScene->addChild(button);
    button->runAction(test::TestCall::create([&] {
        d->replaceScene(TransitionFade::create(0.25f, loggingScene("new", &log)));
    }));
    test::tickFrames(1);  // asked for in frame 1's actions, the fade starts at its end
    EXPECT_TRUE(d->isInTransition());
    test::tickFrames(15);
    EXPECT_FALSE(d->isInTransition());
    EXPECT_NE(std::find(log.begin(), log.end(), "old.dead@16"), log.end());
}

TEST_F(TransitionFadeTest, RefusesAMissingOrRunningScene) {
    EXPECT_EQ(TransitionFade::create(1, nullptr), nullptr);
    Scene* running = runEmptyScene();
    EXPECT_EQ(TransitionFade::create(1, running), nullptr);
}

}  // namespace
}  // namespace bw
