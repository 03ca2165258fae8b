#include "frontend/loading_screen.h"

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/progress_timer.h"
#include "support/game_test.h"

namespace {

using Call = bw::AudioEngine::CallKind;

class LoadingScreenTest : public GameTest {
protected:
    // The scene on stage at once, without the router's fade (a fade drops
    // input of its own, which would hide the scene's gating).
    LoadingScreen* openDirectly() {
        bw::Scene* scene = LoadingScreen::createScene();
        bw::Director::getInstance()->runWithScene(scene);
        tickFrames(1);
        return loadingScreen();
    }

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

    static int count(Call kind) {
        int n = 0;
        for (const auto& call : bw::AudioEngine::getInstance()->history()) n += call.kind == kind ? 1 : 0;
        return n;
    }
};

// Counts what reaches listeners registered outside the scene.
struct InputProbe {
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
    float elapsed = 0;
    for (const auto& s : samples) {
        tick(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(screen->loadingBar->getPercentage(), s.percent, 100.0f / (8 * 60) + 0.01f) << "at " << s.at;
    }
    EXPECT_EQ(screen->loadingBar->getNumberOfRunningActions(), 0u);
    // Full, and the scene stays until the title scene exists.
    tick(2);
    EXPECT_EQ(loadingScreen(), screen);
    destroyAppDelegate();
}

TEST_F(LoadingScreenTest, LayoutFollowsTheVisibleSize) {
    setVisibleSize(720, 1280);
    LoadingScreen* screen = openDirectly();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->bgSprite->getScaleX(), 0.9375f);
    EXPECT_FLOAT_EQ(screen->bgSprite->getScaleY(), 1.25f);
    EXPECT_NEAR(screen->barBackSprite->getPositionX(), 410.955627f * 0.9375f, 1e-3);
    EXPECT_NEAR(screen->barBackSprite->getPositionY(), 307.336823f * 1.25f, 1e-3);
    // The rays turn behind the title, at its centre, in its own coordinates.
    ASSERT_NE(screen->raysSprite, nullptr);
    EXPECT_EQ(screen->raysSprite->getParent(), screen->titleSprite);
    EXPECT_EQ(screen->raysSprite->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(screen->raysSprite->getScaleX(), 1);
    const bw::Size title = screen->titleSprite->getContentSize();
    EXPECT_FLOAT_EQ(screen->raysSprite->getPositionX(), title.width / 2);
    tick(1.5f);
    EXPECT_NEAR(screen->raysSprite->getRotation(), 180, 2.5);
}

TEST_F(LoadingScreenTest, MusicRules) {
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
        TearDown();
        SetUp();
        bw::UserDefault::getInstance()->setBoolForKey(settings::kIsSound, c.isSound);
        auto* audio = bw::AudioEngine::getInstance();
        if (c.alreadyPlaying) {
            audio->playBackgroundMusic("bg.mp3", true);
            audio->setBackgroundMusicVolume(0.7f);
            tick(3);
        }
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
    for (float at : {0.2f, 1.5f, 4.0f, 7.9f, 9.0f}) {
        tick(at - float(bw::Director::getInstance()->getTotalTime()));
        releaseKey(bw::KeyCode::kBack);
        EXPECT_EQ(loadingScreen(), screen) << at;
        EXPECT_EQ(AlertIndexEx, 0) << at;
    }
    EXPECT_TRUE(soundsPlayed().empty());
    // Taps change nothing either: the bar keeps its pace.
    tap(bw::Vec2(400, 300));
    EXPECT_FLOAT_EQ(screen->loadingBar->getPercentage(), 100);
}

TEST_F(LoadingScreenTest, APopUpClosingSwitchesTheDispatcherBackOn) {
    openDirectly();
    tick(1.5f);
    loadingScreen()->TouchStatus(false);
    RingIndex = 20;
    tickFrames(1);
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(bw::Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(LoadingScreenTest, TheBannerIsHiddenAsTheSceneIsBuilt) {
    javaCalls();
    for (bool adActive : {true, false}) {
        isAdActive = adActive;
        LoadingScreen::createScene();
        EXPECT_EQ(javaCalls(), adActive ? std::vector<std::string>{"hideAd()"} : std::vector<std::string>{})
            << adActive;
        tick(1);
        EXPECT_TRUE(javaCalls().empty());
    }
}

}  // namespace
