/*
 * Checks the title scene: its layout and entry, each button's action, the alerts, and the
 * alternation of poster and interstitial visits. Tests set stored settings, globals and a fake web
 * service before opening the scene, because the visit reads them as it starts. They then tap or
 * send keys, move time, and look at nodes, sounds, recorded Java calls and globals. Input is the
 * thread through all of it: the opening guard, button pauses, alerts and the poster each hold it,
 * and several tests check who may give it back and when.
 */
#include "frontend/main_screen.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "frontend/frontend_test.h"
#include "frontend/level_select.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_extra.h"
#include "popups/ring_alert_more_game.h"
#include "support/web_service_fixture.h"

namespace {

using bwtest::FakeWebService;

class MainScreenTest : public FrontendTest {
protected:
    // On stage, the touch guard of the first 2 s over.
    MainScreen* openReady() {
        MainScreen* title = openDirectly<MainScreen>();
        // Just past the 2 s guard, with a few frames to spare, so that taps count from here on.
        tick(2.05f);
        return title;
    }

    // Java calls other than the online test.
    std::vector<std::string> callsBut(const std::vector<std::string>& calls) {
        std::vector<std::string> kept;
        for (const auto& c : calls)
            if (c != "isConnected()") kept.push_back(c);
        return kept;
    }

    // The title's own buttons and the menu listen separately, so input counts as on only when both
    // are enabled.
    static bool inputOn(const MainScreen* t) { return t->touchListener->isEnabled() && t->menu->isEnabled(); }

    std::string readFile(const std::string& name) const {
        std::ifstream in(writableDir + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool fileExists(const std::string& name) const { return std::filesystem::exists(writableDir + name); }
    // Binary mode keeps the byte count exact, which matters to the case that depends on file size.
    // The stream closes at the end of the statement, so the file is complete on return.
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(writableDir + name, std::ios::binary) << bytes;
    }

    // A poster visit's web service: slot 1 in the banner list and the turn.
    void servePosterVisit(bool online = true) {
        web.serveBannerList(FakeWebService::bannerListJson({{1, {web.servePoster(1, "https://store.example.com/p1")}}}));
        setOnline(online);
        bw::UserDefault::getInstance()->setIntegerForKey(settings::kPosterTurnIndex, 1);
    }
    // The title's poster once its image is shown; null if it never is.
    RingAlert* shownPoster(MainScreen* t) {
        // Tag 102 marks the poster. None is there on an interstitial visit or when offline.
        auto* poster = dynamic_cast<RingAlert*>(t->getChildByTag(102));
        if (!poster) return nullptr;
        // The image comes over the web service, so this waits for it. The wait also ends if the
        // poster goes away, and the pointer comparison comes first so that a removed poster is not
        // dereferenced.
        waitFor([&] { return t->getChildByTag(102) != poster || poster->getPosterSprite()->isVisible(); });
        return t->getChildByTag(102) == poster && poster->getPosterSprite()->isVisible() ? poster : nullptr;
    }

    // Lives across the tests' own TearDown/SetUp rounds: the engine reset
    // closes the client's connections before the server goes.
    FakeWebService web;
};

TEST_F(MainScreenTest, LayoutFollowsTheVisibleSize) {
    setVisibleSize(720, 1280);  // scaleX 0.9375, scaleY 1.25, scaleMin 0.9375
    // Positions and full-screen art stretch by sx and sy, while buttons use the smaller of the two
    // on both axes and keep their shape.
    const float sx = 0.9375f, sy = 1.25f, sm = 0.9375f;
    setLaunchScales();
    // With the sound setting on, the toggle is expected with its sound image rather than the mute
    // one.
    bw::UserDefault::getInstance()->setBoolForKey(settings::kIsSound, true);
    ensureRunningScene();
    bw::Scene* scene = MainScreen::createScene();
    auto* t = firstChildOf<MainScreen>(scene);
    ASSERT_NE(t, nullptr);
    // The buttons parked 900 units beyond their edges (entry slides next).
    const float down = 900 * sy, side = 900 * sx;
    // Worked example: Play rests at 509.004913 * 1.25 = 636.26 and starts 1125 lower, at about
    // -488.7, below the screen. The sound button starts at 665.12 + 843.75 = 1508.87, beyond the
    // right edge at 720.
    const struct {
        const char* name;
        bw::Node* node;
        bw::Node* parent;
        int z;
        bw::Vec2 position, scale;
        const char* image;
    } nodes[] = {
        {"background", t->bgSprite, t, 0, {384 * sx, 512 * sy}, {sx, sy}, "MS_splash_bg.png"},
        {"table", t->tableSprite, t, 0, {384 * sx, 265 * sy}, {sx, sy}, "MS_splash_table.png"},
        {"title", t->titleSprite, t, 0, {366.05423f * sx, 783.470947f * sy}, {sx, sy}, "MS_title.png"},
        {"dish 1", t->dishSprites[0], t, 0, {613 * sx, 424 * sy}, {sx, sy}, "MS_splash_table_food1.png"},
        {"dish 2", t->dishSprites[1], t, 0, {164 * sx, 393 * sy}, {sx, sy}, "MS_splash_table_food2.png"},
        {"dish 3", t->dishSprites[2], t, 0, {438 * sx, 186 * sy}, {sx, sy}, "MS_splash_table_food3.png"},
        {"play", t->playButton, t, 0, {388.991821f * sx, 509.004913f * sy - down}, {sm, sm}, "MS_play.png"},
        {"rate", t->rateButton, t, 0, {384 * sx, 146.765633f * sy - down}, {sm, sm}, "MS_BT_Splash_Rateus.png"},
        {"more games", t->moreGamesButton, t, 0, {68.519218f * sx - side, 157.74757f * sy}, {sm, sm},
         "MS_BT_More_Game.png"},
        {"sound", t->soundToggle, t, 0, {709.464355f * sx + side, 154.752491f * sy}, {sm, sm}, "MS_BT_Sound.png"},
        {"new game frame", t->newGameFrame, t, 14, {80 * sx, 310 * sy}, {sm, sm}, "web_New_Game_Frame.png"},
        {"new game icon", t->newGameIcon, t->newGameFrame, -1,
         {t->newGameFrame->getContentSize().width / 2, t->newGameFrame->getContentSize().height / 2 + 13},
         {1.0784314f, 1.0784314f}, "web_new_game_icon.png"},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.name);
        ASSERT_NE(n.node, nullptr);
        EXPECT_EQ(n.node->getParent(), n.parent);
        EXPECT_EQ(n.node->getLocalZOrder(), n.z);
        EXPECT_NEAR(n.node->getPositionX(), n.position.x, 1e-2);
        EXPECT_NEAR(n.node->getPositionY(), n.position.y, 1e-2);
        EXPECT_FLOAT_EQ(n.node->getScaleX(), n.scale.x);
        EXPECT_FLOAT_EQ(n.node->getScaleY(), n.scale.y);
        // Every node in the table has to be a sprite, since the cast gives null for anything else.
        EXPECT_EQ(textureFileOf(dynamic_cast<bw::Sprite*>(n.node)), n.image);
    }
    EXPECT_EQ(t->playOverlay->getParent(), t->playButton);
    EXPECT_EQ(textureFileOf(t->playOverlay), "MS_play1.png");
    EXPECT_NE(findSprite("web_rays.png", t->newGameFrame), nullptr);
    EXPECT_FALSE(t->newGameFrame->isVisible());  // no icon held

    // The template's menu, far above the screen, and the info item.
    EXPECT_EQ(t->menu->getLocalZOrder(), 70);
    // 9500 * 1.25 = 11875, far above a screen 1280 high, so these items cannot be tapped even
    // where they are visible.
    for (bw::MenuItemImage* item : {t->menuButton, t->soundButton, t->homeButton, t->moreButton, t->nextButton}) {
        EXPECT_EQ(item->getParent(), t->menu);
        EXPECT_NEAR(item->getPositionY(), 9500 * sy, 1e-2);
    }
    EXPECT_FALSE(t->homeButton->isVisible());
    EXPECT_FALSE(t->soundButton->isVisible());
    EXPECT_FALSE(t->nextButton->isVisible());
    EXPECT_FALSE(t->nextButton->isEnabled());
    ASSERT_NE(t->infoButton, nullptr);
    EXPECT_EQ(t->infoButton->getParent(), t->menu);
    // The info item is added to the menu last, after the template's own items.
    EXPECT_EQ(t->menu->getChildren().back(), t->infoButton);
    EXPECT_EQ(t->infoButton->getPosition(), bw::Vec2(710 * sx, 950 * sy));
    EXPECT_FLOAT_EQ(t->infoButton->getScale(), sm);
    // Starts fully transparent; it fades in once the opening guard is over.
    EXPECT_EQ(t->infoButton->getOpacity(), 0);
    for (bw::Sprite* hand : t->hintHands) EXPECT_EQ(hand, nullptr);
}

TEST_F(MainScreenTest, TheFirstTwoSecondsSlideTheButtonsInAndHoldTheInput) {
    MainScreen* t = openDirectly<MainScreen>();
    // The test does not change the visible size, so the scales are 1 and the layout's numbers are
    // screen positions.
    const bw::Vec2 playHome(388.991821f, 509.004913f);
    clearSounds();
    // The welcome voice is due at about half a second: not yet at 0.45, played by 0.55.
    tick(0.45f);
    EXPECT_FALSE(t->welcomePlayed);
    tick(0.1f);
    EXPECT_TRUE(t->welcomePlayed);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"welcome_splash.mp3"});
    // Play tapped while the guard holds: nothing.
    tick(0.7f);  // 1.25 s: the buttons are in place
    EXPECT_NEAR(t->playButton->getPositionY(), playHome.y, 0.5f);
    EXPECT_NEAR(t->moreGamesButton->getPositionX(), 68.519218f, 0.5f);
    EXPECT_NEAR(t->soundToggle->getPositionX(), 709.464355f, 0.5f);
    EXPECT_FALSE(inputOn(t));
    // Play would clear isSplash at once, so the flag staying true shows that the tap was dropped
    // although the button is already in place.
    tap(playHome);
    EXPECT_TRUE(isSplash);
    EXPECT_EQ(t->infoButton->getOpacity(), 0);
    tick(0.8f);  // 2.1 s
    EXPECT_TRUE(inputOn(t));
    EXPECT_GT(t->infoButton->getOpacity(), 0);
    // About 2.5 s in, the info item's fade is complete.
    tick(0.45f);
    EXPECT_EQ(t->infoButton->getOpacity(), 255);
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
}

TEST_F(MainScreenTest, PlayBurstsAndOpensTheRecipeSelectionTwoSecondsLater) {
    // Play and Rate ignore taps during the guard, so the button tests start from openReady.
    MainScreen* t = openReady();
    clearSounds();
    tap(t->playButton->getPosition());
    EXPECT_FALSE(isSplash);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"particle.mp3"});  // no click of its own
    // The burst has no member to read it from, so it is looked up by type among the title's
    // children.
    bw::ParticleSystemQuad* burst = nullptr;
    for (bw::Node* c : t->getChildren())
        if (auto* p = dynamic_cast<bw::ParticleSystemQuad*>(c)) burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    EXPECT_EQ(burst->getPosition(), t->playButton->getPosition());
    // Taps in the two seconds are ignored.
    tick(0.5f);
    // Neither tap may add a sound: Rate would click and Play would burst again.
    tap(t->rateButton->getPosition());
    tap(t->playButton->getPosition());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"particle.mp3"});
    // 1.9 s after the tap nothing has opened yet; the 0.2 s below crosses the 2 s mark.
    tick(1.4f);
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
    tick(0.2f);
    // Here the selection is still inside the fade. Once the fade is finished it is a direct child
    // of the running scene.
    EXPECT_NE(onStage<LevelSelect>(), nullptr);
    finishFade();
    EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
}

TEST_F(MainScreenTest, RateClicksAndOpensTheStorePageASecondLater) {
    MainScreen* t = openReady();
    clearSounds();
    // Drops the calls made while the title opened, so the next reading holds just what the tap
    // causes.
    javaCalls();
    tap(t->rateButton->getPosition());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
    tap(t->rateButton->getPosition());  // ignored
    tick(0.9f);
    EXPECT_TRUE(javaCalls().empty());
    // 1.05 s after the first tap. A single call in the list also shows that the second tap did not
    // queue another.
    tick(0.15f);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{std::string("showMoreApps(") + BW_STORE_PAGE + ")"});
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
}

TEST_F(MainScreenTest, MoreGamesOpensTheListOnlyWhenItIsReady) {
    struct Case {
        const char* name;
        bool online;
        const char* file;  // nullptr: none
        int allIcons;
        bool list;
    };
    // Each of the first four cases breaks one condition and leaves the others met; the last meets
    // them all. The 15-byte file is refused, while the 27-byte list is accepted.
    const Case cases[] = {
        {"offline", false, "{\"moregame\":[{\"icon\":\"x\"}]}", 1, false},
        {"no list file", true, nullptr, 1, false},
        {"a file of 15 bytes", true, "123456789012345", 1, false},
        {"icons not all held", true, "{\"moregame\":[{\"icon\":\"x\"}]}", 0, false},
        {"list and icons held", true, "{\"moregame\":[{\"icon\":\"x\"}]}", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setOnline(c.online);
        if (c.file) writeFile("moregame.json", c.file);
        isLoadChartBoost = true;  // an interstitial visit: no poster in the way
        MainScreen* t = openReady();
        // The hidden list's own request (404 here) over first: its end
        // signal would switch the input on again.
        if (auto* hidden = dynamic_cast<RingAlert_MoreGame*>(t->getChildByTag(1001))) {
            ASSERT_TRUE(waitFor([hidden] { return hidden->requestsInFlight() == 0; }));
        }
        tickFrames(2);
        // Set after the title has opened and its hidden list has settled, so that the tap sees
        // this case's value.
        isLoadedAllImageFromServer = c.allIcons;
        // An online visit already holds a hidden list, so the tap's own list has to be recognised
        // as one more than before.
        const std::size_t listsBefore = [&] {
            std::size_t n = 0;
            for (bw::Node* child : t->getChildren()) n += dynamic_cast<RingAlert_MoreGame*>(child) ? 1 : 0;
            return n;
        }();
        clearSounds();
        javaCalls();
        tap(t->moreGamesButton->getPosition());
        EXPECT_TRUE(soundsPlayed().empty());  // the click comes with the action
        tickFrames(1);
        EXPECT_TRUE(inputOn(t));              // back at the next frame
        tick(0.5f);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
        std::vector<std::string> calls = callsBut(javaCalls());
        std::size_t lists = 0;
        RingAlert_MoreGame* shown = nullptr;
        for (bw::Node* child : t->getChildren())
            if (auto* list = dynamic_cast<RingAlert_MoreGame*>(child)) {
                // Later matches overwrite earlier ones. Both lists have z-order 101, so the one
                // added by the tap comes last and ends up in shown.
                ++lists;
                shown = list;
            }
        if (c.list) {
            EXPECT_EQ(lists, listsBefore + 1);
            EXPECT_EQ(shown->getTag(), 1001);
            EXPECT_EQ(shown->getLocalZOrder(), 101);
            // Full scale tells the opened list from the hidden one, which has scale 0.
            EXPECT_FLOAT_EQ(shown->getScale(), 1);
            EXPECT_TRUE(isLoadMoreGames);
            EXPECT_FALSE(inputOn(t));
            EXPECT_TRUE(calls.empty());
        } else {
            EXPECT_EQ(lists, listsBefore);
            EXPECT_FALSE(isLoadMoreGames);
            // Without a usable list the button falls back to a store search, but only online;
            // offline it just clicks.
            const std::vector<std::string> search = {std::string("showMoreApps(") + BW_STORE_SEARCH + ")"};
            EXPECT_EQ(calls, c.online ? search : std::vector<std::string>{});
        }
    }
}

TEST_F(MainScreenTest, TwoTapsOnMoreGamesWithinHalfASecondRunTheActionTwice) {
    MainScreen* t = openReady();
    clearSounds();
    tap(t->moreGamesButton->getPosition());
    // Long enough for input to return, which takes one frame here, but shorter than the action's
    // delay. The second tap is therefore accepted while the first action is still pending, and
    // both have run 0.7 s after the first tap.
    tick(0.1f);
    tap(t->moreGamesButton->getPosition());
    tick(0.6f);
    EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 2);
}

TEST_F(MainScreenTest, TheSoundButtonTogglesTheSettingTheImageAndTheMusic) {
    bw::UserDefault::getInstance()->setBoolForKey(settings::kIsSound, true);
    auto* audio = bw::AudioEngine::getInstance();
    // Music has to be playing already, so that the first tap has something to silence.
    audio->playBackgroundMusic("bg.mp3", true);
    MainScreen* t = openReady();
    EXPECT_EQ(textureFileOf(t->soundToggle), "MS_BT_Sound.png");
    const struct {
        bool isSound;
        const char* image;
    } after[] = {{false, "MS_BT_Mute.png"}, {true, "MS_BT_Sound.png"}, {false, "MS_BT_Mute.png"}};
    // Three taps cover off, on and off again, so the way back is tested as well as the first
    // change.
    for (const auto& a : after) {
        clearSounds();
        tap(t->soundToggle->getPosition());
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
        EXPECT_EQ(bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound), a.isSound);
        EXPECT_EQ(textureFileOf(t->soundToggle), a.image);
        EXPECT_EQ(musicPlaying(), a.isSound);
        tick(1.05f);  // its input pause
    }
}

TEST_F(MainScreenTest, SoundOffAtTheStartPausesTheMusicAndShowsMute) {
    auto* audio = bw::AudioEngine::getInstance();
    audio->playBackgroundMusic("bg.mp3", true);
    // The setting is left unset, which reads as off, so opening the scene has to pause the music
    // started above.
    MainScreen* t = openDirectly<MainScreen>();
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(textureFileOf(t->soundToggle), "MS_BT_Mute.png");
}

TEST_F(MainScreenTest, TheInfoItemOpensTheSocialAlert) {
    MainScreen* t = openReady();
    // Brings the scene to about 2.55 s, when the info item has finished fading in.
    tick(0.5f);
    clearSounds();
    tap(t->infoButton->getPosition());
    ASSERT_FALSE(soundsPlayed().empty());
    // Checks just the first sound, so the test does not depend on what the alert plays after the
    // click.
    EXPECT_EQ(soundsPlayed().front(), "playSound.mp3");
    EXPECT_EQ(AlertIndexEx, 3);
    RingAlertExtra* alert = nullptr;
    // The alert has no tag, as checked below, so it has to be found by its type.
    for (bw::Node* c : t->getChildren())
        if (auto* a = dynamic_cast<RingAlertExtra*>(c)) alert = a;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getLocalZOrder(), 105);
    EXPECT_EQ(alert->getTag(), bw::Node::kInvalidTag);
    EXPECT_FALSE(inputOn(t));
}

// A released key opens the exit alert (title variant) unless an alert is
// open, whatever else is open or paused.
TEST_F(MainScreenTest, AKeyOpensOneExitAlert) {
    MainScreen* t = openDirectly<MainScreen>();  // during the input pause too
    // Set to a value other than 0, so that the reset by the key handler can be seen.
    indexScene = 1;
    clearSounds();
    javaCalls();
    releaseKey(bw::KeyCode::kBack);
    auto* alert = dynamic_cast<RingAlertExtra*>(t->getChildByTag(768));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isTitleVariant());
    EXPECT_EQ(alert->getLocalZOrder(), 101);
    EXPECT_EQ(indexScene, 0);
    EXPECT_EQ(callsBut(javaCalls()), std::vector<std::string>{"isAvailAd()"});
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
    EXPECT_FALSE(inputOn(t));
    // A different key must not stack a second alert; the count below covers all the title's
    // children, whatever their tag.
    releaseKey(bw::KeyCode::kMenu);
    int alerts = 0;
    for (bw::Node* c : t->getChildren()) alerts += dynamic_cast<RingAlertExtra*>(c) ? 1 : 0;
    EXPECT_EQ(alerts, 1);
    // Closed with its "no": the next key opens it again.
    tap(centreOf(alert->getCloseButton()));
    // Gives the alert time to close and leave the tree before its tag is looked up.
    tick(0.3f);
    EXPECT_EQ(t->getChildByTag(768), nullptr);
    releaseKey(bw::KeyCode::kBack);
    EXPECT_NE(t->getChildByTag(768), nullptr);
}

// Under the title's alerts the input stays off, also when the first two
// seconds' pause ends; and the social-media alert takes no exit alert over it.
TEST_F(MainScreenTest, TheAlertsHoldTheInputAndTakeNoSecondAlert) {
    MainScreen* t = openDirectly<MainScreen>();
    releaseKey(bw::KeyCode::kBack);
    auto* exit = dynamic_cast<RingAlertExtra*>(t->getChildByTag(768));
    ASSERT_NE(exit, nullptr);
    // Runs past the 2 s mark, where the opening guard ends. That end must not switch input on
    // while the exit alert is open.
    tick(2.5f);
    EXPECT_FALSE(inputOn(t));
    tap(centreOf(exit->getCloseButton()));
    tick(0.3f);
    EXPECT_EQ(t->getChildByTag(768), nullptr);
    EXPECT_TRUE(inputOn(t));

    tap(t->infoButton->getPosition());
    // Makes sure that the social alert is really open; otherwise the missing exit alert below
    // would prove nothing.
    ASSERT_EQ(AlertIndexEx, 3);
    releaseKey(bw::KeyCode::kBack);
    EXPECT_EQ(t->getChildByTag(768), nullptr);
    EXPECT_EQ(AlertIndexEx, 3);
    EXPECT_FALSE(inputOn(t));
}

TEST_F(MainScreenTest, ThePollTurnsInputOnForAClosedPopUpAndAnEndedPoster) {
    MainScreen* t = openReady();
    // Switches input off by hand, so that input being on afterwards can only come from the scene's
    // poll.
    t->TouchStatus(false);
    RingIndex = 20;
    tickFrames(1);
    // The poll resets RingIndex to 0 as it answers, so one closed pop-up is handled once.
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(inputOn(t));

    t->TouchStatus(false);
    // 2 stands for an ended poster here, and the poll answers by moving it to 3. That step keeps
    // it from acting again on the next frame.
    isWebPosterLoaded = 2;
    tickFrames(1);
    EXPECT_EQ(isWebPosterLoaded, 3);
    EXPECT_TRUE(inputOn(t));

    // Not before the welcome voice.
    MainScreen* fresh = openDirectly<MainScreen>();
    isWebPosterLoaded = 2;
    // Still before the voice at about half a second, so the value must stay 2. The next 0.3 s
    // passes that point and the poll takes it up.
    tick(0.3f);
    EXPECT_EQ(isWebPosterLoaded, 2);
    tick(0.3f);
    EXPECT_EQ(isWebPosterLoaded, 3);
    EXPECT_TRUE(inputOn(fresh));  // the poll switches input on early
}

// Poster visits and interstitial visits alternate, online or not; online,
// every visit also loads the more-games list hidden.
TEST_F(MainScreenTest, VisitsAlternateBetweenThePosterAndTheInterstitial) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        TearDown();
        SetUp();
        // The same poster is served online and offline, so the connection is the only difference
        // between the two rounds.
        servePosterVisit(online);
        web.serveGameList(FakeWebService::gameListJson(web.serveGames(2)));
        for (int visit = 1; visit <= 3; ++visit) {
            SCOPED_TRACE(visit);
            isSplash = false;  // as after a Play tap
            javaCalls();
            MainScreen* t = openDirectly<MainScreen>();
            // Visits 1 and 3 are the poster's, visit 2 the interstitial's.
            const bool posterVisit = visit != 2;
            auto* poster = dynamic_cast<RingAlert*>(t->getChildByTag(102));
            // Offline, a poster visit shows nothing but still uses up its turn, as the alternation
            // of isLoadChartBoost below shows.
            EXPECT_EQ(poster != nullptr, posterVisit && online);
            if (poster) {
                EXPECT_EQ(poster->getLocalZOrder(), 102);
                EXPECT_EQ(AlertIndex, 201);
                // The flag was cleared before the visit, so true here means that the poster has
                // set it again.
                EXPECT_TRUE(isSplash);
            } else {
                EXPECT_FALSE(isSplash);
            }
            // isLoadChartBoost is what carries the turn from visit to visit: a poster visit leaves
            // it true, which makes the next one an interstitial visit, and that one leaves it
            // false.
            EXPECT_EQ(isLoadChartBoost, posterVisit);
            const std::vector<std::string> calls = callsBut(javaCalls());
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadChartboost()"), posterVisit ? 0 : 1);
            auto* hidden = dynamic_cast<RingAlert_MoreGame*>(t->getChildByTag(1001));
            EXPECT_EQ(hidden != nullptr, online);
            if (hidden) {
                EXPECT_EQ(hidden->getLocalZOrder(), 101);
                // Far off the screen and at scale 0, so the preloaded list can be neither seen nor
                // tapped.
                EXPECT_EQ(hidden->getPosition(), bw::Vec2(50000, 6000));
                EXPECT_FLOAT_EQ(hidden->getScale(), 0);
            }
            tick(2.5f);
        }
    }
}

// While the poster is there the title's own buttons take no touch (the
// menu's info item still does, below).
TEST_F(MainScreenTest, ThePosterHoldsTheTitlesButtons) {
    servePosterVisit();
    // The game list request stays unanswered until released, because its end signal would switch
    // the title's input on while the poster is meant to hold it.
    web.serveHeld(FakeWebService::kGameListPath, "{}");
    MainScreen* t = openReady();
    ASSERT_NE(shownPoster(t), nullptr);
    tick(1);
    // (What the poster does with the taps is its own business.)
    tap(t->soundToggle->getPosition());
    tap(t->playButton->getPosition());
    // The setting starts as off, so a tap that reached the toggle would have turned it on and
    // changed the image.
    EXPECT_FALSE(bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound));
    EXPECT_EQ(textureFileOf(t->soundToggle), "MS_BT_Mute.png");
    EXPECT_TRUE(isSplash);
    // Longer than Play's two-second delay, so a Play tap that had got through would show as a
    // transition.
    tick(2.5f);
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
    // Lets the held request finish before the fixture is taken down.
    web.server().releaseHeld();
}

// The info item stands partly under the poster's close button: a tap there
// is the button's alone; elsewhere on the item the menu still answers, and
// takes the touch from the poster's own listener.
TEST_F(MainScreenTest, ATapOnTheInfoItemUnderThePosterIsTheCloseButtonsWhereItLiesOver) {
    // Names the topmost part of the poster at the tapped point. The centre of the close button
    // also lies on the picture, so the picture is expected under the point in the first two cases.
    enum class Over { kCloseButton, kPicture, kNothing };
    struct Case {
        const char* what;
        Over over;
        bool posterCloses;
        bool socialAlert;
    } cases[] = {
        {"on the close button over the info item", Over::kCloseButton, true, false},
        {"on the info item under the poster's picture", Over::kPicture, false, true},
        {"on the info item off the poster", Over::kNothing, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        servePosterVisit();
        web.serveGameList(FakeWebService::gameListJson(web.serveGames(2)));
        MainScreen* t = openReady();
        RingAlert* poster = shownPoster(t);
        ASSERT_NE(poster, nullptr);
        tick(1);  // dropped in; the info item fully shown

        // Tests a world point against the node's own content rectangle, so the scales and
        // positions of its parents are taken into account.
        auto contains = [](const bw::Node* n, const bw::Vec2& p) {
            return bw::nodeContainsWorldPoint(n, bw::Rect(bw::Vec2(), n->getContentSize()), p);
        };
        const bw::Size info = t->infoButton->getContentSize();
        // The close button's centre; the item's bottom edge (5 in), between
        // the button and the picture's top; its top right corner (10 in),
        // where neither lies.
        const bw::Vec2 at = c.over == Over::kCloseButton ? centreOf(poster->getCloseButton())
                            : c.over == Over::kPicture
                                ? t->infoButton->convertToWorldSpace(bw::Vec2(info.width / 3, 5))
                                : t->infoButton->convertToWorldSpace(bw::Vec2(info.width - 10, info.height - 10));
        // These three checks confirm that the chosen point lies where the case says. If the layout
        // moves, the test stops here instead of blaming the touch order.
        ASSERT_TRUE(contains(t->infoButton, at));
        ASSERT_EQ(contains(poster->getCloseButton(), at), c.over == Over::kCloseButton);
        ASSERT_EQ(contains(poster->getPosterSprite(), at), c.over != Over::kNothing);

        javaCalls();
        tap(at);
        tick(1.1f);
        EXPECT_EQ(t->getChildByTag(102) == nullptr, c.posterCloses);
        // Closing the poster moves the turn from slot 1 to 2; a tap taken by the info item leaves
        // it at 1.
        EXPECT_EQ(bw::UserDefault::getInstance()->getIntegerForKey(settings::kPosterTurnIndex), c.posterCloses ? 2 : 1);
        bool alert = false;
        for (bw::Node* child : t->getChildren()) alert = alert || dynamic_cast<RingAlertExtra*>(child);
        EXPECT_EQ(alert, c.socialAlert);
        // AlertIndexEx is 3 while the social alert is open and 0 when no such alert has been
        // opened.
        EXPECT_EQ(AlertIndexEx, c.socialAlert ? 3 : 0);
        const std::vector<std::string> calls = callsBut(javaCalls());
        // The search at position 0 is a prefix test, so a store call counts whatever its argument.
        // None may appear, as the tap must not pass through to the poster's picture.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& call) { return call.rfind("showMoreApps(", 0) == 0; }),
                  0);
    }
}

}  // namespace
