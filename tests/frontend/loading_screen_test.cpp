/*
 * Checks the loading scene from launch to title: layout, animations, the eight-second bar, music,
 * the input guard and the banner. A test either puts the scene on stage directly, goes through the
 * router, or just builds it, then moves time with tick and tickFrames and reads the scene's nodes.
 * The scene also talks through globals such as RingIndex, indexScene and isAdActive and through
 * engine singletons, so the order of setting them, opening the scene and ticking matters. Recorded
 * audio and Java calls are cleared before the step under test, so that earlier activity is not
 * counted.
 */
#include "frontend/loading_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/transition_scene.h"
#include "engine/storage/user_default.h"
#include "engine/ui/progress_timer.h"
#include "frontend/main_screen.h"
#include "support/game_test.h"

namespace {

using Call = bw::AudioEngine::CallKind;

class LoadingScreenTest : public GameTest {
protected:
    // The scene on stage at once, without the router's fade (a fade drops
    // input of its own, which would hide the scene's gating).
    LoadingScreen* openDirectly() {
        // createScene builds the nodes, runWithScene hands the scene to the director, and one
        // frame puts it on stage. Tests that measure exact times must allow for that frame.
        bw::Scene* scene = LoadingScreen::createScene();
        bw::Director::getInstance()->runWithScene(scene);
        tickFrames(1);
        return loadingScreen();
    }

    // Looks among the running scene's children first, then one level deeper, because during a fade
    // the running scene is the transition and the real scenes are its children. Returns null when
    // neither level has one. With two loading scenes in one fade it returns the first found, so
    // EachVisitStartsTheBarAgain searches by itself.
    LoadingScreen* loadingScreen() const {
        bw::Scene* scene = runningScene();
        if (!scene) return nullptr;
        for (bw::Node* child : scene->getChildren())
            if (auto* screen = dynamic_cast<LoadingScreen*>(child)) return screen;
        // Inside the router's fade.
        for (bw::Node* child : scene->getChildren())
            for (bw::Node* inner : child->getChildren())
                if (auto* screen = dynamic_cast<LoadingScreen*>(inner)) return screen;
        return nullptr;
    }

    // Counts the calls of one kind in the audio history, which goes back to the last clearHistory.
    static int count(Call kind) {
        int n = 0;
        for (const auto& call : bw::AudioEngine::getInstance()->history()) n += call.kind == kind ? 1 : 0;
        return n;
    }
};

// Counts what reaches listeners registered outside the scene.
struct InputProbe {
    // The listeners have a fixed priority and belong to no node, so a zero count means that the
    // dispatcher itself passed nothing on. The callbacks capture this: the probe must stay alive
    // and in place while events are sent.
    int touches = 0, keys = 0;
    InputProbe() {
        auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
        auto* touch = bw::EventListenerTouchAllAtOnce::create();
        touch->onTouchesBegan = [this](const std::vector<bw::Touch*>&, bw::Event*) { ++touches; };
        dispatcher->addEventListenerWithFixedPriority(touch, -1);
        auto* key = bw::EventListenerKeyboard::create();
        key->onKeyReleased = [this](bw::KeyCode, bw::Event*) { ++keys; };
        dispatcher->addEventListenerWithFixedPriority(key, -1);
    }
};

TEST_F(LoadingScreenTest, TheLaunchOpensItBehindTheFadeAndItsBarFillsInEightSeconds) {
    createAppDelegate();
    // Goes through the real launch path, so the scene arrives inside the router's fade and
    // loadingScreen has to find it one level down.
    ASSERT_TRUE(heldAppDelegate()->launch());
    tickFrames(1);
    LoadingScreen* screen = loadingScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(bw::Director::getInstance()->isInTransition());
    ASSERT_NE(screen->loadingBar, nullptr);
    EXPECT_EQ(screen->loadingBar->getSprite()->getFileName(), "loadnig_line_inside.png");
    EXPECT_EQ(screen->loadingBar->getParent(), screen->barBackSprite);

    // Bar: percentage at whole seconds after the scene came on stage.
    const struct {
        float at;
        float percent;
    } samples[] = {{0, 0}, {4, 50}, {8, 100}};
    // Turns the absolute sample times into steps for tick: 0, then 4, then another 4 seconds.
    float elapsed = 0;
    for (const auto& s : samples) {
        tick(s.at - elapsed);
        elapsed = s.at;
        // One frame at 60 per second moves the bar by 100 / 480, about 0.21 percent, so the
        // reading may be one frame off, with 0.01 more for rounding.
        EXPECT_NEAR(screen->loadingBar->getPercentage(), s.percent, 100.0f / (8 * 60) + 0.01f) << "at " << s.at;
    }
    // No action left on the bar means that the fill has ended and does not repeat.
    EXPECT_EQ(screen->loadingBar->getNumberOfRunningActions(), 0u);
    // Full: the fade to the title has begun, and the title comes once.
    auto* director = bw::Director::getInstance();
    tickFrames(1);
    ASSERT_TRUE(director->isInTransition());
    // The cast relies on the assertion above: only during a transition is the running scene a
    // TransitionScene.
    auto* fade = static_cast<bw::TransitionScene*>(runningScene());
    MainScreen* title = firstChildOf<MainScreen>(fade->getInScene());
    ASSERT_NE(title, nullptr);
    tick(1.5f);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(firstChildOf<MainScreen>(runningScene()), title);
    // The same title pointer after three more seconds shows that no second switch has replaced it.
    tick(3);
    EXPECT_EQ(firstChildOf<MainScreen>(runningScene()), title);
    destroyAppDelegate();
}

TEST_F(LoadingScreenTest, LayoutFollowsTheVisibleSize) {
    // The scales come from a 768 by 1024 layout: 720 / 768 = 0.9375 and 1280 / 1024 = 1.25.
    setVisibleSize(720, 1280);  // scaleX 0.9375, scaleY 1.25
    // Built as the router builds it, while another scene runs, but not on
    // stage yet: nothing has moved.
    ensureRunningScene();
    bw::Scene* scene = LoadingScreen::createScene();
    auto* screen = firstChildOf<LoadingScreen>(scene);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->titleSprite, nullptr);
    // The rays are a child of the title, so their centre is expected in the title's own unscaled
    // units.
    const bw::Size title = screen->titleSprite->getContentSize();
    // Nodes placed on the layer carry the screen scales in position and scale. Those placed on
    // another sprite inherit its scale, so their positions stay unscaled and their own scale is 1.
    const struct {
        const char* name;
        bw::Node* node;
        bw::Node* parent;
        int z;
        bw::Vec2 position, scale;
    } nodes[] = {
        {"background", screen->bgSprite, screen, 0, {360, 640}, {0.9375f, 1.25f}},
        {"title", screen->titleSprite, screen, 0, {360, 699.691162f * 1.25f}, {0.9375f, 1.25f}},
        {"rays", screen->raysSprite, screen->titleSprite, -1, {title.width / 2, title.height / 2}, {1, 1}},
        {"bar frame", screen->barBackSprite, screen, 0, {410.955627f * 0.9375f, 307.336823f * 1.25f},
         {0.9375f, 1.25f}},
        {"bar", screen->loadingBar, screen->barBackSprite, 0, {1.400955f, 23}, {1, 1}},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.name);
        ASSERT_NE(n.node, nullptr);
        EXPECT_EQ(n.node->getParent(), n.parent);
        EXPECT_EQ(n.node->getLocalZOrder(), n.z);
        EXPECT_NEAR(n.node->getPositionX(), n.position.x, 1e-3);
        EXPECT_NEAR(n.node->getPositionY(), n.position.y, 1e-3);
        EXPECT_FLOAT_EQ(n.node->getScaleX(), n.scale.x);
        EXPECT_FLOAT_EQ(n.node->getScaleY(), n.scale.y);
    }
    // Same z-order: the order of adding draws the background first, the bar
    // frame last.
    std::vector<bw::Node*> order;
    for (bw::Node* child : screen->getChildren())
        if (child == screen->bgSprite || child == screen->titleSprite || child == screen->barBackSprite)
            order.push_back(child);
    EXPECT_EQ(order, (std::vector<bw::Node*>{screen->bgSprite, screen->titleSprite, screen->barBackSprite}));

    // The bar grows from its left edge, only across.
    bw::ProgressTimer* bar = screen->loadingBar;
    EXPECT_EQ(bar->getType(), bw::ProgressTimer::Type::kBar);
    EXPECT_EQ(bar->getAnchorPoint(), bw::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getMidpoint(), bw::Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), bw::Vec2(1, 0));
    EXPECT_EQ(bar->getPercentage(), 0);
    // Its image lender sits on the layer, far outside the screen.
    bw::Sprite* lender = bar->getSprite();
    EXPECT_EQ(lender->getParent(), screen);
    EXPECT_EQ(lender->getLocalZOrder(), 1);
    EXPECT_FALSE(lender->getBoundingBox().intersectsRect(bw::Rect(0, 0, 720, 1280)));
    // No template menu and no hint hands.
    EXPECT_EQ(screen->menu, nullptr);
    for (bw::Sprite* hand : screen->hintHands) EXPECT_EQ(hand, nullptr);
}

TEST_F(LoadingScreenTest, TheTitleWobblesEverySecondAndTheRaysTurnEveryThree) {
    setVisibleSize(720, 1280);
    // The wobble and the rays start when the scene comes on stage, so this test needs a running
    // scene, not just a built one.
    LoadingScreen* screen = openDirectly();
    ASSERT_NE(screen, nullptr);
    const float sx = 0.9375f, sy = 1.25f;
    // The scale at the end of each 0.2 s step, over two cycles.
    const bw::Vec2 steps[] = {{1.1f * sx, sy}, {sx, 1.1f * sy}, {1.1f * sx, 1.1f * sy}, {1.1f * sx, sy}, {sx, sy}};
    // openDirectly has already run one frame, so the actions started one frame before the present
    // time.
    const double start = bw::Director::getInstance()->getTotalTime() - kFrame;  // on stage
    for (int i = 0; i < 10; ++i) {
        // Each tick aims at an absolute time, so frame rounding does not add up over the ten
        // steps. For i = 4 the target is start + 1.0, the end of the first cycle.
        tick(float(start + 0.2 * (i + 1) - bw::Director::getInstance()->getTotalTime()));
        SCOPED_TRACE(i);
        // Within a frame of the step's end: a twelfth of a step.
        EXPECT_NEAR(screen->titleSprite->getScaleX(), steps[i % 5].x, 0.1f * sx / 12 + 1e-4f);
        EXPECT_NEAR(screen->titleSprite->getScaleY(), steps[i % 5].y, 0.1f * sy / 12 + 1e-4f);
    }
    // 2 s in: two thirds of a clockwise turn; a turn every 3 s from then on.
    EXPECT_NEAR(screen->raysSprite->getRotation(), 240, 2.5);
    // 3.5 s in total at 120 degrees a second is 420 degrees, which is 60 after a full turn. The
    // fmod makes the check hold whether or not the rotation is wrapped.
    tick(1.5f);
    EXPECT_NEAR(std::fmod(screen->raysSprite->getRotation(), 360.0f), 60, 2.5);
    EXPECT_EQ(screen->raysSprite->getNumberOfRunningActions(), 1u);
}

// The loading scene's input pause first stops what the background runs, so a
// shorter pause started during a longer one ends the touch guard early.
TEST_F(LoadingScreenTest, TouchOffRestartsTheTouchGuard) {
    LoadingScreen* screen = openDirectly();
    auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    // The guard's timer is an action on the background, which is why the count of running actions
    // tells whether a guard is pending.
    EXPECT_GT(screen->bgSprite->getNumberOfRunningActions(), 0u);
    tick(1);
    EXPECT_EQ(screen->bgSprite->getNumberOfRunningActions(), 0u);  // 1 s: the guard is gone
    EXPECT_TRUE(dispatcher->isEnabled());

    screen->TouchOff(3);
    EXPECT_FALSE(dispatcher->isEnabled());
    tick(0.5f);
    // Replaces the 3 s guard after 0.5 s. Input is due back 1.5 s after the first call instead of
    // 3 s, and the extra frame below lets the new timer finish.
    screen->TouchOff(1);
    tick(1 + kFrame);
    EXPECT_TRUE(dispatcher->isEnabled());
    EXPECT_EQ(screen->bgSprite->getNumberOfRunningActions(), 0u);
}

TEST_F(LoadingScreenTest, EachVisitStartsTheBarAgain) {
    ScreenManager::LoadAddToScreen();  // at launch
    tick(5);
    LoadingScreen* first = loadingScreen();
    ASSERT_NE(first, nullptr);
    // Five of eight seconds is 62.5 percent.
    EXPECT_NEAR(first->loadingBar->getPercentage(), 62.5f, 0.5f);
    // The route keeps unused textures and leaves indexScene as it was.
    indexScene = 1;
    auto* cache = bw::Director::getInstance()->getTextureCache();
    // With no node holding it, this texture would be lost if the route purged unused textures.
    cache->addImage("LS_BG_selection.png");  // nothing holds it
    ScreenManager::LoadAddToScreen();  // back from the recipe selection
    EXPECT_EQ(indexScene, 1);
    EXPECT_NE(cache->getTextureForKey("LS_BG_selection.png"), nullptr);
    tickFrames(1);
    // Inside the fade, beside the old one.
    LoadingScreen* second = nullptr;
    // Both loading scenes are on stage during the fade, so the search skips the first one by its
    // pointer.
    for (bw::Node* child : runningScene()->getChildren())
        if (auto* screen = firstChildOf<LoadingScreen>(child); screen && screen != first) second = screen;
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->loadingBar->getPercentage(), 0, 0.5f);
    tick(4);
    EXPECT_NEAR(second->loadingBar->getPercentage(), 50, 0.5f);
}

TEST_F(LoadingScreenTest, MusicRules) {
    // plays and pauses are the music calls expected from opening the scene, and volume is the
    // level expected afterwards.
    struct Case {
        const char* name;
        bool isSound;
        bool alreadyPlaying;
        int plays, pauses;
        float volume;
    };
    const Case cases[] = {
        {"first launch", true, false, 1, 0, 0.3f},
        {"back while it plays", true, true, 0, 0, 0.7f},
        {"sound off", false, false, 0, 1, 1.0f},
        {"sound off while it plays", false, true, 0, 1, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh engine. The first TearDown closes the set-up the test framework
        // made, and the framework's own TearDown closes the last SetUp.
        TearDown();
        SetUp();
        bw::UserDefault::getInstance()->setBoolForKey(settings::kIsSound, c.isSound);
        auto* audio = bw::AudioEngine::getInstance();
        if (c.alreadyPlaying) {
            audio->playBackgroundMusic("bg.mp3", true);
            // 0.7 differs from the 0.3 the scene sets when it starts the music, so it shows
            // whether music already playing is left at its level.
            audio->setBackgroundMusicVolume(0.7f);
            tick(3);
        }
        // Drops the play call made just above, which would otherwise count as the scene's own.
        audio->clearHistory();
        openDirectly();
        EXPECT_EQ(count(Call::kPlayMusic), c.plays);
        EXPECT_EQ(count(Call::kPauseMusic), c.pauses);
        EXPECT_EQ(count(Call::kStopMusic), 0);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.volume);
        if (c.plays == 1) {
            EXPECT_EQ(audio->getMusicFile(), "bg.mp3");
            EXPECT_TRUE(audio->isMusicLooping());
        }
        EXPECT_EQ(musicPlaying(), c.isSound);
    }
}

TEST_F(LoadingScreenTest, TheWholeDispatcherIsOffForTheFirstSecond) {
    // Registered before the scene opens, so the probe would see any event that got through from
    // the first frame on.
    InputProbe probe;
    auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    openDirectly();
    EXPECT_FALSE(dispatcher->isEnabled());
    tick(0.5f);
    touchDown(bw::Vec2(384, 512));
    touchUp(bw::Vec2(384, 512));
    releaseKey(bw::KeyCode::kBack);
    EXPECT_EQ(probe.touches, 0);
    EXPECT_EQ(probe.keys, 0);
    // Completes the first second. The same touch and key must now arrive exactly once, which also
    // proves that the probe was listening before.
    tick(0.5f);
    EXPECT_TRUE(dispatcher->isEnabled());
    touchDown(bw::Vec2(384, 512));
    touchUp(bw::Vec2(384, 512));
    releaseKey(bw::KeyCode::kBack);
    EXPECT_EQ(probe.touches, 1);
    EXPECT_EQ(probe.keys, 1);
}

TEST_F(LoadingScreenTest, TheBackKeyNeverDoesAnything) {
    LoadingScreen* screen = openDirectly();
    clearSounds();
    for (float at : {0.2f, 1.5f, 4.0f, 7.9f}) {
        // Total time serves as the scene's clock, so the entries are absolute times. 0.2 falls
        // within the first second's guard, the others after it.
        tick(at - float(bw::Director::getInstance()->getTotalTime()));
        releaseKey(bw::KeyCode::kBack);
        EXPECT_EQ(loadingScreen(), screen) << at;
        EXPECT_EQ(AlertIndexEx, 0) << at;
    }
    EXPECT_TRUE(soundsPlayed().empty());
    // Taps change nothing either: the bar keeps its pace.
    tap(bw::Vec2(400, 300));
    // From 7.9 to 8.0 s, where an undisturbed bar is exactly full.
    tick(0.1f);
    EXPECT_FLOAT_EQ(screen->loadingBar->getPercentage(), 100);
}

TEST_F(LoadingScreenTest, APopUpClosingSwitchesTheDispatcherBackOn) {
    openDirectly();
    // Passes the first second's guard, so that the dispatcher coming back on below is due to
    // RingIndex and not to the guard ending.
    tick(1.5f);
    loadingScreen()->TouchStatus(false);
    RingIndex = 20;
    tickFrames(1);
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(bw::Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(LoadingScreenTest, TheBannerIsHiddenAsTheSceneIsBuilt) {
    // Reading the calls also empties the list, so this drops whatever set-up has recorded.
    javaCalls();
    for (bool adActive : {true, false}) {
        isAdActive = adActive;
        // The scene is built but never run, so hideAd has to come from the building itself. The
        // tick below shows that nothing follows later.
        LoadingScreen::createScene();
        EXPECT_EQ(javaCalls(), adActive ? std::vector<std::string>{"hideAd()"} : std::vector<std::string>{})
            << adActive;
        tick(1);
        EXPECT_TRUE(javaCalls().empty());
    }
}

}  // namespace
