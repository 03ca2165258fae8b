// The more-games list: the network path (connecting panel, the list, the
// icons one at a time), the list built from held icons, its controls, and
// hostile or failing answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/globals.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/image/image.h"
#include "engine/platform/device.h"
#include "engine/render/texture.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "popup_test_support.h"
#include "popups/ring_alert_more_game.h"
#include "popups/web_service_host.h"
#include "support/web_service_fixture.h"

namespace {

using bwtest::FakeWebService;

// Two globals steer the list pop-up: isLoadedAllImageFromServer decides whether a new list goes to
// the network or is built from the icons held in webTexture, and AlertIndex_MoreGame is the
// selector that drops to 0 when the list closes or gives up.
class MoreGameTest : public WebPopupTest {
protected:
    // The tag 1001 lets the tests find the list again through the opener, without following a
    // pointer to a list that may have closed.
    RingAlert_MoreGame* openList() {
        return open<RingAlert_MoreGame>(AlertIndex_MoreGame, RingAlert_MoreGame::kSelector, 101, 1001);
    }
    RingAlert_MoreGame* listOnScene() const { return dynamic_cast<RingAlert_MoreGame*>(opener->getChildByTag(1001)); }
    std::vector<std::string> iconRequests() {
        std::vector<std::string> icons;
        // rfind with start position 0 can match at the very front alone, so this is a prefix test.
        // It leaves out the request for the list and keeps the icons in order of arrival.
        for (const auto& path : web.server().requests())
            if (path.rfind("/img/", 0) == 0) icons.push_back(path);
        return icons;
    }
    int texturesHeld() const {
        int held = 0;
        for (const auto& t : webTexture) held += t ? 1 : 0;
        return held;
    }
    // Preloads the list over the network, as the title's hidden copy does.
    void preload(int games = 16) {
        // Leaves what a second opening needs: textures held, the flag at 1, no list on the scene,
        // selector 0 and an empty request log. The wait ends at once if the flag is already 1, so
        // a caller that wants another download must set it to 0 first. A failed ASSERT here leaves
        // this helper, not the calling test.
        web.serveGames(games);
        openList();
        ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
        listOnScene()->removeFromParent();
        AlertIndex_MoreGame = 0;
        web.server().clearRequests();
    }

};

TEST_F(MoreGameTest, TheNetworkPathShowsTheConnectingPanelThenFillsTheBoxesOneByOne) {
    auto games = web.serveGames(16);
    // Holding the fifth icon stops the chain halfway, so the state between two icons can be looked
    // at: four icons done, index 4 waiting, the list already visible and the flag still 0.
    web.serveHeld("/img/icon4.png", FakeWebService::png(24, 24));

    RingAlert_MoreGame* list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->getConnectingLayer());
    EXPECT_TRUE(findSprite("web_progress_loading.png", list));
    EXPECT_EQ(list->getFrame(), nullptr);

    // One icon request at a time, in list order.
    ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
    // Gives a request sent in parallel time to show up; the exact list below would then have a
    // sixth entry.
    settle(50);
    EXPECT_EQ(iconRequests(),
              (std::vector<std::string>{"/img/icon0.png", "/img/icon1.jpg", "/img/icon2.png", "/img/icon3.jpg", "/img/icon4.png"}));
    EXPECT_EQ(list->getIconIndex(), 4);
    EXPECT_EQ(list->getConnectingLayer(), nullptr);
    EXPECT_TRUE(list->getFrame()->isVisible());
    EXPECT_EQ(list->boxCount(), 16);
    EXPECT_EQ(list->getNameLabel(7)->getString(), "Game 7");
    // The answer is stored byte for byte, before the icons are complete.
    EXPECT_EQ(readFile("moregame.json"), FakeWebService::gameListJson(games));
    EXPECT_EQ(isLoadedAllImageFromServer, 0);

    web.server().releaseHeld();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    EXPECT_EQ(iconRequests().size(), 16u);
    EXPECT_EQ(texturesHeld(), 16);
    // Each whole icon is shown stretched over the placeholder's place in its box.
    const bw::Size iconPlace = bw::Sprite::create("web_icon.png")->getContentSize();
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(list->getIcon(k)->getTexture(), webTexture[k].get()) << k;
        EXPECT_EQ(webTexture[k]->getContentSize(), bw::Size(24, 24));
        EXPECT_EQ(list->getIcon(k)->getContentSize(), iconPlace) << k;
        EXPECT_EQ(list->getIcon(k)->getTextureRect().size, bw::Size(24, 24)) << k;
        EXPECT_EQ(webStrMoregameURL[k], games[k].storeLink);
    }
}

TEST_F(MoreGameTest, TheLogListsTheAnswerFileAndEveryEntry) {
    auto games = web.serveGames(3);
    // Capture starts before the list is opened, so that the first lines of the request are not
    // missed.
    bw::startLogCapture();
    openList();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    const auto lines = bw::capturedLog();
    bw::stopLogCapture();
    std::vector<std::string> wanted = {"Http Test, dump data: ", "\n", "Path= " + writableDir + "moregame.json"};
    for (int i = 0; i < 3; ++i) {
        wanted.push_back(bw::format("URL Value icon is%d: %s", i, games[i].iconUrl.c_str()));
        wanted.push_back(bw::format("URL Value ituneslink is%d: %s", i, games[i].storeLink.c_str()));
        wanted.push_back(bw::format("URL Value appname is%d: %s", i, games[i].name.c_str()));
    }
    // Lines are compared whole, so a bare address does not match the longer "URL Value" line that
    // contains it. As the search runs forward, these must come after the last entry's lines.
    for (int i = 0; i < 3; ++i) wanted.push_back(games[i].iconUrl);  // each icon as it is requested
    EXPECT_TRUE(logHasInOrder(lines, wanted));
}

TEST_F(MoreGameTest, AListFromHeldIconsIsBuiltAtOnceWithoutARequest) {
    preload();
    RingAlert_MoreGame* list = openList();
    ASSERT_TRUE(list);
    // Asked before a frame has run and again after settling at the end, so neither an immediate
    // nor a delayed request gets by.
    EXPECT_TRUE(web.server().requests().empty());
    EXPECT_EQ(list->getConnectingLayer(), nullptr);
    ASSERT_EQ(list->boxCount(), 16);
    const bw::Size iconPlace = bw::Sprite::create("web_icon.png")->getContentSize();
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(list->getIcon(k)->getTexture(), webTexture[k].get());
        EXPECT_EQ(list->getIcon(k)->getContentSize(), iconPlace) << k;
        EXPECT_EQ(list->getNameLabel(k)->getString(), "Game " + std::to_string(k));
    }
    // The bounce takes 0.7 s in all, which is why tests that tap the list tick 0.8 s first: until
    // then the box centres are still moving.
    tick(0.5f);
    EXPECT_NEAR(list->getFrame()->getScale(), 1.1f, 1e-4);
    tick(0.2f);
    EXPECT_NEAR(list->getFrame()->getScale(), 1.0f, 1e-4);
    settle(50);
    EXPECT_TRUE(web.server().requests().empty());
}

TEST_F(MoreGameTest, BoxesFillTheContainerTopRowFirstLeftThenRight) {
    preload();
    RingAlert_MoreGame* list = openList();
    // Eight rows, 128 apart, from 964 down to 68. Even k is the left column, odd k the right, and
    // k / 2 the row: k = 5 gives x 560 and ys[2], which is 708.
    const float ys[] = {964, 836, 708, 580, 452, 324, 196, 68};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(list->getBox(k)->getPosition(), bw::Vec2(k % 2 == 0 ? 192 : 560, ys[k / 2])) << k;
        EXPECT_EQ(list->getBox(k)->getTag(), k);
    }
    // Eight rows of 128 make 1024, more than the 920 of the view, so 104 are left to scroll.
    EXPECT_EQ(list->getScrollView()->getInnerContainerSize().height, 1024);
    EXPECT_EQ(list->getScrollView()->getContentSize(), bw::Size(list->getFrame()->getContentSize().width, 920));
    EXPECT_EQ(list->getScrollView()->getPosition(), bw::Vec2(0, 18));
    const bw::Size frame = list->getFrame()->getContentSize();
    EXPECT_EQ(list->getHeader()->getPosition(), bw::Vec2(frame.width / 2, frame.height / 2));
    EXPECT_FALSE(list->getHeader()->isTouchEnabled());
    EXPECT_EQ(list->getCloseButton()->getPosition(), bw::Vec2(704, 987));
    EXPECT_EQ(list->getIcon(3)->getPosition(), bw::Vec2(59, 59.5f));
    EXPECT_EQ(list->getNameLabel(3)->getPosition(), bw::Vec2(120, 90));
}

TEST_F(MoreGameTest, ATapOnABoxOpensThatGamesStorePage) {
    preload();
    RingAlert_MoreGame* list = openList();
    tick(0.8f);
    // Empties the list of Java calls, so that the check sees this tap alone.
    javaCalls();
    clearSounds();
    tap(centreOf(list->getBox(5)));
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showMoreApps(" + webStrMoregameURL[5] + ")"}));
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3"}));
    EXPECT_EQ(listOnScene(), list);
}

// The eating scene switches the whole dispatcher off while a pop-up is open.
TEST_F(MoreGameTest, TheListAnswersWithTheWholeDispatcherOff) {
    preload();
    RingAlert_MoreGame* list = openList();
    auto* events = bw::Director::getInstance()->getEventDispatcher();
    events->setEnabled(false);
    tick(0.8f);
    const bw::Vec2 before = list->getScrollView()->getInnerContainerPosition();
    drag(centreOf(list->getBox(8)), centreOf(list->getBox(8)) + bw::Vec2(0, 200));
    tick(0.5f);
    EXPECT_GT(list->getScrollView()->getInnerContainerPosition().y, before.y);
    // The drag has moved the content up. Scrolled right down, the view covers container heights 0
    // to 920, and box 1, centred at 964, would lie above it, so the list goes back to the top
    // before the tap.
    list->getScrollView()->scrollToTop(0);
    tick(0.1f);
    javaCalls();
    tap(centreOf(list->getBox(1)));
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showMoreApps(" + webStrMoregameURL[1] + ")"}));
    tap(centreOf(list->getCloseButton()));
    tick(0.7f);
    EXPECT_EQ(listOnScene(), nullptr);
    events->setEnabled(true);
}

TEST_F(MoreGameTest, TheListScrolls) {
    preload();
    RingAlert_MoreGame* list = openList();
    tick(0.8f);
    const bw::Vec2 before = list->getScrollView()->getInnerContainerPosition();
    // Drags up by 200 from the fifth row. The content follows the finger, so the container's y
    // grows; the half second lets the movement come to rest before the comparison.
    drag(centreOf(list->getBox(8)), centreOf(list->getBox(8)) + bw::Vec2(0, 200));
    tick(0.5f);
    EXPECT_GT(list->getScrollView()->getInnerContainerPosition().y, before.y);
}

TEST_F(MoreGameTest, CloseShrinksTheFrameAndRaisesTheSignal) {
    preload();
    RingAlert_MoreGame* list = openList();
    tick(0.8f);
    // Starts from a value other than 2, so that the 2 below must have been written by the closing
    // list.
    isWebPosterLoaded = 3;
    tap(centreOf(list->getCloseButton()));
    // The shrinking frame is still there 0.5 s after the tap and gone by 0.7 s. The opener's input
    // stays off meanwhile, so the player cannot press what lies beneath.
    tick(0.5f);
    EXPECT_EQ(listOnScene(), list);
    EXPECT_FALSE(openerInputOn());
    tick(0.2f);
    EXPECT_EQ(listOnScene(), nullptr);
    EXPECT_EQ(isWebPosterLoaded, 2);
    EXPECT_EQ(AlertIndex_MoreGame, 0);
    EXPECT_TRUE(openerInputOn());
}

// Names from the answer are drawn in their boxes and no larger, whatever
// they hold.
TEST_F(MoreGameTest, EveryNameStaysInsideItsBox) {
    // These names strain the layout: one very long word, many line breaks, bytes that are not
    // valid UTF-8, and several short lines. The plain first one shows that ordinary text is kept
    // as it is.
    std::vector<std::string> names = {"Game 0", std::string(4000, 'W'), std::string(60, '\n') + "x",
                                      std::string(2000, '\xff'), "Egg\nHunt\nThree\nFour",
                                      "\xe5\x8d\xb5\xe5\x8d\xb5\xe5\x8d\xb5"};
    auto games = web.serveGames(static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) games[i].name = names[i];
    web.serveGameList(FakeWebService::gameListJson(games));
    RingAlert_MoreGame* list = openList();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    EXPECT_EQ(list->getNameLabel(0)->getString(), "Game 0");
    for (int k = 0; k < list->boxCount(); ++k) {
        SCOPED_TRACE(k);
        const bw::Size room = RingAlert_MoreGame::nameBox(list->getBox(k)->getContentSize());
        const bw::Label* label = list->getNameLabel(k);
        EXPECT_LE(label->getContentSize().width, room.width);
        EXPECT_LE(label->getContentSize().height, room.height);
        // A label with nothing to draw may have no texture. Where there is one, its pixel count is
        // bounded too, since a huge texture scaled down would pass the size checks above.
        if (const bw::Texture2D* texture = label->getTexture()) {
            EXPECT_LE(texture->getPixelsWide() * texture->getPixelsHigh(), room.width * room.height);
        }
    }
    // Inside the box: right of the icon, between its bottom and top.
    const bw::Rect nameRect = list->getNameLabel(1)->getBoundingBox();
    const bw::Size box = list->getBox(1)->getContentSize();
    EXPECT_GE(nameRect.getMinY(), 0);
    EXPECT_LE(nameRect.getMaxY(), box.height);
    EXPECT_LE(nameRect.getMaxX(), box.width);
}

TEST_F(MoreGameTest, AShortListDownloadsWhatItHasAndIsComplete) {
    web.serveGames(5);
    RingAlert_MoreGame* list = openList();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    settle(50);
    EXPECT_EQ(iconRequests().size(), 5u);
    EXPECT_EQ(texturesHeld(), 5);
    // The boxes are built whatever the length of the list. Those past the last entry have an empty
    // name and do not keep the list from counting as complete.
    EXPECT_EQ(list->boxCount(), 16);
    EXPECT_EQ(list->getNameLabel(5)->getString(), "");
}

TEST_F(MoreGameTest, ALaterAnswerOverwritesTheFileAndTheEntriesItHasAndKeepsTheRest) {
    preload(5);
    const std::string firstFile = readFile("moregame.json");
    // The same answer again: the same bytes and values.
    isLoadedAllImageFromServer = 0;
    preload(5);
    EXPECT_EQ(readFile("moregame.json"), firstFile);
    EXPECT_EQ(webStrName[4], "Game 4");

    std::vector<FakeWebService::Game> shorter;
    // Reuses the stored icon addresses, which are still served, so just the links and names differ
    // from the first answer.
    for (int i = 0; i < 3; ++i)
        shorter.push_back({webStrIconURL[i], "https://store.example.com/new" + std::to_string(i), "New " + std::to_string(i)});
    web.serveGameList(FakeWebService::gameListJson(shorter));
    isLoadedAllImageFromServer = 0;
    RingAlert_MoreGame* list = openList();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    EXPECT_EQ(readFile("moregame.json"), FakeWebService::gameListJson(shorter));
    EXPECT_EQ(webStrName[2], "New 2");
    EXPECT_EQ(webStrMoregameURL[2], "https://store.example.com/new2");
    EXPECT_EQ(webStrName[3], "Game 3");  // not in the answer: kept
    EXPECT_EQ(list->getNameLabel(3)->getString(), "Game 3");
    // preload cleared the request log, so these three belong to the short answer alone.
    EXPECT_EQ(iconRequests().size(), 3u);
}

TEST_F(MoreGameTest, ALongListIsCutAtOneHundredAndShowsSixteen) {
    web.serveGames(150);
    openList();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    // Two limits act here: 100 entries are stored, and 16 boxes ask for icons. The pause gives a
    // seventeenth request time to show up.
    settle(50);
    EXPECT_EQ(webStrName[99], "Game 99");
    EXPECT_EQ(iconRequests().size(), 16u);
    EXPECT_EQ(texturesHeld(), 16);
}

// The arrays are bounded where they are written, whatever the reader let
// through.
TEST_F(MoreGameTest, StoringGamesStopsAtTheEndOfTheArrays) {
    std::vector<MoreGameEntry> games;
    for (int i = 0; i < kWebListSize + 50; ++i)
        games.push_back({"http://h/" + std::to_string(i), "https://s/" + std::to_string(i), "Game " + std::to_string(i)});
    // Offers 150 entries and gets back 100, the number stored. The marker written next shows that
    // a call with three entries fills the first three places and leaves the last one alone.
    EXPECT_EQ(RingAlert_MoreGame::storeGames(games), kWebListSize);
    EXPECT_EQ(webStrName[kWebListSize - 1], "Game 99");
    webStrName[kWebListSize - 1] = "kept";
    EXPECT_EQ(RingAlert_MoreGame::storeGames({games.begin(), games.begin() + 3}), 3);
    EXPECT_EQ(webStrName[2], "Game 2");
    EXPECT_EQ(webStrName[kWebListSize - 1], "kept");
}

TEST_F(MoreGameTest, AnExactlyHundredEntryListIsRead) {
    web.serveGames(100);
    openList();
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    // The list is exactly at the limit, so a cut that comes one entry too early would show here.
    EXPECT_EQ(webStrName[99], "Game 99");
}

// One way the list request can go wrong. A request that fails or brings an error status keeps its
// layer, while a 200 answer that cannot be used makes the list close itself.
struct ListCase {
    const char* name;
    int status;  // or FakeWebService::kNoRoute, kRefused
    std::string body;
    bool layerStays;  // a failed request leaves the empty layer in the scene
};

TEST_F(MoreGameTest, AFailedOrUnusableListLeavesTheFeatureOffAndTheLastGoodAnswer) {
    // The last case has two entries that fail for different reasons: a store link with a byte that
    // is not valid UTF-8, and an icon address that names a file instead of a web page. With both
    // dropped, nothing is left to list.
    const ListCase cases[] = {
        {"not found", FakeWebService::kNoRoute, "", true},
        {"server error", 500, "oops", true},
        {"refused", FakeWebService::kRefused, "", true},
        {"two bytes", 200, "{}", false},
        {"malformed", 200, R"({"moregame":[{"icon":"http://x/i.png",)", false},
        {"no list", 200, R"({"games":[]})", false},
        {"empty list", 200, R"({"moregame":[]})", false},
        {"name mistyped", 200, R"({"moregame":[{"icon":"http://x/i.png","ituneslink":"https://s/1","appname":1}]})", false},
        {"entry not an object", 200, R"({"moregame":[42]})", false},
        {"error page", 200, "<html><body>502 Bad Gateway</body></html>", false},
        {"no entry usable", 200, "{\"moregame\":[{\"icon\":\"http://x/i.png\",\"ituneslink\":\"https://s/\xff\",\"appname\":\"a\"},"
                                 "{\"icon\":\"file:///etc/passwd\",\"ituneslink\":\"https://s/1\",\"appname\":\"b\"}]}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web.server().clearRequests();
        isWebPosterLoaded = 3;
        writeFile("moregame.json", "the last good answer");
        web.serveCase(FakeWebService::kGameListPath, c.status, c.body);
        RingAlert_MoreGame* list = openList();
        ASSERT_TRUE(waitFor([] { return AlertIndex_MoreGame == 0; }));
        tickFrames(1);
        EXPECT_TRUE(openerInputOn());
        // The list may already be destroyed here, so the pointer is just compared; it is followed
        // only in the branch where the layer has stayed.
        EXPECT_EQ(listOnScene() == list, c.layerStays);
        if (c.layerStays) {
            EXPECT_EQ(list->getConnectingLayer(), nullptr);
            EXPECT_EQ(isWebPosterLoaded, 2);
            list->removeFromParent();
        }
        EXPECT_TRUE(iconRequests().empty());
        EXPECT_EQ(isLoadedAllImageFromServer, 0);
        EXPECT_EQ(texturesHeld(), 0);
        EXPECT_EQ(readFile("moregame.json"), "the last good answer");
        EXPECT_EQ(webStrName[0], "");
        opener->TouchStatus(true);
    }
}

// Serves icon `index` of `games` the bad way `kind` names.
void serveBadIcon(FakeWebService& web, std::vector<FakeWebService::Game>& games, int index, const std::string& kind) {
    // The path follows the naming used by serveGames, .png for even and .jpg for odd numbers, so
    // index 3 is /img/icon3.jpg. Call this after serveGames, because it replaces what that put up;
    // an unknown kind changes nothing.
    const std::string path = "/img/icon" + std::to_string(index) + (index % 2 ? ".jpg" : ".png");
    if (kind == "text") {
        web.server().serve(path, 200, "<html>no</html>", "text/html");
    } else if (kind == "truncated") {
        auto jpeg = FakeWebService::jpeg(24, 24);
        web.server().serve(path, 200, std::string(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "image/jpeg");
    } else if (kind == "too large") {
        // One pixel over the limit in width and just 2 high, so it is the side that is too large,
        // not the area.
        auto wide = FakeWebService::png(bw::Image::kMaxSide + 1, 2);
        web.server().serve(path, 200, std::string(wide.begin(), wide.end()), "image/png");
    } else if (kind == "404") {
        web.server().remove(path);
    } else if (kind == "refused") {
        // A refused connection needs another address, not another answer, so the list itself is
        // changed and served again.
        games[index].iconUrl = bwtest::LoopbackServer::refusedUrl(path);
        web.serveGameList(FakeWebService::gameListJson(games));
    }
}

const char* const kBadIcons[] = {"text", "truncated", "too large", "refused", "404"};

// The box keeps its placeholder, the other icons still come, and the list
// is not complete, so the next title visit asks again.
TEST_F(MoreGameTest, ABadIconIsSkipped) {
    for (const char* kind : kBadIcons) {
        SCOPED_TRACE(kind);
        // Textures left from the round before would spoil the count of 7 below.
        for (auto& t : webTexture) t.reset();
        auto games = web.serveGames(8);
        serveBadIcon(web, games, 3, kind);
        web.server().clearRequests();
        RingAlert_MoreGame* list = openList();
        // The flag does not become 1 here, so the end of the chain is read from the list itself:
        // the index has passed the eighth icon and no request is under way.
        ASSERT_TRUE(waitFor([&] { return list->getIconIndex() == 8 && list->requestsInFlight() == 0; }));
        settle(80);
        EXPECT_EQ(texturesHeld(), 7);
        EXPECT_FALSE(webTexture[3]);
        EXPECT_EQ(textureFileOf(list->getIcon(3)), "web_icon.png");
        EXPECT_EQ(list->getIcon(4)->getTexture(), webTexture[4].get());
        // The last icon was asked for once: the chain went on past the bad one and did not start
        // over.
        EXPECT_EQ(web.server().requestCount("/img/icon7.jpg"), 1);
        EXPECT_EQ(isLoadedAllImageFromServer, 0);
        list->removeFromParent();
        AlertIndex_MoreGame = 0;
    }
}

// A copy that is seen: when its first icon fails the list still comes up,
// so the player has its close button instead of a panel that never goes.
TEST_F(MoreGameTest, AFailedFirstIconStillShowsTheListAndItsCloseButton) {
    for (const char* kind : kBadIcons) {
        SCOPED_TRACE(kind);
        auto games = web.serveGames(16);
        serveBadIcon(web, games, 0, kind);
        // Holding the second icon keeps later successes out of the picture, so the list can have
        // come up through the failed first icon alone.
        web.serveHeld("/img/icon1.jpg", FakeWebService::jpeg(24, 24));
        RingAlert_MoreGame* list = openList();
        ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
        settle(50);
        EXPECT_EQ(list->getConnectingLayer(), nullptr);
        ASSERT_TRUE(list->getFrame());
        EXPECT_TRUE(list->getFrame()->isVisible());
        tick(0.8f);
        tap(centreOf(list->getCloseButton()));
        tick(0.7f);
        EXPECT_EQ(listOnScene(), nullptr);
        EXPECT_TRUE(openerInputOn());
        web.server().releaseHeld();
        settle(50);
        opener->TouchStatus(false);
    }
}

TEST_F(MoreGameTest, OfflineWithoutHeldIconsShowsTheMessageAndCloses) {
    setOnline(false);
    openList();
    auto boxes = bw::Device::recordedMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Please check your internet connection and try again");
    EXPECT_EQ(boxes.back().title, "No connection to store");
    EXPECT_EQ(isWebPosterLoaded, 2);
    // The message is recorded before a frame has run; the list needs the next frames to go, and
    // the opener to take the signal.
    tickFrames(2);
    EXPECT_EQ(listOnScene(), nullptr);
    EXPECT_TRUE(openerInputOn());
    EXPECT_TRUE(web.server().requests().empty());
}

// Nothing is left waiting on screen: a connecting panel goes with the chain.
TEST_F(MoreGameTest, AnIconAfterThePlayerLeftTheTitleStopsTheChain) {
    // 0 holds the very first icon, while the connecting panel is still up; 2 holds one after the
    // list has appeared. The requests come to held + 1, so 1 and 3: the held icon is the last one
    // asked for.
    for (int held : {0, 2}) {
        SCOPED_TRACE(held);
        web.serveGames(16);
        web.server().clearRequests();
        isSplash = true;
        web.serveHeld(held ? "/img/icon2.png" : "/img/icon0.png", FakeWebService::png(24, 24));
        RingAlert_MoreGame* list = openList();
        ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
        // Changed before the answer is let go, so the list finds it false when the icon arrives.
        // The chain then stops and clears the selector, but the layer stays and has to be removed
        // by hand.
        isSplash = false;
        web.server().releaseHeld();
        ASSERT_TRUE(waitFor([] { return AlertIndex_MoreGame == 0; }));
        settle(50);
        EXPECT_EQ(listOnScene(), list);
        EXPECT_EQ(list->getIconIndex(), held);
        EXPECT_EQ(list->getConnectingLayer(), nullptr);
        EXPECT_EQ(iconRequests().size(), static_cast<std::size_t>(held + 1));
        EXPECT_EQ(isLoadedAllImageFromServer, 0);
        list->removeFromParent();
    }
}

TEST_F(MoreGameTest, AnswersThatOutliveTheirSceneDoNothing) {
    for (bool throughFade : {false, true}) {
        for (const char* heldPath : {FakeWebService::kGameListPath, "/img/icon1.jpg"}) {
            SCOPED_TRACE(std::string(heldPath) + (throughFade ? " through the fade" : " at once"));
            for (auto& t : webTexture) t.reset();
            auto games = web.serveGames(16);
            if (std::string(heldPath) == FakeWebService::kGameListPath) {
                web.serveHeld(heldPath, FakeWebService::gameListJson(games));
            } else {
                web.serveHeld(heldPath, FakeWebService::jpeg(24, 24));
            }
            openList();
            ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
            // With the list held this is 0; with the second icon held it is 1, since icon 0 is
            // already in. An answer that still did its work after its scene had gone would raise
            // it.
            const int texturesBefore = texturesHeld();
            web.server().clearRequests();
            leaveWhileAnswerHeld(web, throughFade);
            EXPECT_EQ(RingIndex, 0);
            EXPECT_FALSE(openerInputOn());
            EXPECT_EQ(texturesHeld(), texturesBefore);
            EXPECT_TRUE(iconRequests().empty());
            EXPECT_EQ(isLoadedAllImageFromServer, 0);
            // The list went with its scene without closing, so the selector is cleared by hand for
            // the next round.
            AlertIndex_MoreGame = 0;
        }
    }
}

}  // namespace

namespace {

TEST_F(MoreGameTest, TheTitlesHiddenCopyPreloadsEverything) {
    web.serveGames(16);
    RingAlert_MoreGame* list = openList();
    // Moved far away and scaled to nothing once created: the downloads must not depend on the list
    // being seen, and the list does not close itself when they are complete.
    list->setPosition(50000, 6000);
    list->setScale(0);
    ASSERT_TRUE(waitFor([] { return isLoadedAllImageFromServer == 1; }));
    EXPECT_EQ(texturesHeld(), 16);
    EXPECT_EQ(listOnScene(), list);
}

TEST_F(MoreGameTest, ALandscapeListUsesTheLandscapeLayout) {
    preload();
    // Set after the preload and before opening, because the layout is chosen when the list is
    // built. The rows are 128 apart here too: 956 for the first, 828 for the second (box 3), 60
    // for the eighth (box 15).
    deviceOrientation = 1;
    RingAlert_MoreGame* list = openList();
    EXPECT_EQ(textureFileOf(list->getFrame()), "web_moregameAlert.png");
    EXPECT_EQ(list->getBox(0)->getPosition(), bw::Vec2(210, 956));
    EXPECT_EQ(list->getBox(3)->getPosition(), bw::Vec2(621, 828));
    EXPECT_EQ(list->getBox(15)->getPosition(), bw::Vec2(621, 60));
    EXPECT_EQ(list->getCloseButton()->getPosition(), bw::Vec2(788, 636));
    EXPECT_EQ(list->getHeader()->getPosition(), bw::Vec2(415.5f, 338));
    EXPECT_EQ(list->getScrollView()->getContentSize().height, 435);
    EXPECT_EQ(textureFileOf(list->getBox(0)->getNormalRenderer()), "game_box.png");
}

}  // namespace

namespace {

TEST_F(MoreGameTest, AListFileThatCannotBeWrittenLeavesTheFeatureOff) {
    web.serveGames(16);
    // A directory under that name makes opening the file for writing fail. The answer itself is
    // good, so the list gives up for want of the file alone, before asking for an icon.
    std::filesystem::create_directory(file("moregame.json"));
    openList();
    ASSERT_TRUE(waitFor([] { return AlertIndex_MoreGame == 0; }));
    tickFrames(1);
    EXPECT_EQ(listOnScene(), nullptr);
    EXPECT_TRUE(iconRequests().empty());
    EXPECT_TRUE(openerInputOn());
}

}  // namespace
