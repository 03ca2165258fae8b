// The exit alert (both variants) and the social-media alert on a template
// scene: every control, the close signal and the opener's input.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/application.h"
#include "engine/scene/sprite.h"
#include "engine/scene/transition_scene.h"
#include "frontend/level_select.h"
#include "popup_test_support.h"
#include "popups/ring_alert_extra.h"

namespace {

// openURL needs a living application.
class TestApplication : public bw::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The alert takes its kind from AlertIndexEx when it opens. A finished close shows in three
// places: that selector is back at 0, RingIndex has been used up by the opener, and the opener's
// input is on again.
class RingAlertExtraTest : public PopupTest {
protected:
    // indexScene has to be set before the alert is created, because the variant is fixed at that
    // moment: 0 builds the title's exit alert, 1 the in-game one. The sounds of opening are
    // dropped afterwards, so later checks see just what the test's own taps caused.
    RingAlertExtra* openExit(int scene) {
        indexScene = scene;
        auto* alert = open<RingAlertExtra>(AlertIndexEx, RingAlertExtra::kExitAlert, 101);
        clearSounds();
        return alert;
    }
    // Keeps the sounds of opening, unlike openExit, because the pop-in test looks for
    // popup_open.mp3 among them.
    RingAlertExtra* openSocial() {
        auto* alert = open<RingAlertExtra>(AlertIndexEx, RingAlertExtra::kSocialAlert, 105);
        return alert;
    }
    // Looks for the alert by type among the opener's children instead of through a kept pointer,
    // so it can still be asked after the alert has closed.
    bool alertOpen() const {
        for (bw::Node* c : opener->getChildren())
            if (dynamic_cast<RingAlertExtra*>(c)) return true;
        return false;
    }
    bool played(const std::string& file) const {
        auto sounds = soundsPlayed();
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    }
    // Closes in 0.25 s: the alert is there until then, and the opener's
    // input comes back one frame after the signal.
    // Called at most 0.07 s after the tap.
    void expectClosesAfterQuarterSecond() {
        // With up to 0.07 s spent on taps, the first check falls at 0.17 s at the latest, still
        // before the close at 0.25 s. The second tick takes the total past that point.
        tick(0.1f);
        EXPECT_TRUE(alertOpen());
        EXPECT_FALSE(openerInputOn());
        tick(0.15f);
        EXPECT_FALSE(alertOpen());
        EXPECT_EQ(AlertIndexEx, 0);
        EXPECT_EQ(RingIndex, 0);  // the opener's checkSchedule took the signal
        EXPECT_TRUE(openerInputOn());
    }
    TestApplication application;
};

TEST_F(RingAlertExtraTest, TitleVariantIsBuiltWhenIndexSceneIsZero) {
    auto* alert = openExit(0);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isTitleVariant());
    EXPECT_EQ(textureFileOf(alert->getBoard()), "Alert_Exit2.png");
    EXPECT_EQ(textureFileOf(alert->getLeaveButton()), "BT_Yes.png");
    EXPECT_EQ(textureFileOf(alert->getCloseButton()), "BT_No.png");
    EXPECT_EQ(alert->getRateButton(), nullptr);
    EXPECT_EQ(alert->getBackdrop()->getOpacity(), 180);
    EXPECT_EQ(alert->getLeaveButton()->getPosition(), bw::Vec2(166, 100));
}

TEST_F(RingAlertExtraTest, EveryButtonSitsOnTheBoardWhereItBelongs) {
    struct Placed {
        const char* file;
        bw::Vec2 at;
    };
    struct Layout {
        const char* name;
        int kind;
        int scene;
        const char* board;
        std::vector<Placed> buttons;
    };
    const Layout layouts[] = {
        {"title exit", RingAlertExtra::kExitAlert, 0, "Alert_Exit2.png", {{"BT_Yes.png", {166, 100}}, {"BT_No.png", {326, 100}}}},
        {"in-game exit", RingAlertExtra::kExitAlert, 1, "Alert_Exit.png",
         {{"BT_Exit_Close.png", {482, 372}}, {"BT_Exit_No_now.png", {151, 100}}, {"BT_Exit_Rateus.png", {341, 100}}}},
        {"social", RingAlertExtra::kSocialAlert, 0, "social_media_alert.png",
         {{"BT_facebook.png", {126, 140}}, {"BT_twitter.png", {246, 140}}, {"BT_youtube.png", {366, 140}},
          {"privacy.png", {246, 60}}, {"BT_Close.png", {482, 372}}}},
    };
    // The opener from SetUp was built at the old size, so a new one is started after the change.
    // The centre is now (768, 512), and the unequal factors show a backdrop stretched per axis
    // beside a board that takes the smaller one.
    setVisibleSize(1536, 1024);  // scales 2, 1, 1
    startOpener();
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        indexScene = layout.scene;
        auto* alert = open<RingAlertExtra>(AlertIndexEx, layout.kind, 101);
        ASSERT_TRUE(alert);
        EXPECT_EQ(textureFileOf(alert->getBoard()), layout.board);
        EXPECT_EQ(alert->getBoard()->getPosition(), bw::Vec2(768, 512));
        EXPECT_EQ(alert->getBackdrop()->getPosition(), bw::Vec2(768, 512));
        EXPECT_EQ(alert->getBackdrop()->getScaleX(), 2);
        EXPECT_EQ(alert->getBackdrop()->getScaleY(), 1);
        tick(1.5f);
        EXPECT_EQ(alert->getBoard()->getScale(), 1);  // scaleMin, once it has popped in
        for (const auto& button : layout.buttons) {
            // The search goes through the board's whole tree, so the parent check then demands a
            // direct child; otherwise the position could be relative to some node in between.
            bw::Sprite* sprite = findSprite(button.file, alert->getBoard());
            ASSERT_TRUE(sprite) << button.file;
            EXPECT_EQ(sprite->getParent(), alert->getBoard()) << button.file;
            EXPECT_EQ(sprite->getPosition(), button.at) << button.file;
        }
        alert->removeFromParent();
    }
}

TEST_F(RingAlertExtraTest, InGameVariantBouncesItsBoard) {
    auto* alert = openExit(1);
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->isTitleVariant());
    EXPECT_EQ(textureFileOf(alert->getBoard()), "Alert_Exit.png");
    EXPECT_EQ(textureFileOf(alert->getRateButton()), "BT_Exit_Rateus.png");
    EXPECT_EQ(alert->getCloseButton()->getPosition(), bw::Vec2(482, 372));
    // No time has passed since opening, so the bounce is timed from its start: up to 1.1 at 0.2 s,
    // back to 1.0 at 0.4 s.
    tick(0.2f);
    EXPECT_NEAR(alert->getBoard()->getScale(), 1.1f, 1e-4);
    tick(0.2f);
    EXPECT_NEAR(alert->getBoard()->getScale(), 1.0f, 1e-4);
}

TEST_F(RingAlertExtraTest, ClosingControlsCloseAQuarterSecondLater) {
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        auto* alert = openExit(scene);
        bw::Vec2 close = centreOf(alert->getCloseButton());
        tap(close);
        EXPECT_TRUE(played("playSound.mp3"));
        EXPECT_EQ(AlertIndexEx, 0);
        tap(centreOf(alert->getCloseButton()));  // ignored: the selector is 0
        expectClosesAfterQuarterSecond();
        EXPECT_FALSE(bw::Director::getInstance()->isEnded());
    }
}

// Yes and not now stop every effect before their click.
TEST_F(RingAlertExtraTest, LeavingStopsEveryEffectThenClicks) {
    // The title round has to come first: with isAvail true its yes leaves the alert standing, so
    // it is removed by hand and the selector cleared for the next round. The in-game button starts
    // the fade to another scene, after which this opener is on its way out.
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        auto* alert = openExit(scene);
        isAvail = true;  // the title's yes leaves the end to Java
        // Gives the tap an effect to stop. The record is cleared next so that it holds just the
        // click; if the effect played on beside the click, the count below would be 2.
        bw::AudioEngine::getInstance()->playEffect("fry_donut.mp3", true);
        clearSounds();
        tap(centreOf(alert->getLeaveButton()));
        EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3"}));
        EXPECT_LE(soundingEffectCount(), 1u);  // at most the click
        EXPECT_FALSE(bw::Director::getInstance()->isEnded());
        alert->removeFromParent();
        AlertIndexEx = 0;
    }
}

TEST_F(RingAlertExtraTest, TitleYesWithoutAnInterstitialEndsTheDirector) {
    auto* alert = openExit(0);
    // Set after the alert was opened: the yes button looks at isAvail when it is tapped, not when
    // it is built.
    isAvail = false;
    tap(centreOf(alert->getLeaveButton()));
    EXPECT_TRUE(bw::Director::getInstance()->isEnded());
    EXPECT_EQ(AlertIndexEx, 0);
}

TEST_F(RingAlertExtraTest, TitleYesWithAnInterstitialLeavesTheEndToJava) {
    auto* alert = openExit(0);
    isAvail = true;
    // Called for its side effect: reading the Java calls also empties the list, so the next read
    // holds just what the tap caused.
    javaCalls();
    tap(centreOf(alert->getLeaveButton()));
    EXPECT_FALSE(isAvail);
    EXPECT_FALSE(bw::Director::getInstance()->isEnded());
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"setValueForCheckScreen(closeApp)", "loadAdmob()"}));
    // The alert stays, inert.
    tap(centreOf(alert->getCloseButton()));
    // A full second is well past the quarter-second close, so an alert that had taken this tap
    // would be gone by now.
    tick(1);
    EXPECT_TRUE(alertOpen());
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_EQ(RingIndex, 0);
}

// "Not now" leaves for the recipe selection at once; the alert closes during
// the fade without giving the leaving scene its input back (nor the scene
// coming in: it has its own gating).
TEST_F(RingAlertExtraTest, NotNowLeavesForTheRecipeSelectionAndClosesTheAlert) {
    auto* alert = openExit(1);
    tap(centreOf(alert->getLeaveButton()));
    EXPECT_TRUE(played("playSound.mp3"));
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_EQ(alert->getPosition(), bw::Vec2(50000, 50000));
    auto* fade = dynamic_cast<bw::TransitionScene*>(bw::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(firstChildOf<LevelSelect>(fade->getInScene()), nullptr);
    // The opener can still be questioned here because the fade keeps the old scene until it ends.
    // The last tick takes the time to 1.75 s, past the fade, so from there on the opener pointer
    // must not be used.
    tick(0.1f);
    EXPECT_TRUE(alertOpen());
    tick(0.15f);
    EXPECT_FALSE(alertOpen());
    EXPECT_EQ(RingIndex, 0);
    EXPECT_FALSE(openerInputOn());
    tick(1.5f);
    EXPECT_NE(firstChildOf<LevelSelect>(bw::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(RingAlertExtraTest, RateOpensTheStorePageAndStaysOpen) {
    auto* alert = openExit(1);
    javaCalls();
    tap(centreOf(alert->getRateButton()));
    tap(centreOf(alert->getRateButton()));
    // Two taps give two calls, so the button has no one-time lock. BW_STORE_PAGE must be a string
    // literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showMoreApps(" BW_STORE_PAGE ")", "showMoreApps(" BW_STORE_PAGE ")"}));
    tick(1);
    EXPECT_TRUE(alertOpen());
    EXPECT_EQ(AlertIndexEx, RingAlertExtra::kExitAlert);
}

TEST_F(RingAlertExtraTest, ATouchOutsideTheButtonsDoesNothing) {
    openExit(1);
    tap(bw::Vec2(5, 5));
    tick(1);
    EXPECT_TRUE(alertOpen());
    EXPECT_EQ(AlertIndexEx, RingAlertExtra::kExitAlert);
    EXPECT_TRUE(soundsPlayed().empty());
}

// The selector is checked at the moment of a touch. With it at 0, neither tap makes a sound or
// starts the close, although the alert is still on the scene.
TEST_F(RingAlertExtraTest, AnAlertIgnoresTouchesOnceItsSelectorChanged) {
    auto* alert = openExit(1);
    AlertIndexEx = 0;  // as the fresh web poster does on every touch
    tap(centreOf(alert->getCloseButton()));
    tap(centreOf(alert->getRateButton()));
    tick(1);
    EXPECT_TRUE(alertOpen());
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(RingAlertExtraTest, TheBackKeyOpensNoSecondAlert) {
    openExit(1);
    releaseKey();
    releaseKey();
    int alerts = 0;
    for (bw::Node* c : opener->getChildren()) alerts += dynamic_cast<RingAlertExtra*>(c) != nullptr;
    EXPECT_EQ(alerts, 1);
}

TEST_F(RingAlertExtraTest, TheVariantStaysWhatItWasBuiltAs) {
    auto* alert = openExit(0);
    // Changed after building: if the close handling asked indexScene again, the tap would be
    // treated as one on the in-game variant.
    indexScene = 1;
    tap(centreOf(alert->getCloseButton()));  // "BT_No.png"
    expectClosesAfterQuarterSecond();
}

TEST_F(RingAlertExtraTest, SocialAlertPopsInAndIgnoresTapsMeanwhile) {
    auto* alert = openSocial();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(played("popup_open.mp3"));
    EXPECT_EQ(textureFileOf(alert->getBoard()), "social_media_alert.png");
    EXPECT_EQ(alert->getBoard()->getScale(), 0);
    tick(0.5f);
    // This tap falls into the pop-in. The second that follows also outlasts the half second a
    // social button waits before opening its page, so an accepted tap would be in the record.
    tap(centreOf(alert->getSocialButton(0)));
    tick(1);
    EXPECT_TRUE(bw::Application::recordedOpenURLs().empty());
    EXPECT_NEAR(alert->getBoard()->getScaleX(), 1.0f, 1e-4);
    EXPECT_NEAR(alert->getBoard()->getScaleY(), 1.0f, 1e-4);
}

TEST_F(RingAlertExtraTest, SocialButtonsOpenTheirPagesHalfASecondLater) {
    auto* alert = openSocial();
    tick(1.4f);
    std::vector<std::string> expected;
    // Button i stands for page 8 + i, so the first opens socialPage(8) and the second
    // socialPage(9). The expected list grows by one a round and is compared whole, before and
    // after the wait, which catches a page opened too early, twice or out of order.
    for (int i = 0; i < RingAlertExtra::kSocialButtonCount; ++i) {
        clearSounds();
        tap(centreOf(alert->getSocialButton(i)));
        EXPECT_TRUE(played("playSound.mp3"));
        EXPECT_EQ(bw::Application::recordedOpenURLs(), expected);
        tick(0.5f);
        expected.push_back(RingAlertExtra::socialPage(8 + i));
        EXPECT_EQ(bw::Application::recordedOpenURLs(), expected) << i;
    }
    EXPECT_TRUE(alertOpen());
    EXPECT_EQ(AlertIndexEx, RingAlertExtra::kSocialAlert);
}

TEST_F(RingAlertExtraTest, ThePrivacyHighlightBlinks) {
    auto* alert = openSocial();
    bw::Sprite* highlight = findSprite("privacy1.png", alert);
    ASSERT_TRUE(highlight);
    int changes = 0;
    bool last = highlight->isVisible();
    // Goes frame by frame, because a change is found by comparing neighbouring frames. 120 frames
    // are 2 s, and a switch every 0.2 s makes about 10 changes; 9 leaves room for one that falls
    // at the edge.
    for (int i = 0; i < 120; ++i) {
        tickFrames(1);
        if (highlight->isVisible() != last) ++changes;
        last = highlight->isVisible();
    }
    EXPECT_GE(changes, 9);  // every 0.2 s over 2 s
}

TEST_F(RingAlertExtraTest, SocialCloseEndsWithTheSignal) {
    auto* alert = openSocial();
    tick(1.4f);
    tap(centreOf(alert->getCloseButton()));
    // The listener goes off with the tap, long before the alert is gone: the social alert takes
    // between 1.7 s and 2 s to close, against a quarter second for the exit alert.
    EXPECT_FALSE(alert->getTouchListener()->isEnabled());
    tick(1.7f);
    EXPECT_TRUE(alertOpen());
    tick(0.3f);
    EXPECT_FALSE(alertOpen());
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_TRUE(openerInputOn());
    EXPECT_EQ(RingIndex, 0);
}

}  // namespace

namespace {

// The eating scene switches the engine's whole dispatcher off while an
// alert is open; the alert still answers.
TEST_F(RingAlertExtraTest, TheAlertAnswersWithTheWholeDispatcherOff) {
    auto* alert = openExit(1);
    bw::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    tap(centreOf(alert->getCloseButton()));
    EXPECT_EQ(AlertIndexEx, 0);
    tick(0.3f);
    EXPECT_FALSE(alertOpen());
    // The dispatcher belongs to the shared director, so it is switched on again before the test
    // ends. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    bw::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

}  // namespace

namespace {

TEST_F(RingAlertExtraTest, AnAlertWithoutASelectorClosesAtOnce) {
    // Selector 0 matches neither kind of alert. The returned pointer is not kept, because the
    // alert is gone within the two frames, which also give the opener time to take the signal.
    open<RingAlertExtra>(AlertIndexEx, 0, 101);
    tickFrames(2);
    EXPECT_FALSE(alertOpen());
    EXPECT_TRUE(openerInputOn());
}

}  // namespace
