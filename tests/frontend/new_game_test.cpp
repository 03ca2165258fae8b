// The title's advertised new game against the fake web service: a good
// answer, the icon held for later visits, the tap to the store link, and the
// answers that must change nothing.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/globals.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "frontend/frontend_test.h"
#include "frontend/level_select.h"
#include "frontend/main_screen.h"
#include "support/web_service_fixture.h"

namespace {

using bwtest::FakeWebService;

constexpr const char* kPath = FakeWebService::kSingleGamePath;

std::string answerOf(const std::vector<std::pair<std::string, std::string>>& games) {
    std::string json = "{\"status\":1,\"singlegame\":[";
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i) json += ",";
        json += "{\"id\":" + std::to_string(i) + ",\"icon\":\"" + games[i].first + "\",\"ituneslink\":\"" +
                games[i].second + "\"}";
    }
    return json + "]}";
}

class NewGameTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        setOnline(true);
        isLoadChartBoost = true;  // interstitial visits: no poster over the frame
        icon = web.serveImage("new_game.png", FakeWebService::png(64, 48));
    }

    // A title visit; the list and the single game are asked for at once.
    MainScreen* visit() {
        isLoadChartBoost = true;
        return openDirectly<MainScreen>();
    }

    // Ticks in real time until the title has sent and received what it asks
    // for (`answers` more answers), then a little longer.
    // Ticks until the title's requests (the single game, then its icon) have
    // all come back, then a little longer.
    void settleTitle(MainScreen* t) {
        EXPECT_TRUE(waitFor([t] { return t->webRequestsInFlight() == 0; }));
        settle(50);
    }

    std::string readFile(const std::string& name) const {
        std::ifstream in(writableDir + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(writableDir + name, std::ios::binary) << bytes;
    }
    bool fileExists(const std::string& name) const { return std::filesystem::exists(writableDir + name); }
    int iconRequests() { return web.server().requestCount("/img/new_game.png"); }

    std::vector<std::string> storeCalls() {
        std::vector<std::string> kept;
        for (const auto& c : javaCalls())
            if (c.rfind("showMoreApps(", 0) == 0) kept.push_back(c);
        return kept;
    }

    FakeWebService web;
    std::string icon;
    };

TEST_F(NewGameTest, AGoodAnswerShowsTheIconOfItsLastGame) {
    const std::string body = answerOf({{web.imageUrl("first.png"), "https://store.example.com/first"},
                                       {icon, "https://store.example.com/new"}});
    web.serveSingleGame(body);
    bw::startLogCapture();
    MainScreen* t = visit();
    const bw::Size placeholder = t->newGameIcon->getContentSize();
    ASSERT_TRUE(waitFor([] { return isNewGameTextureLoaded; }));
    EXPECT_EQ(readFile("singlegame.json"), body);
    EXPECT_TRUE(t->newGameFrame->isVisible());
    EXPECT_EQ(t->newGameIcon->getTexture(), webNewGameTexture.get());
    EXPECT_EQ(webNewGameTexture->getPixelsWide(), 64);
    // Stretched over the placeholder's place.
    EXPECT_EQ(t->newGameIcon->getContentSize(), placeholder);
    EXPECT_EQ(webIconLink_Stable, "https://store.example.com/new");
    EXPECT_EQ(webStrIconURL1[1], icon);
    EXPECT_TRUE(bw::logContains("URL Value icon is0: " + web.imageUrl("first.png")));
    EXPECT_TRUE(bw::logContains("URL Value icon is1: " + icon));
    bw::stopLogCapture();
    EXPECT_EQ(web.server().requestCount("/img/first.png"), 0);
    EXPECT_EQ(iconRequests(), 1);
}

TEST_F(NewGameTest, ATapAfterTheGuardSqueezesTheFrameThenOpensTheStoreLink) {
    web.serveSingleGame(answerOf({{icon, "https://store.example.com/new"}}));
    // The hidden list's answer held: its end signal would switch the input on
    // within the guard.
    web.serveHeld(FakeWebService::kGameListPath, "{}");
    auto* director = bw::Director::getInstance();
    MainScreen* t = visit();
    const double start = director->getTotalTime();
    ASSERT_TRUE(waitFor([] { return isNewGameTextureLoaded; }));
    const bw::Vec2 at = t->newGameFrame->getPosition();
    javaCalls();
    // Within the first 2 s the title's guard holds.
    clearSounds();
    if (director->getTotalTime() - start < 1.9) {
        tap(at);
        // No click (the welcome voice may come with the tap's frames).
        EXPECT_EQ(count(soundsPlayed(), "playSound.mp3"), 0);
    }
    while (director->getTotalTime() - start < 2.05) tickFrames(1);
    clearSounds();
    tap(at);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
    tap(at);  // within the 0.3 s
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
    tick(0.15f);
    EXPECT_LT(t->newGameFrame->getScale(), t->scaleMin);
    EXPECT_TRUE(storeCalls().empty());
    tick(0.2f);
    EXPECT_EQ(storeCalls(), std::vector<std::string>{"showMoreApps(https://store.example.com/new)"});
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
    web.server().releaseHeld();
}

TEST_F(NewGameTest, LaterVisitsShowTheHeldIconAtOnceAndAskNothing) {
    web.serveSingleGame(answerOf({{icon, "https://store.example.com/new"}}));
    visit();
    ASSERT_TRUE(waitFor([] { return isNewGameTextureLoaded; }));
    const int asked = web.server().requestCount(kPath);
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        setOnline(online);
        MainScreen* t = visit();
        EXPECT_TRUE(t->newGameFrame->isVisible());
        EXPECT_EQ(t->newGameIcon->getTexture(), webNewGameTexture.get());
        EXPECT_EQ(t->webRequestsInFlight(), 0u);
        settle();
        EXPECT_EQ(web.server().requestCount(kPath), asked);
        EXPECT_EQ(iconRequests(), 1);
    }
}

// Answers that must change nothing: the file keeps its last good content, no
// icon is asked for, the frame stays hidden.
TEST_F(NewGameTest, EmptyMalformedAndFailedAnswersChangeNothing) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const std::string good = answerOf({{"http://127.0.0.1:1/none.png", "https://store.example.com/x"}});
    const Case cases[] = {
        {"an empty list", 200, "{\"singlegame\":[]}"},
        {"its only game with a file icon", 200, answerOf({{"file:///etc/passwd", "https://store.example.com/x"}})},
        {"its only game with a script link", 200, answerOf({{icon, "javascript:alert(1)"}})},
        {"no bytes", 200, ""},
        {"two bytes", 200, "{}"},
        {"an error page", 200, "<html><body>502 Bad Gateway</body></html>"},
        {"truncated", 200, good.substr(0, good.size() / 2)},
        {"no array", 200, "{\"singlegame\":{\"icon\":\"x\",\"ituneslink\":\"y\"}}"},
        {"an element that is no object", 200, "{\"singlegame\":[\"x\"]}"},
        {"no icon member", 200, "{\"singlegame\":[{\"ituneslink\":\"https://s.example.com\"}]}"},
        {"a number for the link", 200, "{\"singlegame\":[{\"icon\":\"" + icon + "\",\"ituneslink\":5}]}"},
        {"a top-level array", 200, "[{\"icon\":\"" + icon + "\",\"ituneslink\":\"https://s.example.com\"}]"},
        {"a server error", 500, good},
        {"no such path", FakeWebService::kNoRoute, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeFile("singlegame.json", "{\"old\":1}");
        web.serveCase(kPath, c.status, c.body);
        const int icons = iconRequests();
        MainScreen* t = visit();
        settleTitle(t);
        EXPECT_EQ(readFile("singlegame.json"), "{\"old\":1}");
        EXPECT_EQ(iconRequests(), icons);
        EXPECT_FALSE(t->newGameFrame->isVisible());
        EXPECT_FALSE(isNewGameTextureLoaded);
        EXPECT_EQ(t->webRequestsInFlight(), 0u);
    }
}

// Only http and https addresses leave the game: a game whose icon or store
// link is another kind of address is left out, and the last usable one
// counts.
TEST_F(NewGameTest, GamesWithAddressesThatAreNotWebAddressesAreLeftOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> games;
        const char* link;  // nullptr: nothing shown
    };
    const Case cases[] = {
        {"a file icon", {{"file:///etc/passwd", "https://store.example.com/a"}}, nullptr},
        {"a script link", {{"ICON", "javascript:alert(1)"}}, nullptr},
        {"a link with a space", {{"ICON", "https://store.example.com/a b"}}, nullptr},
        {"a bad game after a good one", {{"ICON", "https://store.example.com/good"}, {"ICON", "intent://x"}},
         "https://store.example.com/good"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto games = c.games;
        for (auto& g : games)
            if (g.first == "ICON") g.first = icon;
        web.serveSingleGame(answerOf(games));
        const int icons = iconRequests();
        MainScreen* t = visit();
        if (!c.link) {
            settleTitle(t);
            EXPECT_EQ(iconRequests(), icons);
            EXPECT_FALSE(t->newGameFrame->isVisible());
            EXPECT_TRUE(webIconLink_Stable.empty());
            continue;
        }
        ASSERT_TRUE(waitFor([] { return isNewGameTextureLoaded; }));
        EXPECT_EQ(webIconLink_Stable, c.link);
        tick(2.1f);
        javaCalls();
        tap(t->newGameFrame->getPosition());
        tick(0.5f);
        EXPECT_EQ(storeCalls(), std::vector<std::string>{std::string("showMoreApps(") + c.link + ")"});
    }
}

TEST_F(NewGameTest, AnIconThatFailsOrIsNoImageIsAskedForAgainOnTheNextVisit) {
    for (const char* what : {"missing", "not an image"}) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        std::string url = web.imageUrl("broken.png");
        web.server().remove("/img/broken.png");
        if (std::string(what) == "not an image") url = web.serveImage("broken.png", {'n', 'o', 't'});
        web.serveSingleGame(answerOf({{url, "https://store.example.com/new"}}));
        const int before = web.server().requestCount("/img/broken.png");
        MainScreen* t = visit();
        settleTitle(t);
        EXPECT_FALSE(t->newGameFrame->isVisible());
        EXPECT_FALSE(isNewGameTextureLoaded);
        const int asked = web.server().requestCount("/img/broken.png");
        EXPECT_EQ(asked, before + 1);
        settleTitle(visit());
        EXPECT_EQ(web.server().requestCount("/img/broken.png"), asked + 1);
    }
}

// A slow service: the answer comes after the title has gone (and was
// destroyed), or the icon comes after the tap on Play (the scene still
// fades out): nothing is written into the scene, nothing applied.
TEST_F(NewGameTest, LateAnswersDoNothing) {
    // The single-game answer after the title has been destroyed.
    web.serveHeld(kPath, answerOf({{icon, "https://store.example.com/new"}}));
    visit();
    ASSERT_TRUE(web.server().waitForHeld(1));
    openDirectly<LevelSelect>();
    tick(0.5f);
    web.server().releaseHeld();
    settle(300);
    EXPECT_FALSE(fileExists("singlegame.json"));
    EXPECT_EQ(iconRequests(), 0);

    // The icon after the tap on Play.
    web.serveSingleGame(answerOf({{icon, "https://store.example.com/new"}}));
    web.serveHeld("/img/new_game.png", FakeWebService::png(64, 48));
    MainScreen* t = visit();
    ASSERT_TRUE(waitFor([&] { return web.server().heldCount() == 1; })) << [&] {
        std::string all;
        for (auto& r : web.server().requests()) all += r + " ";
        return all;
    }();
    tick(2.1f);
    tap(t->playButton->getPosition());
    EXPECT_FALSE(isSplash);
    // Held here, so the checks below stay safe if the title leaves first.
    bw::RefPtr<MainScreen> keep(t);
    web.server().releaseHeld();
    settleTitle(t);
    EXPECT_FALSE(isNewGameTextureLoaded);
    EXPECT_FALSE(t->newGameFrame->isVisible());
    EXPECT_EQ(webNewGameTexture.get(), nullptr);
    tick(3.5f);
    EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
}

}  // namespace
