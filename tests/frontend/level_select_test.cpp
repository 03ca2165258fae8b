/*
 * Drives the recipe selection scene through taps, drags, released keys and simulated time, and
 * checks its layout, hint scroll, buttons, ads, more-games list and music. Each test opens the
 * scene through the fixture, usually with the stored hint count already used up so that input is
 * on at once, then advances the clock by seconds or frames and reads the scene's public members
 * and the game's globals. Test routes can stand in for the recipes' own and note which tag ran and
 * when. Globals and settings outlive a scene, so tests that loop over cases rebuild the whole
 * fixture between them.
 */
#include "frontend/level_select.h"

#include <algorithm>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/screen_manager.h"
#include "common/template_test_scene.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "frontend/frontend_test.h"
#include "frontend/loading_screen.h"
#include "support/web_service_fixture.h"
#include "popups/ring_alert_more_game.h"
#include "recipes/baked_egg/level1.h"

namespace {

// Where a test route went: the tag whose route ran, and when.
int routedTag = 0;
// Director time in seconds; -1 cannot be a real reading, so it marks that no test route has run.
double routedAt = -1;

// One function per tag, because a route is a plain function without arguments and the tag has to
// be built into it.
template <int Tag>
void testRoute() {
    routedTag = Tag;
    routedAt = bw::Director::getInstance()->getTotalTime();
    // The setup is shared static state, so it is put back to the default before the destination
    // scene is built from it.
    TemplateTestScene::nextSetup() = TemplateTestScene::defaultSetup();
    ScreenManager::route<TemplateTestScene>(ScreenManager::kDropTextures, ScreenManager::kMarksInside);
}

// Indexed by tag - 1: tag 5 takes kTestRoutes[4].
const LevelSelect::Route kTestRoutes[] = {testRoute<1>, testRoute<2>, testRoute<3>,
                                          testRoute<4>, testRoute<5>, testRoute<6>};

class LevelSelectTest : public FrontendTest {
protected:
    // Also called from inside test bodies to start a new case, so everything a case reads must be
    // reset here, the two route records included.
    void SetUp() override {
        FrontendTest::SetUp();
        routedTag = 0;
        routedAt = -1;
    }
    void TearDown() override {
        // Routes are set through a static call and would otherwise outlast the fixture, leaving a
        // later test with this one's replacement.
        for (int tag = 1; tag <= LevelSelect::kRecipeCount; ++tag) LevelSelect::setRouteForTests(tag, nullptr);
        FrontendTest::TearDown();
    }

    static void setScrollCount(int n) {
        bw::UserDefault::getInstance()->setIntegerForKey(settings::kScrollTimeLevel, n);
    }
    static int scrollCount() { return bw::UserDefault::getInstance()->getIntegerForKey(settings::kScrollTimeLevel); }

    // On stage with input on (no hint scroll).
    LevelSelect* openReady() {
        // The count must be stored before the scene opens; at this value the scene skips the hint
        // scroll, which would keep its input off for the first seconds.
        setScrollCount(LevelSelect::kHintScrolls);
        return openDirectly<LevelSelect>();
    }

    // Input has four switches: the touch listener, the menu, and the strip's enabled and touch
    // flags. All four must be on.
    static bool inputOn(const LevelSelect* s) {
        return s->touchListener->isEnabled() && s->menu->isEnabled() && s->recipeStrip->isEnabled() &&
               s->recipeStrip->isTouchEnabled();
    }
    // Not the negation of inputOn: all four switches must be off, so a scene left half switched
    // fails both checks.
    static bool inputOff(const LevelSelect* s) {
        return !s->touchListener->isEnabled() && !s->menu->isEnabled() && !s->recipeStrip->isEnabled() &&
               !s->recipeStrip->isTouchEnabled();
    }

    // Scrolls the strip so that the button stands as near the middle as the
    // strip allows, and gives its centre on screen.
    static bw::Vec2 bringIntoView(LevelSelect* s, int tag) {
        bw::ScrollView* strip = s->recipeStrip;
        // The container's x that puts the button at the view's middle. In a view 720 wide, the
        // button of tag 3 stands at 2040, which gives 360 - 2040 = -1680.
        const float wanted = strip->getContentSize().width / 2 - s->recipeButtons[tag - 1]->getPositionX();
        // Keeps the strip within its ends. For tag 6 at 4560 the wanted x is -4200, but a
        // container 4872 wide has its right edge on the view's at -4152, so the button ends up a
        // little right of the middle.
        const float x = std::clamp(wanted, strip->getMinContainerPosition().x, 0.0f);
        strip->setInnerContainerPosition(bw::Vec2(x, strip->getInnerContainerPosition().y));
        return centreOf(s->recipeButtons[tag - 1]);
    }

    static bool inTransition() { return bw::Director::getInstance()->isInTransition(); }
};

TEST_F(LevelSelectTest, LayoutFollowsTheVisibleSize) {
    // The layout is given in units of a 768 by 1024 screen: 720 / 768 = 0.9375 and 1280 / 1024 =
    // 1.25. Unequal scales make a mix-up of x, y and the smaller one show.
    setVisibleSize(720, 1280);  // scaleX 0.9375, scaleY 1.25, scaleMin 0.9375
    const float sx = 0.9375f, sy = 1.25f, sm = 0.9375f;
    // Cleared first, so that the 1 expected below can only come from creating the scene.
    indexScene = 0;
    ensureRunningScene();
    // Created but not put on stage: no frame passes before the checks, so the hint scroll cannot
    // have moved the strip.
    bw::Scene* scene = LevelSelect::createScene();
    auto* s = firstChildOf<LevelSelect>(scene);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(indexScene, 1);

    // Sprites are stretched by both scales and the two buttons by the smaller one, which keeps
    // their shape. The strip and the menu stay at scale 1; the strip's sizes are scaled instead,
    // as checked further down.
    const struct {
        const char* name;
        bw::Node* node;
        int z;
        bw::Vec2 position, scale;
    } nodes[] = {
        {"background", s->bgSprite, 0, {384 * sx, 512 * sy}, {sx, sy}},
        {"counter", s->tableSprite, 0, {384 * sx, 328.302338f * sy}, {sx, sy}},
        {"strip", s->recipeStrip, 0, {0, 210 * sy}, {1, 1}},
        {"menu", s->menu, 16, {0, 0}, {1, 1}},
        {"home", s->homeButton, 0, {68 * sx, 960 * sy}, {sm, sm}},
        {"more games", s->moreButton, 0, {710 * sx, 950 * sy}, {sm, sm}},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.name);
        ASSERT_NE(n.node, nullptr);
        EXPECT_EQ(n.node->getLocalZOrder(), n.z);
        EXPECT_NEAR(n.node->getPositionX(), n.position.x, 1e-3);
        EXPECT_NEAR(n.node->getPositionY(), n.position.y, 1e-3);
        EXPECT_FLOAT_EQ(n.node->getScaleX(), n.scale.x);
        EXPECT_FLOAT_EQ(n.node->getScaleY(), n.scale.y);
    }
    EXPECT_EQ(s->bgSprite->getFileName(), "LS_BG_selection.png");
    EXPECT_EQ(s->tableSprite->getFileName(), "scene_bg1.png");

    bw::ScrollView* strip = s->recipeStrip;
    EXPECT_EQ(strip->getDirection(), bw::ScrollView::Direction::kHorizontal);
    EXPECT_TRUE(strip->isBounceEnabled());
    EXPECT_FALSE(strip->isScrollBarEnabled());
    EXPECT_TRUE(strip->isClippingEnabled());
    EXPECT_NEAR(strip->getContentSize().width, 768 * sx, 1e-3);
    EXPECT_NEAR(strip->getContentSize().height, 700 * sy, 1e-3);
    EXPECT_NEAR(strip->getInnerContainerSize().width, 5196.8f * sx, 1e-2);
    EXPECT_NEAR(strip->getInnerContainerSize().height, 768 * sy, 1e-3);
    // Left and top edges on the view's: the bottom 68 units below it.
    EXPECT_NEAR(strip->getInnerContainerPosition().x, 0, 1e-3);
    // The view is 700 * 1.25 = 875 high and the container 768 * 1.25 = 960, so the top edges meet
    // at 875 - 960 = -85.
    EXPECT_NEAR(strip->getInnerContainerPosition().y, -68 * sy, 1e-2);

    // Buttons stand 896 units apart, starting from the middle of the first 768-wide page.
    const float xs[] = {384, 1280, 2176, 3072, 3968, 4864};
    for (int i = 0; i < LevelSelect::kRecipeCount; ++i) {
        SCOPED_TRACE(i + 1);
        bw::Button* b = s->recipeButtons[i];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTag(), i + 1);
        EXPECT_EQ(b->getParent(), strip->getInnerContainer());
        EXPECT_EQ(b->getNormalRenderer()->getFileName(), bw::format("BT_Level_%d.png", i + 1));
        EXPECT_NEAR(b->getPositionX(), xs[i] * sx, 1e-2);
        // The height follows the smaller scale, unlike the x: 350 * 0.9375 = 328.125, not 437.5.
        EXPECT_NEAR(b->getPositionY(), 350 * sm, 1e-3);
        EXPECT_FLOAT_EQ(b->getScale(), sm);
        EXPECT_FLOAT_EQ(b->getZoomScale(), 0.001f);
    }
}

// The hint runs on each visit until five visits have reached its turn back.
TEST_F(LevelSelectTest, HintScrollIsCountedOverSixVisits) {
    // The fixture is not rebuilt between visits, because the stored count has to carry over from
    // one to the next.
    for (int visit = 1; visit <= 6; ++visit) {
        SCOPED_TRACE(visit);
        LevelSelect* s = openDirectly<LevelSelect>();
        ASSERT_NE(s, nullptr);
        bw::ScrollView* strip = s->recipeStrip;
        // The container's x at the far right of the strip, a negative number, hence the minus sign
        // in the speeds below.
        const float rightEnd = strip->getMinContainerPosition().x;
        if (visit == 6) {
            EXPECT_TRUE(inputOn(s));
            tick(3);
            EXPECT_EQ(scrollCount(), 5);
            EXPECT_NEAR(strip->getInnerContainerPosition().x, 0, 1e-3);
            continue;
        }
        EXPECT_TRUE(inputOff(s));
        // Positions are checked to within a few frames of travel, since the scroll may start or be
        // sampled a frame early or late.
        const float speed = -rightEnd / LevelSelect::kHintOutSeconds;  // per second
        tick(0.75f);  // half way, at constant speed
        EXPECT_NEAR(strip->getInnerContainerPosition().x, rightEnd / 2, 2 * speed * kFrame);
        // Stops two frames short of the turn, where the visit must not be counted yet.
        tick(0.75f - 2 * kFrame);
        EXPECT_NEAR(strip->getInnerContainerPosition().x, rightEnd, 3 * speed * kFrame);
        EXPECT_EQ(scrollCount(), visit - 1);
        // Now one frame past the turn. The count goes up here and not when the scene opens, so a
        // visit left on the way out would not use up a hint.
        tick(3 * kFrame);  // the turn back has begun
        EXPECT_EQ(scrollCount(), visit);
        EXPECT_TRUE(strip->isAutoScrolling());
        EXPECT_TRUE(inputOff(s));
        const float back = -rightEnd / LevelSelect::kHintBackSeconds;
        // The frame already spent on the way back is taken off, so this lands half way through it.
        tick(0.5f - kFrame);
        EXPECT_NEAR(strip->getInnerContainerPosition().x, rightEnd / 2, 3 * back * kFrame);
        // Two frames before the end input must still be off; the next two frames finish the scroll
        // and switch it on.
        tick(0.5f - 2 * kFrame);
        EXPECT_TRUE(inputOff(s));
        tick(2 * kFrame);
        EXPECT_NEAR(strip->getInnerContainerPosition().x, 0, 1e-3);
        EXPECT_TRUE(inputOn(s));
    }
}

// Each button by its tag: its voice, and two seconds later its route.
TEST_F(LevelSelectTest, EachButtonSpeaksItsDishAndOpensItsRouteTwoSecondsLater) {
    const char* voices[] = {"honey chilli egg.mp3", "omelette sprout roll.mp3", "masala egg curry.mp3",
                            "egg puff.mp3",         "egg chilli toast.mp3",     "baked egg.mp3"};
    for (int tag = 1; tag <= LevelSelect::kRecipeCount; ++tag) {
        SCOPED_TRACE(tag);
        // The test framework runs SetUp before the body and TearDown after it, so a round inside
        // the body goes TearDown first, then SetUp, and the pairs stay matched.
        TearDown();
        SetUp();
        LevelSelect::setRouteForTests(tag, kTestRoutes[tag - 1]);
        LevelSelect* s = openReady();
        const bw::Vec2 at = bringIntoView(s, tag);
        clearSounds();
        const double tapped = bw::Director::getInstance()->getTotalTime();
        tap(at);
        EXPECT_EQ(LevelNumber, tag);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{voices[tag - 1]});
        // 1.9 s and then 2.1 s in all enclose the two-second delay; the route's own time stamp
        // below measures it more closely.
        tick(1.9f);
        EXPECT_EQ(routedTag, 0);
        tick(0.2f);
        EXPECT_EQ(routedTag, tag);
        EXPECT_NEAR(routedAt - tapped, 2.0, 2.5 * kFrame);
        // The route only asks for the new scene; a frame is run before the transition is looked
        // for.
        tickFrames(1);
        EXPECT_TRUE(inTransition());
    }
}

// The baked egg button, through its real route: Level1 two seconds later.
TEST_F(LevelSelectTest, ATapMarksTheButtonAndASecondTapWithinTwoSecondsIsIgnored) {
    // Only the neighbour's route is replaced, so that a tap wrongly reaching it would show in
    // routedTag.
    LevelSelect::setRouteForTests(5, kTestRoutes[4]);
    LevelSelect* s = openReady();
    bw::Button* bakedEgg = s->recipeButtons[5];
    const bw::Vec2 at = bringIntoView(s, 6);
    clearSounds();
    auto* director = bw::Director::getInstance();
    tap(at);
    const double tapped = director->getTotalTime();
    ASSERT_NE(s->tapParticle, nullptr);
    EXPECT_EQ(s->tapParticle->getParent(), bakedEgg);
    EXPECT_FLOAT_EQ(s->tapParticle->getGlobalZOrder(), 1);
    EXPECT_EQ(s->tapParticle->getPosition(),
              bw::Vec2(bakedEgg->getContentSize().width / 2, bakedEgg->getContentSize().height / 2));
    EXPECT_TRUE(inputOff(s));
    // The buttons have touch flags of their own, which inputOff does not look at.
    for (bw::Button* b : s->recipeButtons) EXPECT_FALSE(b->isTouchEnabled());

    // The same button, its neighbour, the home button, a drag: nothing.
    tick(0.5f);
    tap(at);
    tap(centreOf(s->recipeButtons[4]));
    tap(s->homeButton->getPosition());
    const float container = s->recipeStrip->getInnerContainerPosition().x;
    drag(at, at + bw::Vec2(300, 0));
    EXPECT_EQ(s->recipeStrip->getInnerContainerPosition().x, container);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"baked egg.mp3"});
    EXPECT_EQ(LevelNumber, 6);
    // The taps and the drag above may have used up time, so the rest is worked out from the clock:
    // this stops three frames before the two seconds, and the four frames after it pass them.
    tick(float(tapped + 2.0 - 3 * kFrame - director->getTotalTime()));
    EXPECT_FALSE(inTransition());
    tick(4 * kFrame);
    EXPECT_TRUE(inTransition());
    EXPECT_NE(onStage<Level1>(), nullptr);
    finishFade();
    EXPECT_NE(firstChildOf<Level1>(runningScene()), nullptr);
    EXPECT_EQ(routedTag, 0);  // the neighbour's route never ran
    EXPECT_EQ(indexScene, 1);
    EXPECT_EQ(ChoiseLevel, 1);
}

// Every button of the strip opens a recipe; no other tag names one.
TEST_F(LevelSelectTest, EveryButtonHasARouteAndNoOtherTagHasARecipe) {
    for (int tag = 1; tag <= LevelSelect::kRecipeCount; ++tag) {
        SCOPED_TRACE(tag);
        ASSERT_NE(LevelSelect::recipeFor(tag), nullptr);
        EXPECT_NE(LevelSelect::recipeFor(tag)->route, nullptr);
    }
    // Tags start at 1, so both 0 and the number after the last button must give null.
    EXPECT_EQ(LevelSelect::recipeFor(0), nullptr);
    EXPECT_EQ(LevelSelect::recipeFor(LevelSelect::kRecipeCount + 1), nullptr);
}

TEST_F(LevelSelectTest, DraggingTheStripScrollsItAndClicksNoButton) {
    LevelSelect* s = openReady();
    clearSounds();
    LevelNumber = 0;
    const bw::Vec2 from = centreOf(s->recipeButtons[0]);
    drag(from, from - bw::Vec2(300, 0));
    // Less than the 300 dragged, because a drag may need some travel before the strip follows.
    EXPECT_LT(s->recipeStrip->getInnerContainerPosition().x, -200);
    // Longer than the two-second delay, so a click taken by mistake would have run its route by
    // now.
    tick(2.5f);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(LevelNumber, 0);
    EXPECT_FALSE(inTransition());
}

// Home and any released key leave through the loading scene, also during the
// hint scroll (the key) and after a recipe tap (which is then dropped).
TEST_F(LevelSelectTest, HomeAndAnyKeyLeaveThroughTheLoadingScene) {
    struct Case {
        const char* name;
        bool hint;
        bool recipeFirst;
        bool useKey;
        bw::KeyCode key;
    };
    // The key of the home row is not used, as useKey is false there.
    const Case cases[] = {
        {"home", false, false, false, bw::KeyCode::kBack},
        {"back key", false, false, true, bw::KeyCode::kBack},
        {"another key", false, false, true, bw::KeyCode::kEnter},
        {"key during the hint scroll", true, false, true, bw::KeyCode::kBack},
        {"key after a recipe tap", false, true, true, bw::KeyCode::kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Watched in every case: a recipe that was not dropped would leave 6 in routedTag.
        LevelSelect::setRouteForTests(6, kTestRoutes[5]);
        // After SetUp the stored count is below the limit, so opening without openReady starts the
        // hint scroll.
        LevelSelect* s = c.hint ? openDirectly<LevelSelect>() : openReady();
        if (c.recipeFirst) {
            tap(bringIntoView(s, 6));
            // Half of the delay, so the recipe's route is still waiting when the scene is left.
            tick(1.0f);
        }
        clearSounds();
        bw::startLogCapture();
        if (c.useKey) {
            releaseKey(c.key);
        } else {
            tap(s->homeButton->getPosition());
        }
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
        EXPECT_EQ(bw::logContains("....................a"), c.useKey);
        bw::stopLogCapture();
        // The key handler switches the menu off itself; home leaves it to
        // the route.
        EXPECT_EQ(s->menu->isEnabled(), !c.useKey);
        EXPECT_TRUE(inTransition());
        EXPECT_NE(onStage<LoadingScreen>(), nullptr);
        // Outlasts the second that was left of the recipe's delay; its route would have replaced
        // the loading scene by now.
        tick(3);
        EXPECT_NE(onStage<LoadingScreen>(), nullptr);
        EXPECT_EQ(routedTag, 0);
    }
}

TEST_F(LevelSelectTest, BannerAndInterstitialHalfASecondAfterTheStart) {
    for (bool adActive : {true, false}) {
        SCOPED_TRACE(adActive);
        TearDown();
        SetUp();
        isAdActive = adActive;
        // Read and thrown away, so that the next reading holds only what this case causes.
        javaCalls();
        openReady();
        // 0.45 s and then 0.55 s in all enclose the half second.
        tick(0.45f);
        EXPECT_TRUE(javaCalls().empty());
        tick(0.1f);
        const std::vector<std::string> expected =
            adActive ? std::vector<std::string>{"showAd()", "loadAdmob()"} : std::vector<std::string>{};
        EXPECT_EQ(javaCalls(), expected);
    }
}

TEST_F(LevelSelectTest, MoreGamesButton) {
    struct Case {
        const char* name;
        bool online, listOpened;
        std::vector<std::string> calls;
        bool listAdded;
    };
    // The connection is asked for in each case. Offline nothing follows; online, isLoadMoreGames
    // chooses between the store search and the list inside the game.
    const Case cases[] = {
        {"offline", false, false, {"isConnected()"}, false},
        {"online, list not opened on the title", true, false,
         {"isConnected()", std::string("showMoreApps(") + BW_STORE_SEARCH + ")"}, false},
        {"online, list opened on the title", true, true, {"isConnected()"}, true},
    };
    // The list's own request waits at the loopback service for the whole
    // case, so no answer of it switches the scene's input on meanwhile.
    bwtest::FakeWebService web;
    web.serveHeld(bwtest::FakeWebService::kGameListPath, "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setOnline(c.online);
        isLoadMoreGames = c.listOpened;
        LevelSelect* s = openReady();
        javaCalls();
        clearSounds();
        tap(s->moreButton->getPosition());
        EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 1);
        tick(0.1f);
        EXPECT_LT(s->moreButton->getScale(), s->scaleMin);  // the press bounce
        std::vector<std::string> calls = javaCalls();
        // The list asks for its own answer; only the button's calls count.
        calls.resize(std::min(calls.size(), c.calls.size()));
        EXPECT_EQ(calls, c.calls);
        auto* list = dynamic_cast<RingAlert_MoreGame*>(s->getChildByTag(LevelSelect::kMoreGamesTag));
        EXPECT_EQ(list != nullptr, c.listAdded);
        if (list) {
            // Above the menu's 16, so the list is drawn over the scene's buttons.
            EXPECT_EQ(list->getLocalZOrder(), 101);
            EXPECT_EQ(AlertIndex_MoreGame, 200);
            EXPECT_TRUE(inputOff(s));
        } else {
            EXPECT_TRUE(inputOn(s));
        }
        // Half a second after the tap the bounce is over and the button must be back at its exact
        // size.
        tick(0.4f);
        EXPECT_FLOAT_EQ(s->moreButton->getScale(), s->scaleMin);
    }
    TearDown();  // the client's connections go before the service
    SetUp();
    web.server().releaseHeld();
}

TEST_F(LevelSelectTest, TheClosedSignalSwitchesInputBackOn) {
    LevelSelect* s = openReady();
    // Puts the scene in the state an open list leaves it in, without opening one.
    s->TouchStatus(false);
    // The signal is a global that the scene picks up on its next frame and sets back to 0, so it
    // acts once.
    RingIndex = 20;
    tickFrames(1);
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(inputOn(s));
}

TEST_F(LevelSelectTest, MusicFollowsTheSoundSetting) {
    struct Case {
        const char* name;
        bool isSound, playing;
        int plays, pauses;
    };
    const Case cases[] = {
        {"sound on, silent", true, false, 1, 0},
        {"sound on, playing", true, true, 0, 0},
        {"sound off", false, true, 0, 1},
    };
    using Call = bw::AudioEngine::CallKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bw::UserDefault::getInstance()->setBoolForKey(settings::kIsSound, c.isSound);
        auto* audio = bw::AudioEngine::getInstance();
        // Started before the history is cleared, so this call is not counted among the scene's
        // own.
        if (c.playing) audio->playBackgroundMusic("bg.mp3", true);
        // An unusual volume, so that any change of it by the scene would be noticed.
        audio->setBackgroundMusicVolume(0.3f);
        audio->clearHistory();
        openReady();
        int plays = 0, pauses = 0;
        for (const auto& call : audio->history()) {
            plays += call.kind == Call::kPlayMusic ? 1 : 0;
            pauses += call.kind == Call::kPauseMusic ? 1 : 0;
        }
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
        // Whatever was playing before, the music must end up matching the setting; the counts
        // above show that music already playing is not started again.
        EXPECT_EQ(musicPlaying(), c.isSound);
        if (c.isSound) {
            EXPECT_TRUE(audio->isMusicLooping());
        }
    }
}

}  // namespace
