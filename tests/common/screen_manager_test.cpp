// The router's shared mechanism, on the template test scene.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "common/template_test_scene.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/transition_scene.h"
#include "frontend/level_select.h"
#include "frontend/main_screen.h"
#include "support/game_test.h"

namespace {

// Sends the game from scene to scene through ScreenManager and checks the order of events around
// the fade. A route builds the destination at once, applies its texture and indexScene flags
// within the call, and swaps scenes on a later tick. The checks therefore come in two groups,
// straight after the call and after the clock has moved. TemplateTestScene records which scene was
// running while it was built. The fade lasts 1.5 s, so a tick of 2 gets past it.
class ScreenManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // nextSetup is a static that outlives a test, so it is put back before each one.
        TemplateTestScene::nextSetup() = TemplateTestScene::defaultSetup();
    }

    // Looks at direct children only and returns null when none is a TemplateTestScene. The scene
    // itself must not be null.
    TemplateTestScene* layerOf(bw::Scene* scene) {
        for (bw::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<TemplateTestScene*>(child)) return layer;
        }
        return nullptr;
    }
};

// With no scene to leave, the route still goes through the fade: it is under way after one frame
// and over after another 1.6 s.
TEST_F(ScreenManagerTest, FirstRouteRunsTheDestinationAsTheFirstScene) {
    ScreenManager::route<TemplateTestScene>(ScreenManager::kKeepTextures, ScreenManager::kLeavesSide);
    tickFrames(1);
    EXPECT_TRUE(bw::Director::getInstance()->isInTransition());
    tick(1.6f);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_NE(layerOf(runningScene()), nullptr);
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
}

TEST_F(ScreenManagerTest, DestinationIsBuiltBeforeTheFadeAndReplacesTheOldScene) {
    bw::Scene* old = bw::Scene::create();
    bw::Director::getInstance()->runWithScene(old);
    tickFrames(1);
    ScreenManager::route<TemplateTestScene>(ScreenManager::kKeepTextures, ScreenManager::kLeavesSide);
    EXPECT_EQ(runningScene(), old);  // replacing waits for the next tick
    tickFrames(1);
    EXPECT_TRUE(bw::Director::getInstance()->isInTransition());
    // The two ticks sit on either side of the 1.5 s fade: 1.4 s is still inside it, and 0.2 s more
    // is past it.
    tick(1.4f);
    EXPECT_TRUE(bw::Director::getInstance()->isInTransition());
    tick(0.2f);
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
    TemplateTestScene* step = layerOf(runningScene());
    ASSERT_NE(step, nullptr);
    // addSprites ran inside the route call, while the old scene was still the running one. That
    // scene has been replaced by now, so its pointer is compared and not followed.
    EXPECT_EQ(step->runningDuringSetup, old);
}

TEST_F(ScreenManagerTest, FlagsMarkInsideAndDropUnusedTextures) {
    const struct {
        bool drop;
        bool inside;
    } cases[] = {{true, true}, {true, false}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        // Each round needs an empty texture cache and no scene left from the round before.
        bw::resetEngineForTests();
        indexScene = 0;
        auto* old = bw::Scene::create();
        auto* held = bw::Sprite::create("LS_BG_selection.png");
        // The sprite in the old scene keeps its texture in use, which must protect it even when
        // unused textures are dropped.
        old->addChild(held);
        bw::Director::getInstance()->runWithScene(old);
        tickFrames(1);
        auto* cache = bw::Director::getInstance()->getTextureCache();
        cache->addImage("finished_scene.png");  // nothing holds it

        ScreenManager::route<TemplateTestScene>(c.drop, c.inside);
        // No tick has passed since the route, so these checks show that both flags act within the
        // call.
        EXPECT_EQ(indexScene, c.inside ? 1 : 0);
        EXPECT_EQ(cache->getTextureForKey("finished_scene.png") == nullptr, c.drop);
        EXPECT_NE(cache->getTextureForKey("LS_BG_selection.png"), nullptr);  // still in use
        tick(2);
    }
}

// Starting from 1 tells leaving the value alone apart from clearing it to 0, which a start from 0
// could not show.
TEST_F(ScreenManagerTest, RouteLeavesIndexSceneAsItWasWhenNotMarkingInside) {
    indexScene = 1;
    ScreenManager::route<TemplateTestScene>(ScreenManager::kDropTextures, ScreenManager::kLeavesSide);
    EXPECT_EQ(indexScene, 1);
}

// A route asked for while another is on its way (a late call-back of the
// leaving scene, during the fade or before it starts) is dropped whole.
TEST_F(ScreenManagerTest, ASecondRouteWhileOneIsUnderWayIsDropped) {
    bw::Director::getInstance()->runWithScene(bw::Scene::create());
    tickFrames(1);
    // At 0.0 the second request comes right after the first; at 0.8 it comes about halfway through
    // the 1.5 s fade.
    for (double at : {0.0, 0.8}) {
        SCOPED_TRACE(at);
        ScreenManager::route<TemplateTestScene>(ScreenManager::kKeepTextures, ScreenManager::kLeavesSide);
        tick(float(at));
        auto* cache = bw::Director::getInstance()->getTextureCache();
        // Added after the first route, so a drop by one of the later requests would be what
        // removes it.
        cache->addImage("finished_scene.png");
        // Both requests below would set this to 1 if they got through, the first by building the
        // recipe selection and the second by its flag.
        indexScene = 0;
        ScreenManager::onLevelSelect();
        ScreenManager::route<TemplateTestScene>(ScreenManager::kDropTextures, ScreenManager::kMarksInside);
        EXPECT_EQ(indexScene, 0);
        EXPECT_NE(cache->getTextureForKey("finished_scene.png"), nullptr);
        tick(2);
        EXPECT_NE(layerOf(runningScene()), nullptr);
        // The first 2 s finish the fade. Another 2 s would bring up a request that had been queued
        // instead of dropped.
        tick(2);
        EXPECT_NE(layerOf(runningScene()), nullptr);
    }
    // Once the fade is over, routes work again.
    ScreenManager::onLevelSelect();
    tick(2);
    EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
}

// The front end's routes keep unused textures and leave indexScene alone
// (the recipe selection sets it itself).
TEST_F(ScreenManagerTest, FrontEndRoutesOpenTheirScenes) {
    struct Case {
        const char* name;
        void (*route)();
        bool (*isDestination)(bw::Scene*);
        // The value expected as soon as the route returns. It is 1 for the recipe selection
        // because building that scene happens inside the call.
        int indexAfter;
    };
    const Case cases[] = {
        {"title", &ScreenManager::OnMainScreen,
         [](bw::Scene* s) { return firstChildOf<MainScreen>(s) != nullptr; }, 0},
        {"recipe selection", &ScreenManager::onLevelSelect,
         [](bw::Scene* s) { return firstChildOf<LevelSelect>(s) != nullptr; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bw::resetEngineForTests();
        indexScene = 0;
        bw::Director::getInstance()->runWithScene(bw::Scene::create());
        tickFrames(1);
        auto* cache = bw::Director::getInstance()->getTextureCache();
        cache->addImage("finished_scene.png");
        c.route();
        EXPECT_NE(cache->getTextureForKey("finished_scene.png"), nullptr);
        EXPECT_EQ(indexScene, c.indexAfter);
        tickFrames(1);
        // During the fade the running scene is the transition itself, so the destination has to be
        // read through getInScene.
        auto* fade = dynamic_cast<bw::TransitionScene*>(runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
        EXPECT_TRUE(c.isDestination(fade->getInScene()));
        tick(2);
    }
}

}  // namespace
