// The scene template on a stub recipe step, driven by fixed ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/sound_helpers.h"
#include "common/template_test_scene.h"
#include "engine/actions/scale.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/transition_scene.h"
#include "engine/storage/user_default.h"
#include "frontend/level_select.h"
#include "popups/ring_alert_extra.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"

namespace {

// Drives scenes built on the BaseScreen template with fixed ticks, taps and back-key releases, and
// checks layout, input pauses, the menu, sounds, ad calls and the way to the next step. A test
// first changes the static parameters in nextSetup() where it needs to, since the scene reads them
// while it is created, and then opens it with openStep() or openStepReady(). Expected places come
// from a 768 x 1024 design space that S() maps to the screen. Timed behaviour is checked by
// ticking to just before and just after the moment it is due.
class BaseScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // These parameters are static and outlive a test, so they go back to the defaults here
        // before a step is opened.
        TemplateTestScene::nextSetup() = TemplateTestScene::defaultSetup();
        TemplateTestScene::nextStopsBackground() = false;
    }

    TemplateTestScene* openStep() { return openScene<TemplateTestScene>(); }

    // Opens the step and waits out the first second of input pause.
    TemplateTestScene* openStepReady() {
        auto* step = openStep();
        // A little over the one-second pause, so that rounding in the frame times cannot leave
        // input off. The sounds of the opening are then dropped, and tests count from an empty
        // list.
        tick(1.05f);
        clearSounds();
        return step;
    }

    // The exit alert closed with its close button, and the frame after.
    void closeAlert(BaseScreen* step) {
        const auto alerts = cook::ScriptedCook::alertsOn(*step);
        ASSERT_EQ(alerts.size(), 1u);
        // Uses the button's box in world coordinates, so the tap lands on it however the alert is
        // placed or scaled.
        const bw::Rect close = cook::worldBox(alerts.front()->getCloseButton());
        tap({close.getMidX(), close.getMidY()});
        // Gives the alert time to close and the step time to take up the signal before the check.
        tick(0.3f);
        EXPECT_TRUE(cook::ScriptedCook::alertsOn(*step).empty());
    }

    int count(const std::vector<std::string>& sounds, const std::string& file) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
    }

    static std::string imageOf(bw::MenuItemImage* item) {
        return textureFileOf(dynamic_cast<bw::Sprite*>(item->getNormalImage()));
    }
};

TEST_F(BaseScreenTest, SetUpLaysOutTheTemplate) {
    auto* step = openStep();
    EXPECT_EQ(ChoiseLevel, 1);
    EXPECT_EQ(textureFileOf(step->bgSprite), "scene_bg3.png");
    EXPECT_EQ(step->bgSprite->getPosition(), bw::Vec2(384, 512));
    EXPECT_EQ(step->bgSprite->getLocalZOrder(), 0);
    EXPECT_EQ(textureFileOf(step->tableSprite), "scene_bg4.png");
    EXPECT_FLOAT_EQ(step->tableSprite->getPositionY(), 444.111725f);
    ASSERT_NE(step->menu, nullptr);
    EXPECT_EQ(step->menu->getLocalZOrder(), 12);
    // Sound and home come before the menu button in this list; all three stand at the same place
    // while the menu is closed.
    const std::vector<bw::Node*> expectedOrder = {step->soundButton, step->homeButton, step->moreButton,
                                                  step->menuButton, step->nextButton};
    EXPECT_EQ(step->menu->getChildren(), expectedOrder);
    EXPECT_FALSE(step->homeButton->isVisible());
    EXPECT_FALSE(step->soundButton->isVisible());
    EXPECT_FALSE(step->nextButton->isVisible());
    EXPECT_FALSE(step->nextButton->isEnabled());
    EXPECT_EQ(step->nextButton->getPosition(), bw::Vec2(600, 950));
    for (int i = 0; i < BaseScreen::kHintHandCount; ++i) {
        ASSERT_NE(step->hintHands[i], nullptr);
        EXPECT_FALSE(step->hintHands[i]->isVisible());
        EXPECT_EQ(step->hintHands[i]->getLocalZOrder(), 16);
        // Hands 0 to 5 are drawn at 0.7 and the rest at full size, before the screen's scale is
        // applied.
        EXPECT_FLOAT_EQ(step->hintHands[i]->getScaleX(), i < 6 ? 0.7f : 1.0f);
    }
}

TEST_F(BaseScreenTest, ScalesAndTableCoordinatesFollowTheScreen) {
    setVisibleSize(720, 1280);
    auto* step = openStep();
    EXPECT_FLOAT_EQ(step->scaleX, 0.9375f);
    EXPECT_FLOAT_EQ(step->scaleY, 1.25f);
    EXPECT_FLOAT_EQ(step->scaleMin, 0.9375f);
    // The offset is the y scale less the smaller scale, times the table's height: (1.25 - 0.9375)
    // x 444.111725 = 138.78. T() adds it to y, so its origin is lifted by that much on a tall
    // screen.
    EXPECT_NEAR(step->yOffset, 0.3125f * 444.111725f, 1e-3);
    EXPECT_NEAR(step->T(0, 0).y, 138.78f, 0.01f);
    // Each axis has its own scale: 384 x 0.9375 = 360 and 512 x 1.25 = 640.
    EXPECT_EQ(step->S(384, 512), bw::Vec2(360, 640));
    EXPECT_FLOAT_EQ(step->bgSprite->getScaleX(), 0.9375f);
    EXPECT_FLOAT_EQ(step->bgSprite->getScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(step->menuButton->getScale(), 0.9375f);
    // The hand's own 0.7 and the screen's scale multiply: 0.7 x 1.25 = 0.875.
    EXPECT_FLOAT_EQ(step->hintHands[0]->getScaleY(), 0.7f * 1.25f);
}

TEST_F(BaseScreenTest, CreatSpriteTakesRawPositionsDuringSetUpAndScaledOnesAfter) {
    setVisibleSize(720, 1280);
    // A launch works these two globals out from the visible size. They are set here to the values
    // that belong to 720 x 1280.
    GolbalscaleX = 0.9375f;
    GolbalscaleY = 1.25f;
    auto* step = openStep();
    ASSERT_NE(step->runningDuringSetup, nullptr);  // the previous scene still ran
    EXPECT_EQ(step->setupSprite->getPosition(), bw::Vec2(384, 512));
    EXPECT_FLOAT_EQ(step->setupSprite->getScaleX(), 1);
    EXPECT_FLOAT_EQ(step->setupSprite->getScaleY(), 1);

    // The same design point as in the set-up, but with the step on stage it comes out at (360,
    // 640) and the sprite is scaled.
    bw::Sprite* later = CreatSprite(step, "BE1_pan.png", bw::Vec2(384, 512), 3);
    EXPECT_EQ(later->getPosition(), bw::Vec2(360, 640));
    EXPECT_FLOAT_EQ(later->getScaleX(), 0.9375f);
    EXPECT_FLOAT_EQ(later->getScaleY(), 1.25f);
    EXPECT_EQ(later->getParent(), step);
    EXPECT_EQ(later->getLocalZOrder(), 3);
}

TEST_F(BaseScreenTest, TapInTheFirstSecondIsRefused) {
    auto* step = openStep();
    tick(0.5f);
    // Refused twice over: the listener is off and the guard holds.
    EXPECT_FALSE(step->touchListener->isEnabled());
    // A running action on the background is the guard: while there is one, touches are refused.
    EXPECT_GT(step->bgSprite->getNumberOfRunningActions(), 0u);
    // An accepted tap logs its point when it ends, so an empty log shows that the end of the touch
    // was refused as well.
    bw::startLogCapture();
    tap({400, 300});
    EXPECT_TRUE(bw::capturedLog().empty());
    bw::stopLogCapture();
    EXPECT_EQ(step->touchesBegan, 0);
    // Completes the first second, 0.5 + 0.5, after which the same tap is accepted.
    tick(0.5f);
    tap({400, 300});
    EXPECT_EQ(step->touchesBegan, 1);
    EXPECT_EQ(step->touchPoint, bw::Vec2(400, 300));
}

// The template's log; a step may choose other formats and a tempPoint line.
TEST_F(BaseScreenTest, TouchEndedLogsTheWorldPointOfTheFirstTouch) {
    auto* step = openStepReady();
    bw::startLogCapture();
    // Both fractions are exact in a float, so the six printed decimals carry no rounding error.
    tap({400.5f, 300.25f});
    const std::vector<std::string> lines = bw::capturedLog();
    bw::stopLogCapture();
    EXPECT_EQ(lines, (std::vector<std::string>{"Vec2(400.500000,300.250000)"}));
    EXPECT_EQ(step->touchesEnded, 1);
}

TEST_F(BaseScreenTest, TouchGuardHoldsWhileTheBackgroundRunsAnAction) {
    auto* step = openStepReady();
    step->TouchOff(2);
    step->touchListener->setEnabled(true);  // only the guard is left
    tap({400, 300});
    EXPECT_EQ(step->touchesBegan, 0);
    // The pause's own action on the background has run out by now, and the guard with it.
    tick(2.0f);
    tap({400, 300});
    EXPECT_EQ(step->touchesBegan, 1);
}

// A shorter pause started during a longer one: the template's guard lasts
// out the longer one; a scene whose pause stops the background's actions
// (the eating and title scenes) ends it with the shorter one.
TEST_F(BaseScreenTest, InputPauseStopsTheBackgroundsActionsOnlyWhereTheSceneChoosesIt) {
    // The second field says whether the background still runs an action once the short pause is
    // over.
    const struct {
        bool stops;
        bool guardAfterShortPause;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stops);
        TemplateTestScene::nextStopsBackground() = c.stops;
        auto* step = openStepReady();
        step->bgSprite->runAction(bw::ScaleTo::create(10, 2));  // anything the background runs
        // The long pause would last until second 3. The short one starts at 0.5 and ends at about
        // 1.5, so the check falls between the two ends.
        step->TouchOff(3);
        tick(0.5f);
        step->TouchOff(1);
        EXPECT_FALSE(step->touchListener->isEnabled());
        // One frame more than the pause, so that the end is reached even if the summed frame times
        // fall just short of 1.
        tick(1 + kFrame);
        EXPECT_TRUE(step->touchListener->isEnabled());
        EXPECT_EQ(step->bgSprite->getNumberOfRunningActions() > 0, c.guardAfterShortPause);
        // Outlasts the ten-second scale action before the next case opens its step.
        tick(12);
    }
}

TEST_F(BaseScreenTest, TouchOffZeroSwitchesInputBackNextFrame) {
    auto* step = openStepReady();
    // Even a pause of zero switches input off at once; the return to on is left to the next frame.
    step->TouchOff(0);
    EXPECT_FALSE(step->touchListener->isEnabled());
    EXPECT_FALSE(step->menu->isEnabled());
    tickFrames(1);
    EXPECT_TRUE(step->touchListener->isEnabled());
    EXPECT_TRUE(step->menu->isEnabled());
}

TEST_F(BaseScreenTest, PopupClosedSignalSwitchesInputBackOn) {
    auto* step = openStepReady();
    // Switches input off with no end time, so the signal below is what brings it back.
    step->TouchStatus(false);
    // The value 20 is the closed signal. The step takes it up in its frame and sets it back to 0,
    // so it acts once.
    RingIndex = 20;
    tickFrames(1);
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(step->touchListener->isEnabled());
    EXPECT_TRUE(step->menu->isEnabled());
}

// One combination of ad settings with the Java calls it should cause, in order; the list is empty
// where ads are inactive.
struct AdCase {
    BannerCall banner;
    InterstitialCall interstitial;
    bool adActive;
    std::vector<std::string> calls;
};

TEST_F(BaseScreenTest, AdCallBackRunsHalfASecondAfterTheStepComesOnStage) {
    // The banner call comes before the interstitial one. With ads inactive neither is made,
    // whatever the two settings say.
    const AdCase cases[] = {
        {BannerCall::kShow, InterstitialCall::kNone, true, {"showAd()"}},
        {BannerCall::kShow, InterstitialCall::kSecond, true, {"showAd()", "loadChartboost()"}},
        {BannerCall::kShow, InterstitialCall::kFirst, true, {"showAd()", "loadAdmob()"}},
        {BannerCall::kHide, InterstitialCall::kFirst, true, {"hideAd()", "loadAdmob()"}},
        {BannerCall::kHide, InterstitialCall::kNone, true, {"hideAd()"}},
        {BannerCall::kShow, InterstitialCall::kFirst, false, {}},
    };
    // Called for its side effect: it empties the record, so that calls from before do not count.
    javaCalls();
    for (const auto& c : cases) {
        TemplateTestScene::nextSetup().banner = c.banner;
        TemplateTestScene::nextSetup().interstitial = c.interstitial;
        isAdActive = c.adActive;
        openStep();
        // 0.4 s is before the half second and 0.4 + 0.15 = 0.55 s is after it, so the two checks
        // enclose the moment.
        tick(0.4f);
        EXPECT_TRUE(javaCalls().empty());
        tick(0.15f);
        EXPECT_EQ(javaCalls(), c.calls);
        tick(2.0f);  // past the fade
    }
}

TEST_F(BaseScreenTest, ActivityLackingTheBannerMethodsLeavesTheStepRunning) {
    // Points the helper at a Java class without the banner methods, so that looking them up fails.
    AdmobHelper::setActivityClassForTests("com/tovaline/brimwhisk/LackingActivity");
    TemplateTestScene::nextSetup().interstitial = InterstitialCall::kFirst;
    isAdActive = true;
    javaCalls();
    auto* step = openStep();
    // Passes both the ad call at 0.5 s and the end of the input pause at 1 s, so a step upset by
    // the failed call would show below.
    tick(1.1f);
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_TRUE(step->touchListener->isEnabled());
    tap({400, 300});
    EXPECT_EQ(step->touchesBegan, 1);
}

TEST_F(BaseScreenTest, FirstHintRunsOneSecondAfterSetUp) {
    int hints = 0;
    // The lambda refers to a local variable and is kept in static parameters. The next test's
    // SetUp replaces it before a step is opened.
    TemplateTestScene::nextSetup().firstHint = [&hints] { ++hints; };
    openStep();
    // Checks at 0.95 s and 1.05 s enclose the one-second mark.
    tick(0.95f);
    EXPECT_EQ(hints, 0);
    tick(0.1f);
    EXPECT_EQ(hints, 1);
}

TEST_F(BaseScreenTest, FirstHintWaitsOnHandTwoSoStoppingTheHandCancelsIt) {
    int hints = 0;
    TemplateTestScene::nextSetup().firstHint = [&hints] { ++hints; };
    auto* step = openStep();
    // The wait for the hint is this one action on the hand, so whatever stops the hand's actions
    // also drops the hint.
    EXPECT_EQ(step->hintHands[2]->getNumberOfRunningActions(), 1u);
    tick(0.5f);
    step->hintHands[2]->stopAllActions();  // a step that moves on before the hint
    tick(1.0f);
    EXPECT_EQ(hints, 0);
}

TEST_F(BaseScreenTest, MenuButtonSlidesHomeAndSoundOutAndRefusesASecondTapWithinTheBounce) {
    auto* step = openStepReady();
    const bw::Vec2 menuAt = step->S(68, 950);
    tap(menuAt);
    EXPECT_TRUE(step->isMenuOpen);
    EXPECT_TRUE(step->homeButton->isVisible());
    EXPECT_TRUE(step->soundButton->isVisible());
    EXPECT_FALSE(step->menuButton->isEnabled());
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
    tap(menuAt);  // within 0.2 s: refused
    // An accepted second tap would have closed the menu, so still being open proves the refusal.
    EXPECT_TRUE(step->isMenuOpen);
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
    // The bounce has two halves of 0.1 s each; the menu button is enabled again when they are
    // over.
    tick(0.2f);
    // The buttons slide out in steps of 110 design units: from 68 to 178 for home and to 288 for
    // sound.
    EXPECT_EQ(step->homeButton->getPosition(), step->S(178, 950));
    EXPECT_EQ(step->soundButton->getPosition(), step->S(288, 950));
    EXPECT_TRUE(step->menuButton->isEnabled());
    EXPECT_TRUE(step->homeButton->isEnabled());
    EXPECT_FLOAT_EQ(step->menuButton->getScale(), step->scaleMin);

    tap(menuAt);
    EXPECT_FALSE(step->isMenuOpen);
    // The two buttons are hidden once they are back under the menu button, so the check waits out
    // the slide.
    tick(0.25f);
    EXPECT_EQ(step->homeButton->getPosition(), step->S(68, 950));
    EXPECT_FALSE(step->homeButton->isVisible());
    EXPECT_FALSE(step->soundButton->isVisible());
}

TEST_F(BaseScreenTest, BackKeyOpensTheExitAlertOnlyWhileTheMenuIsEnabled) {
    auto* step = openStep();
    releaseKey();  // first second: the menu is disabled
    // The global is 0 while no exit alert is open and 51 while one is.
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_TRUE(soundsPlayed().empty());

    tick(1.0f);
    releaseKey();
    EXPECT_EQ(AlertIndexEx, 51);
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
    EXPECT_FALSE(step->menu->isEnabled());
    EXPECT_FALSE(step->touchListener->isEnabled());

    releaseKey();  // the alert is open: nothing
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
    EXPECT_EQ(cook::ScriptedCook::alertsOn(*step).size(), 1u);

    closeAlert(step);
    EXPECT_EQ(AlertIndexEx, 0);
    // The key works again after the close, which shows that closing switched the menu back on.
    releaseKey();
    EXPECT_EQ(AlertIndexEx, 51);
}

// While the exit alert is open no input-on gets through, whoever asks: an
// input pause that ends, a mechanic that hands input back. The close does.
TEST_F(BaseScreenTest, InputStaysOffUnderTheExitAlertUntilItCloses) {
    auto* step = openStepReady();
    // This pause starts and ends before the alert opens, so the key release below finds the menu
    // enabled.
    step->TouchOff(1);
    tick(1.05f);
    releaseKey();
    ASSERT_EQ(cook::ScriptedCook::alertsOn(*step).size(), 1u);
    // This one runs out while the alert is open. Its end, and the direct call after it, both ask
    // for input on and must both be refused.
    step->TouchOff(1);
    tick(1.05f);
    step->TouchStatus(true);
    EXPECT_FALSE(step->touchListener->isEnabled());
    EXPECT_FALSE(step->menu->isEnabled());
    // The back key goes by the menu's enabled state, so a menu wrongly switched on would let a
    // second alert open here.
    releaseKey();
    EXPECT_EQ(cook::ScriptedCook::alertsOn(*step).size(), 1u);

    closeAlert(step);
    EXPECT_TRUE(step->touchListener->isEnabled());
    EXPECT_TRUE(step->menu->isEnabled());
}

TEST_F(BaseScreenTest, BackKeyDuringTheNextBounceDoesNothing) {
    auto* step = openStepReady();
    // Makes the next button visible and enabled; before that a tap on it does nothing.
    step->StepEnd(step, step->S(384, 512));
    clearSounds();
    tap(step->S(600, 950));
    // The tap on next has switched the menu off, and with it the back key, for as long as the move
    // to the next step takes.
    releaseKey();
    EXPECT_EQ(AlertIndexEx, 0);
}

TEST_F(BaseScreenTest, SoundToggleShowsSoundAtEntryThenFollowsTheSetting) {
    // Off before the step opens, yet the button shows the sound image at entry: the set-up does
    // not look at the setting.
    bw::UserDefault::getInstance()->setBoolForKey(settings::kIsSound, false);
    auto* step = openStepReady();
    EXPECT_EQ(imageOf(step->soundButton), "BT_Sound.png");

    tap(step->S(68, 950));  // open the menu
    // The sound button is hidden and still on its way until the menu has slid open, so the tap has
    // to wait.
    tick(0.25f);
    tap(step->S(288, 950));
    // The setting goes from off to on, so the image stays the one already shown. It changes with
    // the second tap.
    EXPECT_EQ(imageOf(step->soundButton), "BT_Sound.png");
    EXPECT_TRUE(bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound));
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(musicFile(), "bg.mp3");

    // Longer than the button's bounce of twice 0.2 s, so the second tap is not refused.
    tick(0.45f);
    tap(step->S(288, 950));
    EXPECT_EQ(imageOf(step->soundButton), "BT_Mute.png");
    EXPECT_FALSE(bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound));
    EXPECT_FALSE(musicPlaying());
    tick(0.45f);
    EXPECT_FLOAT_EQ(step->soundButton->getScale(), step->scaleMin);
}

TEST_F(BaseScreenTest, SoundCheckingFollowsTheSetting) {
    auto* step = openStepReady();
    auto* audio = bw::AudioEngine::getInstance();
    auto* store = bw::UserDefault::getInstance();
    audio->playBackgroundMusic("bg.mp3", true);
    store->setBoolForKey(settings::kIsSound, false);
    step->SoundChecking();
    EXPECT_EQ(imageOf(step->soundButton), "BT_Mute.png");
    EXPECT_FALSE(musicPlaying());

    // With the music stopped there is nothing to resume, so the next check has to start it from
    // the file.
    audio->stopBackgroundMusic();
    store->setBoolForKey(settings::kIsSound, true);
    step->SoundChecking();
    EXPECT_EQ(imageOf(step->soundButton), "BT_Sound.png");
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(musicFile(), "bg.mp3");

    // Music already playing: nothing more, not even the image.
    step->SoundChecking();
    // The two starts are the one made by this test and the one by the second check; the third
    // check adds none.
    EXPECT_EQ(audio->filesOf(bw::AudioEngine::CallKind::kPlayMusic).size(), 2u);
}

TEST_F(BaseScreenTest, MoreGamesButtonOfflineOnlyClicksAndBounces) {
    auto* step = openStepReady();
    setOnline(false);
    javaCalls();
    tap(step->S(710, 950));
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
    // Offline the handler asks for the connection and goes no further: no store page is opened.
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"isConnected()"});
    tick(0.1f);
    // At 0.1 s the button is halfway through its 0.2 s shrink. At 0.45 s it has grown back.
    EXPECT_LT(step->moreButton->getScale(), step->scaleMin);
    tick(0.35f);
    EXPECT_FLOAT_EQ(step->moreButton->getScale(), step->scaleMin);
}

TEST_F(BaseScreenTest, MoreGamesButtonOnlineOpensTheStoreSearchPage) {
    auto* step = openStepReady();
    setOnline(true);
    javaCalls();
    tap(step->S(710, 950));
    const std::vector<std::string> expected = {"isConnected()", std::string("showMoreApps(") + BW_STORE_SEARCH + ")"};
    EXPECT_EQ(javaCalls(), expected);
}

TEST_F(BaseScreenTest, HomeButtonStopsEffectsAndLeavesForTheRecipeSelection) {
    auto* step = openStepReady();
    // A running loop gives the handler an effect to stop.
    FryOilSFX();
    // Called directly, because the home button is hidden while the menu is closed.
    step->onHome(step->homeButton);
    // The click still sounds and the fry loop does not, so the effects are stopped before the
    // click is played. In the other order the click would be cut off as well.
    EXPECT_EQ(soundingEffectCount(), 1u);  // only the click
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
    EXPECT_FALSE(step->menu->isEnabled());
    tickFrames(1);
    // While the fade runs, the running scene is the transition itself, and the scene to come is
    // held inside it.
    auto* fade = dynamic_cast<bw::TransitionScene*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(firstChildOf<LevelSelect>(fade->getInScene()), nullptr);
}

TEST_F(BaseScreenTest, PraiseVoiceFollowsTheDrawModuloFifteen) {
    auto* step = openStepReady();
    // 15 and 30 leave 0, the first voice; 29 leaves 14, the last one. Each burst plays its own
    // sound and then one voice.
    bw::setRandomU32Script({15, 29, 30});
    const bw::Vec2 at = step->S(384, 512);
    for (int i = 0; i < 3; ++i) step->DelayParticle(1, step, at);
    const std::vector<std::string> expected = {"particle.mp3", "awesome.mp3",   "particle.mp3",
                                               "marvelous.mp3", "particle.mp3", "awesome.mp3"};
    EXPECT_EQ(soundsPlayed(), expected);
    // Counts the bursts on the step and checks the place and the two z-orders of each on the way.
    auto countBursts = [step, &at] {
        int bursts = 0;
        for (bw::Node* child : step->getChildren()) {
            if (dynamic_cast<bw::ParticleSystemQuad*>(child)) {
                ++bursts;
                EXPECT_FLOAT_EQ(child->getGlobalZOrder(), 1);
                EXPECT_EQ(child->getLocalZOrder(), 0);
                EXPECT_EQ(child->getPosition(), at);
            }
        }
        return bursts;
    };
    EXPECT_EQ(countBursts(), 3);
    tick(5.0f);  // a burst leaves its parent once its stars are gone
    EXPECT_EQ(countBursts(), 0);
}

TEST_F(BaseScreenTest, PraiseVoiceDrawsFromTheWholeUnsignedRange) {
    // Draws above 31 bits: 2^31 leaves 8, 2^32 - 1 leaves 0, 2^32 - 2 leaves 14.
    auto* step = openStepReady();
    // Read as a signed number the first draw would be -2147483648, whose remainder is -8 and fits
    // no voice. The cases fail unless the draw stays unsigned.
    const struct {
        std::uint32_t draw;
        const char* voice;
    } cases[] = {{2147483648u, "wonderful.mp3"}, {4294967295u, "awesome.mp3"}, {4294967294u, "marvelous.mp3"}};
    for (const auto& c : cases) {
        clearSounds();
        bw::setRandomU32Script({c.draw});
        step->onFeedBackSound();
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{c.voice}) << c.draw;
    }
}

TEST_F(BaseScreenTest, OtherParticleKindsDoNothing) {
    auto* step = openStepReady();
    // Counted before the call, so that a burst added without a sound would still be noticed.
    const std::size_t children = step->getChildrenCount();
    step->DelayParticle(2, step, {0, 0});
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(step->getChildrenCount(), children);
}

TEST_F(BaseScreenTest, DelaySoundNinetyNineEndsEveryLoop) {
    auto* step = openStepReady();
    step->DelaySound(1);
    step->DelaySound(2);
    step->DelaySound(4);
    FryOilSFX();
    step->DelaySound(7);  // no such cue
    const std::vector<std::string> expected = {"pour_milk.mp3", "add_powder.mp3", "stir_1.mp3", "fry_donut.mp3"};
    EXPECT_EQ(soundsPlayed(), expected);
    // The stir loop's id is kept by the step; 0 would mean that no effect was started.
    EXPECT_NE(step->stirSoundId, 0u);
    // Pour, powder and stir, plus the fry loop; code 7 added nothing.
    EXPECT_EQ(soundingEffectCount(), 4u);
    // Also ends the fry loop, which was not started through DelaySound.
    step->DelaySound(99);
    EXPECT_EQ(soundingEffectCount(), 0u);
}

TEST_F(BaseScreenTest, DelayVocalPlaysTheScenesClipOrNothing) {
    auto* step = openStepReady();
    step->DelayVocal(1);
    // Code 3 has no clip in this scene. It is called between the other two to show that it neither
    // plays nor disturbs what follows.
    step->DelayVocal(3);
    step->DelayVocal(2);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"add oil in pan.mp3", "add onion.mp3"}));
}

TEST_F(BaseScreenTest, NextStaysInertUntilTheStepEndThenRoutesPointFourSecondsAfterTheTap) {
    auto* step = openStepReady();
    const bw::Vec2 nextAt = step->S(600, 950);
    // The button is already in its place but hidden and disabled, so the tap must give neither a
    // click nor a route.
    tap(nextAt);
    tick(1.0f);
    EXPECT_EQ(step->routes, 0);
    EXPECT_TRUE(soundsPlayed().empty());

    step->StepEnd(step, step->S(384, 400));
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(step->nextButton->isEnabled());
    // Started so that the tap on next has a loop to stop.
    FryOilSFX();
    clearSounds();

    touchDown(nextAt);
    // The release goes straight to the dispatcher, in view coordinates, followed by one frame.
    // That ties the time read below to the tap.
    bw::Director::getInstance()->getEventDispatcher()->injectTouchEnded(0, toView(nextAt));
    tickFrames(1);
    const double tappedAt = bw::Director::getInstance()->getTotalTime();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
    EXPECT_EQ(soundingEffectCount(), 1u);  // the fry loop stopped
    EXPECT_FALSE(step->touchListener->isEnabled());
    EXPECT_FALSE(step->menu->isEnabled());
    EXPECT_EQ(step->nextButton->getTag(), 3);
    // 0.35 s is before the route and 0.45 s after it.
    tick(0.35f);
    EXPECT_EQ(step->routes, 0);
    tick(0.1f);
    ASSERT_EQ(step->routes, 1);
    // Time moves in frames, so the measured delay may be off by up to one and a half of them, 25
    // ms.
    EXPECT_NEAR(step->routeTime - tappedAt, 0.4, 1.5 / 60);
    // Input stays off after the route, so no touch reaches a step that is being left.
    EXPECT_FALSE(step->touchListener->isEnabled());
}

TEST_F(BaseScreenTest, NextWaitOtherCodesDoNothing) {
    auto* step = openStepReady();
    // Code 2 neither routes nor touches the input state, which is still on from before.
    step->Next_Wait(2);
    EXPECT_EQ(step->routes, 0);
    EXPECT_TRUE(step->touchListener->isEnabled());
}

TEST_F(BaseScreenTest, ArrowMoveRestartsTheBobAtTheNewPoint) {
    auto* step = openStepReady();
    bw::Sprite* hand = step->hintHands[1];
    step->ArrowMove(hand, {100, 100}, 180, 2);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FLOAT_EQ(hand->getRotation(), 180);
    // Stops in the middle of the bob, with the hand away from its point, so that a restart from
    // wherever it stood would give a wrong place below.
    tick(0.3f);
    step->ArrowMove(hand, {300, 500}, 210, 2);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(300, 500));
    EXPECT_FLOAT_EQ(hand->getRotation(), 210);
    // Each leg takes 0.2 s: y goes from 500 to 490, back to 500 and on to 510. The movement stays
    // vertical although the hand is turned by 210 degrees.
    tick(0.2f);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(300, 490));
    tick(0.2f);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(300, 500));
    tick(0.2f);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(300, 510));
    // One action after two calls: the old bob was replaced and does not run along with the new
    // one.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the layout tests a suite name of their own.
class BaseScreenLayoutTest : public BaseScreenTest {};

// A scene with a set-up of its own that places the template menu itself, as
// the eating and title scenes do.
struct MenuPlacement {
    // In design units; the scene scales them for the screen when it places the buttons.
    float nextDesignX, designY;
    int zOrder;
};

// Stands for scenes that use the template's menu without its set-up. Its init() makes the scales
// and the menu and nothing else, so the background, table and hands are not there to use.
class OwnMenuScene : public BaseScreen {
public:
    // Creating a scene takes no arguments, so the placement travels through this static. It has to
    // be assigned before the scene is opened.
    static MenuPlacement& next() {
        static MenuPlacement placement{600, 950, 12};
        return placement;
    }
    static bw::Scene* createScene() { return createSceneWith<OwnMenuScene>(); }
    bool init() override {
        // Calls the layer's init() and not the template's, which would add a second menu.
        if (!bw::Layer::init()) return false;
        // Goes before the menu, whose buttons are placed and sized with these scales.
        computeScales(0);
        addMenuItem(next().nextDesignX, next().designY, next().zOrder);
        return true;
    }
};

TEST_F(BaseScreenLayoutTest, MenuDepthAndButtonHeightAreTheScenesChoice) {
    setVisibleSize(720, 1280);
    // The second height, 9500, lies far above the screen, where no tap could land. That is why the
    // menu handler is called directly below.
    const MenuPlacement cases[] = {{710, 950, 40}, {710, 9500, 70}, {600, 950, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zOrder);
        OwnMenuScene::next() = c;
        auto* scene = openScene<OwnMenuScene>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->menu->getLocalZOrder(), c.zOrder);
        EXPECT_EQ(scene->menuButton->getPosition(), scene->S(68, c.designY));
        EXPECT_EQ(scene->soundButton->getPosition(), scene->S(68, c.designY));
        EXPECT_EQ(scene->homeButton->getPosition(), scene->S(68, c.designY));
        EXPECT_EQ(scene->moreButton->getPosition(), scene->S(710, c.designY));
        EXPECT_EQ(scene->nextButton->getPosition(), scene->S(c.nextDesignX, c.designY));
        // Home and sound slide out and back along the buttons' height.
        scene->onMenu(scene->menuButton);
        tick(0.25f);
        EXPECT_EQ(scene->homeButton->getPosition(), scene->S(178, c.designY));
        EXPECT_EQ(scene->soundButton->getPosition(), scene->S(288, c.designY));
        scene->onMenu(scene->menuButton);
        tick(0.25f);
        EXPECT_EQ(scene->homeButton->getPosition(), scene->S(68, c.designY));
        EXPECT_FALSE(scene->homeButton->isVisible());
    }
}

TEST_F(BaseScreenLayoutTest, MenuButtonsStandAtTheirDesignPlacesAtTheSmallerScale) {
    setVisibleSize(720, 1280);
    auto* step = openStep();
    // Sound and home are hidden but enabled, while next is both hidden and disabled until the step
    // ends.
    const struct {
        const char* name;
        bw::MenuItemImage* item;
        const char* image;
        float x, y;
        bool visible, enabled;
    } cases[] = {
        {"menu", step->menuButton, "BT_Menu.png", 68, 950, true, true},
        {"sound", step->soundButton, "BT_Sound.png", 68, 950, false, true},
        {"home", step->homeButton, "BT_Home.png", 68, 950, false, true},
        {"more", step->moreButton, "MS_BT_More_Game.png", 710, 950, true, true},
        {"next", step->nextButton, "BT_Level_Next.png", 600, 950, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.item, nullptr) << c.name;
        EXPECT_EQ(imageOf(c.item), c.image) << c.name;
        EXPECT_EQ(textureFileOf(dynamic_cast<bw::Sprite*>(c.item->getSelectedImage())), c.image) << c.name;
        // Places are scaled per axis while the size uses the smaller scale: the menu button stands
        // at (63.75, 1187.5) with scale 0.9375.
        EXPECT_EQ(c.item->getPosition(), bw::Vec2(c.x * 0.9375f, c.y * 1.25f)) << c.name;
        EXPECT_EQ(c.item->isVisible(), c.visible) << c.name;
        EXPECT_EQ(c.item->isEnabled(), c.enabled) << c.name;
        // The next button is left out because it pulses from the set-up on, so its scale depends
        // on the moment.
        if (c.item != step->nextButton) {
            EXPECT_FLOAT_EQ(c.item->getScale(), 0.9375f) << c.name;
        }
    }
    EXPECT_EQ(step->menu->getPosition(), bw::Vec2(0, 0));
    EXPECT_FALSE(step->menu->isEnabled());  // input is off for the first second
    EXPECT_FALSE(step->isMenuOpen);
}

TEST_F(BaseScreenLayoutTest, TableIsStretchedAtItsDesignHeightAboveTheBackground) {
    setVisibleSize(720, 1280);
    // Differs from the 444.111725 of the default set-up, so the check shows that the parameter is
    // used. On this screen it becomes 328.302338 x 1.25 = 410.38.
    TemplateTestScene::nextSetup().tableHeight = 328.302338f;
    auto* step = openStep();
    EXPECT_EQ(step->tableSprite->getPosition(), bw::Vec2(384 * 0.9375f, 328.302338f * 1.25f));
    EXPECT_FLOAT_EQ(step->tableSprite->getScaleX(), 0.9375f);
    EXPECT_FLOAT_EQ(step->tableSprite->getScaleY(), 1.25f);
    EXPECT_EQ(step->tableSprite->getLocalZOrder(), 0);
    const auto& children = step->getChildren();
    const auto bg = std::find(children.begin(), children.end(), step->bgSprite);
    const auto table = std::find(children.begin(), children.end(), step->tableSprite);
    ASSERT_NE(table, children.end());
    // A background missing from the children would be found as end() and fail here too.
    EXPECT_LT(bg, table);  // same z-order, added later: drawn above
}

TEST_F(BaseScreenLayoutTest, HandZOrderNextPlaceAndRecipeNumberComeFromTheParameters) {
    // A recipe number of 0 leaves the global as it was, so the second case expects the 4 set
    // before; 6 replaces it.
    const struct {
        int handZOrder;
        int choiseLevel;
        float nextDesignX;
        int expectedChoiseLevel;
    } cases[] = {{30, 6, 600, 6}, {16, 0, 710, 4}};
    for (const auto& c : cases) {
        ChoiseLevel = 4;  // set by an earlier first step
        TemplateTestScene::nextSetup().handZOrder = c.handZOrder;
        TemplateTestScene::nextSetup().choiseLevel = c.choiseLevel;
        TemplateTestScene::nextSetup().nextDesignX = c.nextDesignX;
        auto* step = openStep();
        EXPECT_EQ(ChoiseLevel, c.expectedChoiseLevel);
        EXPECT_EQ(step->nextButton->getPosition(), step->S(c.nextDesignX, 950));
        for (bw::Sprite* hand : step->hintHands) EXPECT_EQ(hand->getLocalZOrder(), c.handZOrder);
        // Waits out the fade, so that the next case starts from a settled scene.
        tick(2.0f);
    }
}

TEST_F(BaseScreenLayoutTest, ToolEntryRunsThroughACallBackOnceTheStepIsOnStage) {
    auto* step = openStep();
    // The tool must not enter while the step is being built; a later frame starts it.
    EXPECT_EQ(step->toolEntriesDuringSetup, 0);
    tick(0.1f);
    EXPECT_EQ(step->toolEntries, 1);
    // More time brings no second entry: the call runs once.
    tick(2.0f);
    EXPECT_EQ(step->toolEntries, 1);
}

TEST_F(BaseScreenLayoutTest, NextButtonPulsesBetweenNinetyFiveAndHundredFivePercentFromTheSetUp) {
    setVisibleSize(720, 1280);
    auto* step = openStep();
    const float s = step->scaleMin;
    // Start values outside the possible range, so that the first frame replaces both.
    float low = 10, high = 0;
    // 120 frames are 2 s of the pulse. With s = 0.9375 the ends are 0.890625 and 0.984375.
    for (int frame = 0; frame < 120; ++frame) {
        tickFrames(1);
        low = std::min(low, step->nextButton->getScale());
        high = std::max(high, step->nextButton->getScale());
    }
    // The scale is sampled once a frame and may miss the exact turning point, hence the tolerance.
    EXPECT_NEAR(low, 0.95f * s, 0.004f);
    EXPECT_NEAR(high, 1.05f * s, 0.004f);
    EXPECT_GT(step->nextButton->getNumberOfRunningActions(), 0u);  // for good
}

TEST_F(BaseScreenTest, EverySoundIsAnEffectAtPitchOnePanZeroGainOneLoopingOnlyWhereItShould) {
    auto* step = openStepReady();
    // One row per way of making a sound. The calls are wrapped in functions so that one loop can
    // clear, play and check them all.
    const struct {
        const char* name;
        std::function<void()> play;
        const char* file;
        bool loops;
    } cases[] = {
        {"TapSound", [] { TapSound(); }, "playSound.mp3", false},
        {"playVocla", [] { playVocla("add onion.mp3"); }, "add onion.mp3", false},
        {"FryOilSFX", [] { FryOilSFX(); }, "fry_donut.mp3", true},
        {"pour", [step] { step->DelaySound(1); }, "pour_milk.mp3", true},
        {"powder", [step] { step->DelaySound(2); }, "add_powder.mp3", true},
        {"yogurt", [step] { step->DelaySound(3); }, "yogurt.mp3", false},
        {"stir", [step] { step->DelaySound(4); }, "stir_1.mp3", true},
        {"vocal", [step] { step->DelayVocal(2); }, "add onion.mp3", false},
        {"praise", [step] { bw::setRandomU32Script({4}); step->onFeedBackSound(); }, "impressive.mp3", false},
        {"click of the menu", [step] { step->onMenu(step->menuButton); }, "playSound.mp3", false},
    };
    auto* audio = bw::AudioEngine::getInstance();
    for (const auto& c : cases) {
        clearSounds();
        c.play();
        ASSERT_EQ(soundsPlayed(), std::vector<std::string>{c.file}) << c.name;
        const bw::AudioEngine::Call* call = nullptr;
        // Keeps overwriting the pointer, so it ends at the last effect played, the one from this
        // case.
        for (const auto& h : audio->history())
            if (h.kind == bw::AudioEngine::CallKind::kPlayEffect) call = &h;
        ASSERT_NE(call, nullptr) << c.name;
        EXPECT_EQ(call->loop, c.loops) << c.name;
        EXPECT_FLOAT_EQ(call->pitch, 1) << c.name;
        EXPECT_FLOAT_EQ(call->pan, 0) << c.name;
        EXPECT_FLOAT_EQ(call->gain, 1) << c.name;
        // Copied out, so that the checks after the long tick need not go through a pointer into
        // the history.
        const unsigned id = call->id;
        // Made into a string so that the text is compared and not two pointers.
        if (c.file == std::string("stir_1.mp3")) {
            EXPECT_EQ(step->stirSoundId, id);  // kept, so the stir can stop it alone
        }
        // Half a minute outlasts the one-shot clips, so an effect that is still found must be
        // looping.
        tick(30);
        EXPECT_EQ(audio->findEffect(id) != nullptr, c.loops) << c.name;
        // Ends the loops, so that they do not run on into the next case.
        audio->stopAllEffects();
    }
}

}  // namespace

namespace {

TEST_F(BaseScreenTest, ButtonBouncesScaleToTheirFactorAndBack) {
    setVisibleSize(720, 1280);
    auto* step = openStepReady();
    // Offline, the more-games handler stops after its click and bounce and opens no page.
    setOnline(false);
    const struct {
        const char* name;
        std::function<void()> tapIt;
        bw::MenuItemImage* button;
        float factor;
        // The length of one half: the button reaches its factor after one and its resting size
        // after two.
        float stepSeconds;
    } cases[] = {
        {"menu", [step] { step->onMenu(step->menuButton); }, step->menuButton, 1.05f, 0.1f},
        {"sound", [step] { step->onSound(step->soundButton); }, step->soundButton, 0.9f, 0.2f},
        {"more games", [step] { step->onMoreGame(step->moreButton); }, step->moreButton, 0.9f, 0.2f},
    };
    const float s = step->scaleMin;
    for (const auto& c : cases) {
        c.tapIt();
        tick(c.stepSeconds);
        // With s = 0.9375 the menu button peaks at 0.984375, and the other two dip to 0.84375.
        EXPECT_NEAR(c.button->getScale(), c.factor * s, 1e-4f) << c.name;
        tick(c.stepSeconds);
        EXPECT_FLOAT_EQ(c.button->getScale(), s) << c.name;
        // The bounce leaves no action behind, so it cannot add to the next one.
        EXPECT_EQ(c.button->getNumberOfRunningActions(), 0u) << c.name;
        tick(0.5f);
    }
}

}  // namespace
