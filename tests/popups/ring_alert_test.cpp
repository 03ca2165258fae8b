// The web poster against the fake web service: the fresh poster (201) with
// its slot rotation and cache, the cached poster (202), and every way an
// answer can fail or come too late.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "popup_test_support.h"
#include "popups/ring_alert.h"
#include "popups/web_service_host.h"
#include "support/web_service_fixture.h"

namespace {

using bwtest::FakeWebService;

// The version letter changes the link while the slot stays the same: slot 1 with version "b" ends
// in poster1b instead of poster1a. A link that differs from the stored one is what makes a cached
// slot out of date.
std::string storeLink(int slot, const char* version = "a") {
    return "https://store.example.com/poster" + std::to_string(slot) + version;
}

// Each poster is opened as child 102 of the opener node, so the helpers find it by that tag and
// treat its absence as closed. The settings store holds the turn index, the stored links and the
// cache marks that the tests read back.
class RingAlertTest : public WebPopupTest {
protected:
    void SetUp() override {
        WebPopupTest::SetUp();
        // Every test starts its turn at slot 1. The tests that expect turn() to be 1 after a
        // failure rely on this value to show that the turn did not move.
        store()->setIntegerForKey(settings::kPosterTurnIndex, 1);
    }

    static bw::UserDefault* store() { return bw::UserDefault::getInstance(); }
    static bool cached(int slot) { return store()->getBoolForKey(bw::format("isWebPosterLoadedInCache%d", slot)); }
    static std::string linkOf(int slot) { return store()->getStringForKey(bw::format("webPosterGameLink%d", slot)); }
    static int turn() { return store()->getIntegerForKey(settings::kPosterTurnIndex); }

    // A file that is missing or does not decode gives a default Size, so a comparison with the
    // expected size fails with a readable message and needs no separate check.
    bw::Size imageSize(const std::string& name) const {
        bw::Image image;
        if (!image.initWithImageFile(file(name))) return bw::Size();
        return bw::Size(float(image.getWidth()), float(image.getHeight()));
    }

    // A banner list with one offer per slot; poster n is (680 + 10n) x (900 + 10n).
    void serveAllSlots(const char* version = "a") {
        std::map<int, std::vector<FakeWebService::Offer>> slots;
        // Each slot gets its own size, from 690 x 910 for slot 1 to 730 x 950 for slot 5, so the
        // size of a saved file tells which slot's image it holds.
        for (int n = 1; n <= 5; ++n) slots[n] = {web.servePoster(n, storeLink(n, version), 680 + 10 * n, 900 + 10 * n)};
        web.serveBannerList(FakeWebService::bannerListJson(slots));
    }

    // Returns as soon as the poster is opened, before any answer has to be there; callers go on
    // with waitShown or waitGone. isSplash has to be true when the image arrives, or the poster is
    // dropped and not shown.
    RingAlert* openFresh() {
        isSplash = true;
        // The title leaves its input on and guards its own handlers; this
        // opener has a menu, so it switches its input off.
        return open<RingAlert>(AlertIndex, RingAlert::kFreshPoster, 102, 102);
    }
    // Null means either that nothing carries the tag or that the child is no RingAlert.
    RingAlert* posterOnScene() const { return dynamic_cast<RingAlert*>(opener->getChildByTag(102)); }
    // The wait also ends when the poster leaves the scene, so a failed download does not run to
    // the time limit; the last comparison then turns that case into false. The pointer is compared
    // first because a removed poster may be destroyed and must not be asked for its sprite.
    bool waitShown(RingAlert* poster) {
        return waitFor([&] { return posterOnScene() != poster || poster->getPosterSprite()->isVisible(); }) &&
               posterOnScene() == poster;
    }
    bool waitGone() { return waitFor([&] { return posterOnScene() == nullptr; }); }

    // A whole fresh-poster visit: shown, dropped in (and saved), closed.
    void visitAndClose() {
        // A failed ASSERT here leaves only this helper, not the test that called it, so callers go
        // on to their own checks.
        RingAlert* poster = openFresh();
        ASSERT_TRUE(poster);
        ASSERT_TRUE(waitShown(poster));
        // The drop-in is over and the file saved by 0.9 s. A close tapped earlier would leave the
        // slot unmarked until the save is done.
        tick(0.9f);
        tap(centreOf(poster->getCloseButton()));
        // After the tap a fresh poster is still on the scene at 0.9 s and gone by 1.1 s, so a
        // shorter tick would fail the check below.
        tick(1.1f);
        ASSERT_EQ(posterOnScene(), nullptr);
    }

};

// Follows one visit through its states: hidden while loading, shown with isWebPosterLoaded at 1,
// saved at the end of the drop-in, marked and turned over on the close tap, and removed with
// isWebPosterLoaded at 2.
TEST_F(RingAlertTest, FirstVisitDownloadsShowsSavesAndClosesSlotOne) {
    serveAllSlots();
    RingAlert* poster = openFresh();
    ASSERT_TRUE(poster);
    EXPECT_FALSE(poster->getPosterSprite()->isVisible());
    ASSERT_TRUE(waitShown(poster));
    // The whole list is compared, so the banner list must be asked for first, the image second,
    // and no other slot's image at all.
    EXPECT_EQ(web.server().requests(), (std::vector<std::string>{FakeWebService::kBannerPath, "/img/poster1.png"}));
    EXPECT_EQ(isWebPosterLoaded, 1);
    EXPECT_EQ(poster->getPosterSprite()->getTexture()->getContentSize(), bw::Size(690, 910));
    EXPECT_EQ(linkOf(1), storeLink(1));
    // The link is stored once the answer is read, but the slot is not marked as cached before the
    // file is written and the poster closed. A mark set this early would point at a file that does
    // not exist yet.
    EXPECT_FALSE(cached(1));
    EXPECT_TRUE(findSprite("black_screen.png", poster));

    tick(0.9f);  // the drop-in ends with the rendering
    EXPECT_EQ(poster->getPosterSprite()->getPosition(), bw::Vec2(384, 512));
    EXPECT_EQ(imageSize("webPoster1.png"), bw::Size(690, 910));
    tick(0.1f);
    EXPECT_EQ(poster->getBackdrop()->getOpacity(), 145);

    clearSounds();
    // The result is thrown away on purpose: reading the calls here leaves only those made by the
    // tap for the check below.
    javaCalls();
    AlertIndexEx = 51;  // an exit alert under the poster goes inert
    tap(centreOf(poster->getCloseButton()));
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3"}));
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_TRUE(javaCalls().empty());  // closing opens no store page
    EXPECT_TRUE(cached(1));
    // Two settings change on the tap: the last poster becomes slot 1, which the cached poster
    // later reads, and the turn moves on to 2 for the next fresh poster.
    EXPECT_EQ(store()->getIntegerForKey(settings::kLastPosterWas), 1);
    EXPECT_EQ(turn(), 2);
    tick(0.9f);
    EXPECT_EQ(posterOnScene(), poster);
    tick(0.2f);
    EXPECT_EQ(posterOnScene(), nullptr);
    EXPECT_EQ(isWebPosterLoaded, 2);
    EXPECT_EQ(AlertIndex, 0);
    EXPECT_EQ(RingIndex, 0);  // taken by the opener's checkSchedule
    EXPECT_TRUE(openerInputOn());
}

// The file is compared with the served text as a whole, so an answer that was parsed and written
// out again would fail even with equal content. The list set here takes the place of the one from
// serveAllSlots.
TEST_F(RingAlertTest, TheBannerAnswerIsWrittenByteForByte) {
    serveAllSlots();
    std::string answer = FakeWebService::bannerListJson({{1, {web.servePoster(1, storeLink(1))}}});
    web.serveBannerList(answer);
    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitShown(poster));
    EXPECT_EQ(readFile("bannerFile.json"), answer);
    EXPECT_EQ(poster->getAnswerPath(), file("bannerFile.json"));
}

// Visits 1 to 5 use slots 1 to 5 and the turn goes from 5 back to 1, so visit 6 meets slot 1
// again. Its link is unchanged and its mark is set, so the image is not requested.
TEST_F(RingAlertTest, SlotsTurnOverSixVisitsAndTheSixthComesFromTheCache) {
    serveAllSlots();
    for (int visit = 1; visit <= 6; ++visit) {
        SCOPED_TRACE(visit);
        const int slot = visit <= 5 ? visit : 1;
        EXPECT_EQ(turn(), slot);
        // Without this, visit 6 would still count the image request that visit 1 made for the same
        // slot.
        web.server().clearRequests();
        visitAndClose();
        EXPECT_EQ(store()->getIntegerForKey(settings::kLastPosterWas), slot);
        EXPECT_EQ(turn(), slot == 5 ? 1 : slot + 1);
        EXPECT_TRUE(cached(slot));
        EXPECT_EQ(imageSize("webPoster" + std::to_string(slot) + ".png"), bw::Size(680 + 10 * slot, 900 + 10 * slot));
        const bool fromCache = visit == 6;
        EXPECT_EQ(web.server().requestCount("/img/poster" + std::to_string(slot) + ".png"), fromCache ? 0 : 1);
    }
}

// The values lie just below, far below, just above and far above the range 1 to 5, and each must
// act as slot 1: the last poster becomes 1 and the turn 2, never 1001 or -2.
TEST_F(RingAlertTest, ATurnIndexThatIsNoSlotStartsTheTurnAgain) {
    serveAllSlots();
    for (int damaged : {0, -3, 6, 1000}) {
        SCOPED_TRACE(damaged);
        store()->setIntegerForKey(settings::kPosterTurnIndex, damaged);
        web.server().clearRequests();
        visitAndClose();
        EXPECT_EQ(web.server().requestCount("/img/poster1.png"), damaged == 0 ? 1 : 0);  // cached after the first
        EXPECT_EQ(store()->getIntegerForKey(settings::kLastPosterWas), 1);
        EXPECT_EQ(turn(), 2);
        EXPECT_TRUE(cached(1));
    }
}

// The saved file already has the screen's scale in it: 690 x 910 at factor 2 is stored as 1380 x
// 1820. Scaling it again from the cache would double the poster, so both visits must give the same
// box and the same place for the close button.
TEST_F(RingAlertTest, ACachedPosterIsShownAtTheSizeItWasSavedAt) {
    setVisibleSize(1536, 2048);  // scaleMin 2
    // The opener is started again so that it is laid out for the new visible size.
    startOpener();
    serveAllSlots();
    RingAlert* first = openFresh();
    ASSERT_TRUE(waitShown(first));
    tick(0.9f);
    const bw::Rect freshBox = first->getPosterSprite()->getBoundingBox();
    const bw::Vec2 freshClose = centreOf(first->getCloseButton());
    EXPECT_EQ(imageSize("webPoster1.png"), bw::Size(1380, 1820));
    tap(freshClose);
    tick(1.1f);

    // Closing moved the turn to 2; slot 1 has to come up again to be read from its file.
    store()->setIntegerForKey(settings::kPosterTurnIndex, 1);
    web.server().clearRequests();
    RingAlert* again = openFresh();
    ASSERT_TRUE(waitShown(again));
    tick(0.9f);
    EXPECT_EQ(web.server().requestCount("/img/poster1.png"), 0);
    EXPECT_EQ(again->getPosterSprite()->getTexture()->getContentSize(), bw::Size(1380, 1820));
    const bw::Rect cachedBox = again->getPosterSprite()->getBoundingBox();
    EXPECT_FLOAT_EQ(cachedBox.size.width, freshBox.size.width);
    EXPECT_FLOAT_EQ(cachedBox.size.height, freshBox.size.height);
    EXPECT_NEAR(centreOf(again->getCloseButton()).x, freshClose.x, 0.01);
    EXPECT_NEAR(centreOf(again->getCloseButton()).y, freshClose.y, 0.01);
}

// A poster image larger than the screen, on a large screen: shown and saved
// no larger than the screen, and shown again from the cache as big.
TEST_F(RingAlertTest, ALargePosterIsShownAndSavedNoLargerThanTheScreen) {
    setVisibleSize(1536, 2048);  // scaleMin 2
    startOpener();
    const int side = 2048;
    const FakeWebService::Offer offer{"", web.serveImage("huge.png", FakeWebService::png(side, side)), storeLink(1)};
    web.serveBannerList(FakeWebService::bannerListJson({{1, {offer}}}));
    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitShown(poster));
    tick(0.9f);
    const bw::Rect shown = poster->getPosterSprite()->getBoundingBox();
    EXPECT_LE(shown.size.width, 1536.0f);
    EXPECT_LE(shown.size.height, 2048.0f);
    // At scale 2 the 2048 square would be 4096 wide. The screen's width is the tighter limit, so
    // the factor becomes 1536 / 2048 = 0.75 and both sides come out at 1536.
    EXPECT_EQ(imageSize("webPoster1.png"), bw::Size(1536, 1536));
    tap(centreOf(poster->getCloseButton()));
    tick(1.1f);
    ASSERT_TRUE(cached(1));

    store()->setIntegerForKey(settings::kPosterTurnIndex, 1);
    RingAlert* again = openFresh();
    ASSERT_TRUE(waitShown(again));
    tick(0.9f);
    // The file is already cut down to the screen, so the cached poster must not be scaled by 2 or
    // by 0.75 once more.
    EXPECT_FLOAT_EQ(again->getPosterSprite()->getBoundingBox().size.width, shown.size.width);
}

// The new link is stored and the mark cleared before the new image arrives. If the visit ended in
// between with the mark still set, the next one would find a matching link and show the old
// picture under it.
TEST_F(RingAlertTest, AChangedLinkDownloadsAgainAndUnmarksTheSlotMeanwhile) {
    serveAllSlots();
    visitAndClose();
    ASSERT_TRUE(cached(1));
    store()->setIntegerForKey(settings::kPosterTurnIndex, 1);
    web.serveBannerList(FakeWebService::bannerListJson({{1, {web.servePoster(1, storeLink(1, "b"), 720, 930)}}}));
    // Holding back the image keeps the poster between the banner answer and the download for as
    // long as the checks need. It is set after servePoster, which serves the same path without a
    // hold.
    web.serveHeld("/img/poster1.png", FakeWebService::png(720, 930));

    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
    ASSERT_TRUE(waitFor([&] { return linkOf(1) == storeLink(1, "b"); }));
    EXPECT_FALSE(cached(1));  // the file still holds the old poster
    web.server().releaseHeld();
    ASSERT_TRUE(waitShown(poster));
    tick(0.9f);
    // 720 x 930 proves that the file was replaced; the first visit had saved 690 x 910.
    EXPECT_EQ(imageSize("webPoster1.png"), bw::Size(720, 930));
    tap(centreOf(poster->getCloseButton()));
    EXPECT_TRUE(cached(1));
}

// A tap on the picture hands the stored link to the Java side but is no close: the poster stays,
// the turn remains at 1 and the slot is unmarked, although the drop-in has already saved the file.
TEST_F(RingAlertTest, ATapOnTheFreshPosterOpensItsStoreLinkAndLeavesItOpen) {
    serveAllSlots();
    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitShown(poster));
    tick(0.9f);
    javaCalls();
    AlertIndexEx = 51;
    tap(centreOf(poster->getPosterSprite()));
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showMoreApps(" + storeLink(1) + ")"}));
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_EQ(webPosterGameLink, storeLink(1));
    tick(1);
    EXPECT_EQ(posterOnScene(), poster);
    EXPECT_EQ(turn(), 1);
    EXPECT_FALSE(cached(1));
}

// The link of the offer is stored for the slot and opened on a tap: one
// that is not a web address is never stored, and the offer before it counts.
TEST_F(RingAlertTest, AnOfferWhoseLinkIsNoWebAddressIsNeitherStoredNorShown) {
    // One link has a scheme other than the web's, one holds bytes that are not valid UTF-8, one
    // has a backslash, and one runs to more than 1,048,576 characters.
    const std::string bad[] = {"javascript:alert(1)", "https://store.example.com/\xff\xfe", "https://s/a\\b",
                               "https://store.example.com/" + std::string(1 << 20, 'a')};
    for (const auto& link : bad) {
        SCOPED_TRACE(link.substr(0, 40));
        FakeWebService::Offer good = web.servePoster(1, storeLink(1));
        FakeWebService::Offer hostile = good;
        hostile.storeLink = link;
        // Both offers share one image and the bad one comes last, so only the stored and opened
        // link tells which of them was used.
        web.serveBannerList(FakeWebService::bannerListJson({{1, {good, hostile}}}));
        RingAlert* poster = openFresh();
        ASSERT_TRUE(waitShown(poster));
        EXPECT_EQ(linkOf(1), storeLink(1));
        tick(0.9f);
        javaCalls();
        tap(centreOf(poster->getPosterSprite()));
        EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showMoreApps(" + storeLink(1) + ")"}));
        // The poster is taken off without a close, which keeps the turn at slot 1 for the next
        // link. AlertIndex therefore has to be reset by hand.
        poster->removeFromParent();
        AlertIndex = 0;
    }
}

// This kind of poster takes its slot from the last poster closed, here 1, and not from the turn,
// which is already 2. It needs no request, ignores taps on the picture, and closes faster than a
// fresh one: it is gone between 0.5 and 0.7 s after the tap.
TEST_F(RingAlertTest, TheCachedPosterOnTheEatingSceneShrinksAwayAndChangesNothing) {
    serveAllSlots();
    visitAndClose();
    // Showing a fresh poster sets 1 and closing it sets 2, so a 3 that survives shows that the
    // cached poster writes neither.
    isWebPosterLoaded = 3;
    web.server().clearRequests();
    RingAlert* poster = open<RingAlert>(AlertIndex, RingAlert::kCachedPoster, 102, 102);
    ASSERT_TRUE(poster);
    EXPECT_TRUE(poster->getPosterSprite()->isVisible());
    EXPECT_EQ(poster->getPosterSlot(), 1);
    tick(0.9f);
    EXPECT_TRUE(web.server().requests().empty());
    javaCalls();
    tap(centreOf(poster->getPosterSprite()));
    EXPECT_TRUE(javaCalls().empty());
    clearSounds();
    tap(centreOf(poster->getCloseButton()));
    tap(centreOf(poster->getCloseButton()));  // the shrink is not started again
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"playSound.mp3"}));
    tick(0.5f);
    EXPECT_EQ(posterOnScene(), poster);
    // The opener gets its input back only when the poster is gone, not when the shrink starts.
    EXPECT_FALSE(openerInputOn());
    tick(0.2f);
    EXPECT_EQ(posterOnScene(), nullptr);
    EXPECT_TRUE(openerInputOn());
    EXPECT_EQ(turn(), 2);
    EXPECT_EQ(store()->getIntegerForKey(settings::kLastPosterWas), 1);
    EXPECT_EQ(isWebPosterLoaded, 3);
    EXPECT_EQ(AlertIndex, 0);
}

// The last poster is slot 2, but nothing marks that slot as cached. AlertIndex is back at 0 when
// open returns, while the node itself needs some frames to go.
TEST_F(RingAlertTest, ACachedPosterThatIsNotMarkedClosesAtOnce) {
    store()->setIntegerForKey(settings::kLastPosterWas, 2);
    RingAlert* poster = open<RingAlert>(AlertIndex, RingAlert::kCachedPoster, 102, 102);
    ASSERT_TRUE(poster);
    EXPECT_EQ(AlertIndex, 0);
    tickFrames(2);
    EXPECT_EQ(posterOnScene(), nullptr);  // nothing left to block the scene's touches
    EXPECT_TRUE(openerInputOn());
}

TEST_F(RingAlertTest, AFreshPosterWhoseCachedFileIsUnreadableClearsEveryMarkAndCloses) {
    serveAllSlots();
    for (int n = 1; n <= 5; ++n) store()->setBoolForKey(bw::format("isWebPosterLoadedInCache%d", n), true);
    // The stored link has to equal the served one; a different link would lead to a new download
    // and the unreadable file would never be opened.
    store()->setStringForKey("webPosterGameLink1", storeLink(1));
    writeFile("webPoster1.png", "not a png");
    openFresh();
    ASSERT_TRUE(waitGone());
    // One unreadable file clears the marks of all five slots, not only slot 1. The image is not
    // fetched in its place during this visit, and the turn stays at 1.
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(cached(n)) << n;
    EXPECT_EQ(webPosterGameLink, "");
    EXPECT_EQ(web.server().requestCount("/img/poster1.png"), 0);
    EXPECT_EQ(AlertIndex, 0);
    EXPECT_EQ(turn(), 1);
    tickFrames(1);
    EXPECT_TRUE(openerInputOn());
}

// Selector 0 asks for neither the fresh nor the cached poster, so there is nothing to show and the
// opener must get its input back.
TEST_F(RingAlertTest, APosterWithoutASelectorClosesAtOnce) {
    open<RingAlert>(AlertIndex, 0, 102, 102);
    tickFrames(2);
    EXPECT_EQ(posterOnScene(), nullptr);
    EXPECT_TRUE(openerInputOn());
}

// The cached poster clears all five marks just as the fresh one does, though only the file of slot
// 3 was tried.
TEST_F(RingAlertTest, AMarkedButUnreadableCacheClearsEveryMark) {
    for (int n = 1; n <= 5; ++n) store()->setBoolForKey(bw::format("isWebPosterLoadedInCache%d", n), true);
    store()->setIntegerForKey(settings::kLastPosterWas, 3);
    writeFile("webPoster3.png", "not a png");
    open<RingAlert>(AlertIndex, RingAlert::kCachedPoster, 102, 102);
    tickFrames(2);
    EXPECT_EQ(posterOnScene(), nullptr);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(cached(n)) << n;
    EXPECT_TRUE(openerInputOn());
}

// With no connection the poster closes before it asks for the banner list, so the server sees no
// request at all.
TEST_F(RingAlertTest, AFreshPosterThatCannotGoOnlineClosesAtOnce) {
    setOnline(false);
    openFresh();
    tickFrames(2);
    EXPECT_EQ(posterOnScene(), nullptr);
    EXPECT_EQ(AlertIndex, 0);
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(web.server().requests().empty());
}

struct BannerCase {
    const char* name;
    int status;  // or FakeWebService::kNoRoute (404), kRefused (no connection)
    std::string body;
};

// None of these is used, so none replaces the last good answer file, and
// no link of theirs reaches the settings.
TEST_F(RingAlertTest, AFailedOrUnusableBannerListClosesThePosterAndKeepsTheSlotAndTheLastAnswer) {
    // The cases go from the outside in: failed requests, bodies that are no JSON object, objects
    // without a usable slot 1, and offers with a wrong type, address or link. In the UTF-8 case
    // the byte c3 needs a continuation byte after it, and "(" is none.
    const BannerCase cases[] = {
        {"not found", FakeWebService::kNoRoute, ""},
        {"server error", 500, "<html>500</html>"},
        {"refused", FakeWebService::kRefused, ""},
        {"two bytes", 200, "{}"},
        {"empty", 200, ""},
        {"error page", 200, "<html><body>oops</body></html>"},
        {"malformed", 200, R"({"banner1":[{"bannerportrait":"http://x/)"},
        {"not an object", 200, R"(["banner1"])"},
        {"slot missing", 200, R"({"banner2":[]})"},
        {"slot mistyped", 200, R"({"banner1":{"bannerportrait":"http://x/p.png"}})"},
        {"link missing", 200, R"({"banner1":[{"bannerportrait":"http://x/p.png"}]})"},
        {"image mistyped", 200, R"({"banner1":[{"bannerportrait":7,"ituneslink":"https://s/1"}]})"},
        {"slot empty", 200, R"({"banner1":[]})"},
        {"image not a web address", 200, R"({"banner1":[{"bannerportrait":"file:///etc/passwd","ituneslink":"https://s/1"}]})"},
        {"link not UTF-8", 200, "{\"banner1\":[{\"bannerportrait\":\"http://x/p.png\",\"ituneslink\":\"https://s/\xc3(\"}]}"},
        {"link too long", 200, R"({"banner1":[{"bannerportrait":"http://x/p.png","ituneslink":"https://s/)" +
                                   std::string(100000, 'a') + R"("}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that a case which overwrites the file is caught under its
        // own name and cannot hide behind an earlier one.
        writeFile("bannerFile.json", "old answer");
        web.server().clearRequests();
        web.serveCase(FakeWebService::kBannerPath, c.status, c.body);
        RingAlert* poster = openFresh();
        ASSERT_TRUE(poster);
        ASSERT_TRUE(waitGone());
        tickFrames(1);
        EXPECT_EQ(AlertIndex, 0);
        EXPECT_EQ(RingIndex, 0);
        EXPECT_EQ(turn(), 1);
        EXPECT_FALSE(cached(1));
        EXPECT_EQ(readFile("bannerFile.json"), "old answer");
        EXPECT_EQ(linkOf(1), "");
        // A refused connection never reaches the server and counts 0. Every other case counts
        // exactly 1, the banner list itself, so no image was asked for.
        EXPECT_EQ(web.server().requests().size(), c.status == FakeWebService::kRefused ? 0u : 1u);
        EXPECT_FALSE(fileExists("webPoster1.png"));
    }
}

// By the time the image fails, the banner answer has been accepted. So the slot keeps its new
// link, but there is no file, no mark and no step of the turn.
TEST_F(RingAlertTest, AFailedOrUndecodablePosterImageIsNeitherShownNorCached) {
    struct ImageCase {
        const char* name;
        bwtest::LoopbackResponse response;
        bool refused = false;  // the image's host takes no connection
    };
    auto png = FakeWebService::png(690, 910);
    std::string whole(png.begin(), png.end());
    bwtest::LoopbackResponse truncated;
    // This answer arrives complete but holds only half of the picture, so it fails in decoding.
    // The dropped one below breaks off during the transfer, after a third of the body.
    truncated.body = whole.substr(0, whole.size() / 2);
    bwtest::LoopbackResponse text;
    text.body = "<html>not an image</html>";
    bwtest::LoopbackResponse missing;
    missing.status = 404;
    bwtest::LoopbackResponse dropped;
    dropped.body = whole;
    dropped.dropAfter = whole.size() / 3;
    bwtest::LoopbackResponse huge;  // wider than the engine decodes
    // One pixel over the limit in width and only 2 high: the side length alone must cause the
    // refusal, and the picture stays small to build and send.
    auto wide = FakeWebService::png(bw::Image::kMaxSide + 1, 2);
    huge.body.assign(wide.begin(), wide.end());
    const ImageCase cases[] = {{"truncated", truncated}, {"not an image", text}, {"404", missing},
                               {"dropped", dropped},     {"too large", huge},       {"refused", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 3 shows that the failure itself sets the 2 expected below; otherwise it
        // could be left over from the case before.
        isWebPosterLoaded = 3;
        FakeWebService::Offer offer = web.servePoster(1, storeLink(1));
        if (c.refused) offer.portraitUrl = bwtest::LoopbackServer::refusedUrl("/poster1.png");
        web.serveBannerList(FakeWebService::bannerListJson({{1, {offer}}}));
        // Set after servePoster, which serves a good image under the same path.
        web.server().serve("/img/poster1.png", c.response);
        RingAlert* poster = openFresh();
        ASSERT_TRUE(poster);
        ASSERT_TRUE(waitGone());
        EXPECT_EQ(isWebPosterLoaded, 2);
        EXPECT_EQ(AlertIndex, 0);
        EXPECT_FALSE(fileExists("webPoster1.png"));
        EXPECT_FALSE(cached(1));
        EXPECT_EQ(linkOf(1), storeLink(1));
        EXPECT_EQ(turn(), 1);
    }
}

// The image arrives in full, but isSplash is already false. The poster then gives up AlertIndex
// and the opener's input comes back, while the node stays on the scene with its sprite hidden.
TEST_F(RingAlertTest, APosterImageAfterThePlayerLeftTheTitleIsDropped) {
    serveAllSlots();
    web.serveHeld("/img/poster1.png", FakeWebService::png(690, 910));
    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
    isSplash = false;  // Play was tapped
    web.server().releaseHeld();
    ASSERT_TRUE(waitFor([] { return AlertIndex == 0; }));
    EXPECT_EQ(posterOnScene(), poster);
    EXPECT_FALSE(poster->getPosterSprite()->isVisible());
    tickFrames(1);
    EXPECT_TRUE(openerInputOn());  // the signal was raised in the opener's scene
    EXPECT_FALSE(fileExists("webPoster1.png"));
}

// Runs four cases: the banner list or the image is held back, and the scene is left at once or
// through a fade. The late answer must write no file, start no download and raise no signal, which
// is why RingIndex stays 0 and the opener's input stays off.
TEST_F(RingAlertTest, AnswersThatOutliveTheirSceneDoNothing) {
    for (bool throughFade : {false, true}) {
        for (const char* heldPath : {FakeWebService::kBannerPath, "/img/poster1.png"}) {
            SCOPED_TRACE(std::string(heldPath) + (throughFade ? " through the fade" : " at once"));
            // The file from the pass before would make bannerWritten true even where the list is
            // still held.
            std::filesystem::remove(file("bannerFile.json"));
            serveAllSlots();
            if (std::string(heldPath) == FakeWebService::kBannerPath) {
                web.serveHeld(heldPath, FakeWebService::bannerListJson({{1, {web.servePoster(1, storeLink(1))}}}));
            } else {
                web.serveHeld(heldPath, FakeWebService::png(690, 910));
            }
            openFresh();
            ASSERT_TRUE(waitFor([&] { return web.server().heldCount() >= 1; }));
            // With the image held, the list has already been answered and its file written. The
            // check below therefore asks for no change instead of no file.
            const bool bannerWritten = fileExists("bannerFile.json");
            // Clears the image request made before leaving, so that the count of 0 below covers
            // only what happens after the late answer.
            web.server().clearRequests();
            leaveWhileAnswerHeld(web, throughFade);
            EXPECT_EQ(RingIndex, 0);
            EXPECT_FALSE(openerInputOn());
            EXPECT_EQ(fileExists("bannerFile.json"), bannerWritten);
            EXPECT_FALSE(fileExists("webPoster1.png"));
            EXPECT_EQ(web.server().requestCount("/img/poster1.png"), 0);
            EXPECT_EQ(isWebPosterLoaded, 3);
            AlertIndex = 0;
        }
    }
}

TEST_F(RingAlertTest, TheLogNamesTheAnswerFileThePosterImageAndTheStoreLink) {
    serveAllSlots();
    bw::startLogCapture();
    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitShown(poster));
    tick(0.9f);
    tap(centreOf(poster->getPosterSprite()));
    // The entries must appear in this order: the path of the answer file, the address of the
    // image, and the store link once the poster is tapped.
    EXPECT_TRUE(logHasInOrder(bw::capturedLog(), {"\n", "Path= " + file("bannerFile.json"),
                                                  web.imageUrl("poster1.png"), "Request to: " + storeLink(1)}));
    bw::stopLogCapture();
}

// A failed banner list and a failed image go through the same three log lines: the code, the
// failure, and the error buffer.
TEST_F(RingAlertTest, AFailedRequestLogsItsCodeAndErrorBuffer) {
    struct FailureCase {
        const char* name;
        const char* path;  // the failing request
        int status;
    };
    const FailureCase cases[] = {{"banner list 404", FakeWebService::kBannerPath, 404},
                                 {"banner list 500", FakeWebService::kBannerPath, 500},
                                 {"poster image 404", "/img/poster1.png", 404}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the route that the case before had broken; the image case needs a good banner
        // list to get as far as the image.
        serveAllSlots();
        web.server().serve(c.path, c.status, "no");
        bw::startLogCapture();
        openFresh();
        ASSERT_TRUE(waitGone());
        const auto lines = bw::capturedLog();
        bw::stopLogCapture();
        auto code = std::find(lines.begin(), lines.end(),
                              "onHttpRequestCompleted - Response code: " + std::to_string(c.status));
        ASSERT_NE(code, lines.end());
        // Makes sure that two more lines follow the code before they are read by index.
        ASSERT_GE(lines.end() - code, 3);
        EXPECT_EQ(code[1], "onHttpRequestCompleted - Response failed");
        // Finding the text at position 0 means that the line starts with it. What follows, the
        // content of the error buffer, is left open.
        EXPECT_EQ(code[2].rfind("onHttpRequestCompleted - Error buffer: ", 0), 0u) << code[2];
    }
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the landscape test a suite name of its own.
class RingAlertLandscapeTest : public RingAlertTest {};

TEST_F(RingAlertLandscapeTest, ALandscapeScreenShowsTheLandscapePosterInItsPlace) {
    setVisibleSize(1024, 768);
    startOpener();
    deviceOrientation = 1;
    FakeWebService::Offer offer{web.serveImage("land.png", FakeWebService::png(900, 700)),
                                web.serveImage("port.png", FakeWebService::png(700, 900)), storeLink(1)};
    web.serveBannerList(FakeWebService::bannerListJson({{1, {offer}}}));
    RingAlert* poster = openFresh();
    // Until the answer arrives the sprite carries a picture shipped with the app, and the close
    // button already has its landscape place.
    EXPECT_EQ(textureFileOf(poster->getPosterSprite()), "web_poster1.png");
    EXPECT_EQ(poster->getCloseButton()->getPosition(), bw::Vec2(885, 655));
    ASSERT_TRUE(waitShown(poster));
    EXPECT_EQ(web.server().requestCount("/img/land.png"), 1);
    EXPECT_EQ(web.server().requestCount("/img/port.png"), 0);
    // The factors are 1.3333 and 0.75, which puts the poster at about (682.67, 288). The picture
    // is drawn at the smaller factor, so 900 x 700 is saved as 675 x 525.
    const float sx = 1024.0f / 768, sy = 768.0f / 1024;
    tick(0.9f);
    EXPECT_NEAR(poster->getPosterSprite()->getPositionX(), 512 * sx, 1e-3);
    EXPECT_NEAR(poster->getPosterSprite()->getPositionY(), 384 * sy, 1e-3);
    EXPECT_NEAR(poster->getPosterSprite()->getScale(), sy, 1e-5);
    EXPECT_NEAR(poster->getBackdrop()->getPositionX(), 512 * sx, 1e-3);
    EXPECT_EQ(imageSize("webPoster1.png"), bw::Size(static_cast<int>(900 * sy), static_cast<int>(700 * sy)));
}

// The tap at 0.5 s comes before the file exists, so the mark has to wait for the save at the end
// of the drop-in. The removal still counts from the tap: 0.4 + 0.7 = 1.1 s.
TEST_F(RingAlertTest, ACloseDuringTheDropInStillSavesAndMarksTheSlot) {
    serveAllSlots();
    RingAlert* poster = openFresh();
    ASSERT_TRUE(waitShown(poster));
    tick(0.5f);
    tap(centreOf(poster->getCloseButton()));
    EXPECT_FALSE(cached(1));  // not saved yet
    tick(0.4f);
    EXPECT_EQ(imageSize("webPoster1.png"), bw::Size(690, 910));
    EXPECT_TRUE(cached(1));
    tick(0.7f);
    EXPECT_EQ(posterOnScene(), nullptr);
}

// The cached poster must remain closable while the dispatcher is off for the whole app; otherwise
// the player could not get past it.
TEST_F(RingAlertTest, TheCloseButtonAnswersWithTheWholeDispatcherOff) {
    serveAllSlots();
    visitAndClose();
    RingAlert* poster = open<RingAlert>(AlertIndex, RingAlert::kCachedPoster, 102, 102);
    bw::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    tick(0.9f);
    tap(centreOf(poster->getCloseButton()));
    tick(0.7f);
    EXPECT_EQ(posterOnScene(), nullptr);
    // The director is shared by the whole process, so a dispatcher left off would reach the tests
    // that run later. The check above is an EXPECT, so this line runs even when it fails.
    bw::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

}  // namespace

namespace {

// A directory where the file must go: the write fails, whoever runs it.
TEST_F(RingAlertTest, AnAnswerFileThatCannotBeWrittenClosesThePoster) {
    serveAllSlots();
    std::filesystem::create_directory(file("bannerFile.json"));
    openFresh();
    ASSERT_TRUE(waitGone());
    EXPECT_TRUE(std::filesystem::is_directory(file("bannerFile.json")));
    // The answer file is written before the image is requested, so a failed write ends the visit
    // with no download.
    EXPECT_EQ(web.server().requestCount("/img/poster1.png"), 0);
    EXPECT_EQ(AlertIndex, 0);
    tickFrames(1);
    EXPECT_TRUE(openerInputOn());
}

// The visit itself runs to its normal end: the poster is shown, the turn moves to 2 and the last
// poster becomes 1. Only the mark is withheld, since it would promise a file that is not there.
TEST_F(RingAlertTest, APosterThatCannotBeSavedIsNotMarkedCached) {
    serveAllSlots();
    std::filesystem::create_directory(file("webPoster1.png"));
    visitAndClose();
    EXPECT_FALSE(cached(1));
    EXPECT_EQ(turn(), 2);
    EXPECT_EQ(store()->getIntegerForKey(settings::kLastPosterWas), 1);
}

}  // namespace
