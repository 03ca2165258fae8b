// A template scene opens its pop-ups: the exit alert on a released key, the
// more-games list from its more-games button once the title has loaded it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "engine/render/texture.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "popup_test_support.h"
#include "popups/ring_alert_extra.h"
#include "popups/ring_alert_more_game.h"
#include "support/web_service_fixture.h"

namespace {

class OpenersTest : public PopupTest {
protected:
    // Counts direct children of the opener only; the cast also accepts classes derived from Popup.
    template <class Popup>
    int count() const {
        int n = 0;
        for (bw::Node* c : opener->getChildren()) n += dynamic_cast<Popup*>(c) != nullptr;
        return n;
    }
    // A member, so that it outlives the engine's reset (which closes the
    // HTTP client's connections to it).
    bwtest::FakeWebService web;
};

TEST_F(OpenersTest, TheBackKeyInAStepOpensTheInGameExitAlertOnce) {
    indexScene = 1;
    releaseKey();
    ASSERT_EQ(count<RingAlertExtra>(), 1);
    RingAlertExtra* alert = nullptr;
    // The assignment in the condition leaves `alert` at the match when the loop breaks. The count
    // checked before guarantees that there is one.
    for (bw::Node* c : opener->getChildren())
        if ((alert = dynamic_cast<RingAlertExtra*>(c))) break;
    EXPECT_EQ(alert->getLocalZOrder(), 101);
    EXPECT_EQ(alert->getTag(), bw::Node::kInvalidTag);
    EXPECT_FALSE(alert->isTitleVariant());
    EXPECT_FALSE(openerInputOn());
    releaseKey();  // the menu is off while the alert is open
    EXPECT_EQ(count<RingAlertExtra>(), 1);

    tap(centreOf(alert->getCloseButton()));
    // The alert does not have to vanish with the tap; this gives it 0.3 seconds to close and hand
    // input back to the opener.
    tick(0.3f);
    EXPECT_EQ(count<RingAlertExtra>(), 0);
    EXPECT_TRUE(openerInputOn());
    // A second opening shows that closing restored the key handling and not just the touch state.
    releaseKey();
    EXPECT_EQ(count<RingAlertExtra>(), 1);
}

// Works in two phases: a first list, opened as on the title, loads the games from the fake service
// and is removed; the button must then show a new list from what is already held.
TEST_F(OpenersTest, TheMoreGamesButtonOpensTheHeldListAtOnce) {
    setOnline(true);
    isSplash = true;
    web.serveGames(16);
    AlertIndex_MoreGame = 200;
    opener->addChild(RingAlert_MoreGame::create(), 101, 1001);
    // Removing the list before the images are in would leave nothing held for the second phase.
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    opener->removeChildByTag(1001);
    // Forgets the loading requests, so the empty list checked at the end speaks only of the
    // reopened pop-up.
    web.server().clearRequests();
    isLoadMoreGames = true;

    opener->onMoreGame(opener->moreButton);
    auto* list = dynamic_cast<RingAlert_MoreGame*>(opener->getChildByTag(1001));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getLocalZOrder(), 101);
    EXPECT_FALSE(openerInputOn());
    EXPECT_EQ(list->getConnectingLayer(), nullptr);
    // Index 15 is the last of the 16 games served. Comparing pointers shows that the icon uses the
    // held texture itself and not another copy.
    EXPECT_EQ(list->getIcon(15)->getTexture(), webTexture[15].get());
    // Gives the list time to finish opening before its close button is tapped.
    tick(0.8f);
    tap(centreOf(list->getCloseButton()));
    tick(0.7f);
    EXPECT_EQ(opener->getChildByTag(1001), nullptr);
    EXPECT_TRUE(openerInputOn());
    EXPECT_TRUE(web.server().requests().empty());
}

TEST_F(OpenersTest, TheMoreGamesButtonOpensTheListOnlyOnlineAndOnceTheTitleHasOpenedIt) {
    struct Case {
        const char* name;
        bool online;
        bool loadMoreGames;
        bool listOpens;
        bool searchPageOpens;
    };
    // With a connection, `loadMoreGames` decides between the list and the store search; offline,
    // neither may open whatever its value.
    const Case cases[] = {
        {"offline", false, true, false, false},
        {"offline, never opened from the title", false, false, false, false},
        {"online, never opened from the title", true, false, false, true},
        {"online, opened from the title", true, true, true, false},
    };
    isLoadedAllImageFromServer = 1;  // the list is held: no request
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        isLoadMoreGames = c.loadMoreGames;
        // Cleared for each case, so the 200 expected below can only come from this press.
        AlertIndex_MoreGame = 0;
        // The result is thrown away on purpose: calls left from the case before must not be taken
        // for this one's.
        javaCalls();
        clearSounds();
        opener->onMoreGame(opener->moreButton);
        // The click sounds in every case, even where nothing opens.
        EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3"}));
        auto calls = javaCalls();
        const bool searched =
            std::find(calls.begin(), calls.end(), "showMoreApps(" BW_STORE_SEARCH ")") != calls.end();
        EXPECT_EQ(searched, c.searchPageOpens);
        auto* list = dynamic_cast<RingAlert_MoreGame*>(opener->getChildByTag(1001));
        EXPECT_EQ(list != nullptr, c.listOpens);
        EXPECT_EQ(openerInputOn(), !c.listOpens);
        EXPECT_EQ(AlertIndex_MoreGame, c.listOpens ? 200 : 0);
        if (list) list->removeFromParent();
        // The list is removed directly and not through its close button, so the opener's input is
        // switched on by hand for the next case.
        opener->TouchStatus(true);
    }
    EXPECT_TRUE(web.server().requests().empty());
}

}  // namespace
