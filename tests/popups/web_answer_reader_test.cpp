// Readers of the web service's answers against well-formed and hostile JSON.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "popups/banner_answer.h"
#include "popups/more_games_answer.h"
#include "popups/web_answer_reader.h"

namespace {

// Builds an answer whose entries carry their own index in icon, link and name, so a value tells
// which entry it came from. The members status and extra are there to be passed over: a reader
// that objected to them would fail the tests built on this.
std::string gameList(int count) {
    std::string json = "{\"status\":1,\"moregame\":[";
    for (int i = 0; i < count; ++i) {
        if (i) json += ",";
        json += "{\"icon\":\"http://h/icon" + std::to_string(i) + ".png\",\"ituneslink\":\"https://s/" +
                std::to_string(i) + "\",\"appname\":\"Game " + std::to_string(i) + "\",\"extra\":7}";
    }
    return json + "]}";
}

TEST(WebAnswerReader, ReadsEveryEntryOfAGameList) {
    auto games = readMoreGamesAnswer(gameList(16));
    ASSERT_TRUE(games);
    ASSERT_EQ(games->size(), 16u);
    EXPECT_EQ((*games)[0].iconUrl, "http://h/icon0.png");
    EXPECT_EQ((*games)[5].storeLink, "https://s/5");
    EXPECT_EQ((*games)[15].name, "Game 15");
}

TEST(WebAnswerReader, CutsAGameListAtOneHundredEntries) {
    // The counts lie on both sides of the limit: 100 is kept whole and logs nothing, 150 is cut to
    // 100 and logs the cut. A count of 0 must still give a result, an empty list, and not the
    // refusal that a malformed answer gets.
    for (int count : {0, 5, 100, 150}) {
        bw::startLogCapture();
        auto games = readMoreGamesAnswer(gameList(count));
        ASSERT_TRUE(games) << count;
        EXPECT_EQ(games->size(), static_cast<std::size_t>(std::min(count, 100))) << count;
        EXPECT_EQ(bw::logContains("only the first 100"), count > 100) << count;
        bw::stopLogCapture();
    }
}

// Pastes the values between the quotes without escaping them, so callers must pass text already
// escaped for JSON. That also lets them put raw bytes that are not UTF-8 into the answer.
std::string game(const std::string& icon, const std::string& link, const std::string& name) {
    return "{\"icon\":\"" + icon + "\",\"ituneslink\":\"" + link + "\",\"appname\":\"" + name + "\"}";
}

TEST(WebAnswerReader, KeepsWellFormedValuesAsTheyStand) {
    auto games = readMoreGamesAnswer("{\"moregame\":[" +
                                     game("http://h/i.png?a=1&b=%20", "https://s/x#y", R"(Caf\u00e9 \"E\"\u0000x)") + "]}");
    ASSERT_TRUE(games);
    EXPECT_EQ((*games)[0].iconUrl, "http://h/i.png?a=1&b=%20");
    EXPECT_EQ((*games)[0].storeLink, "https://s/x#y");
    // The length has to be given, because a string built from the bare literal would end at the
    // NUL: 5 bytes for the accented word, 1 space, 3 for the quoted E, the NUL and the x make 11.
    EXPECT_EQ((*games)[0].name, std::string("Caf\xc3\xa9 \"E\"\0x", 11));
}

// Each bad pair stands between two good games: it is left out, the games
// after it move up.
TEST(WebAnswerReader, LeavesOutGamesWhoseIconOrLinkIsNoWebAddress) {
    struct Case {
        const char* name;
        std::string icon, link;
        const char* logFragment;
    };
    // Four backslashes in the source are two in the JSON and one in the parsed address, so the
    // answer parses and it is the address check that must object. Bytes that are not UTF-8
    // likewise cost only their own game, not the whole answer.
    const Case cases[] = {
        {"link not UTF-8", "http://h/i.png", "https://s/\xff\xfe", "its store link"},
        {"icon not UTF-8", "http://h/\xc3(.png", "https://s/1", "its icon"},
        {"link empty", "http://h/i.png", "", "its store link"},
        {"icon with spaces", "  http://h/a b.png ", "https://s/1", "its icon"},
        {"link a script", "http://h/i.png", "javascript:alert(1)", "its store link"},
        {"link another scheme", "http://h/i.png", "market://details?id=x", "its store link"},
        {"icon a file", "file:///etc/passwd", "https://s/1", "its icon"},
        {"icon with a backslash", "http://evil.example\\\\@good.example/i.png", "https://s/1", "its icon"},
        {"link too long", "http://h/i.png", "https://s/" + std::string(100000, 'a'), "its store link"},
    };
    for (const auto& c : cases) {
        bw::startLogCapture();
        auto games = readMoreGamesAnswer("{\"moregame\":[" + game("http://h/0.png", "https://s/0", "Zero") + "," +
                                         game(c.icon, c.link, "Bad") + "," + game("http://h/2.png", "https://s/2", "Two") +
                                         "]}");
        ASSERT_TRUE(games) << c.name;
        ASSERT_EQ(games->size(), 2u) << c.name;
        EXPECT_EQ((*games)[0].name, "Zero") << c.name;
        EXPECT_EQ((*games)[1].name, "Two") << c.name;
        EXPECT_EQ((*games)[1].storeLink, "https://s/2") << c.name;
        // The logged index counts the entries of the answer from 0, not those of the result: the
        // bad game is entry 1, although Two ends up at index 1 of the list.
        EXPECT_TRUE(bw::logContains(std::string("entry 1 left out: ") + c.logFragment)) << c.name;
        bw::stopLogCapture();
    }
}

// A bad name does not cost a game its place, unlike a bad icon or link: malformed bytes become
// U+FFFD and the result is cut. The limit applies to the cleaned text, in which a stray byte has
// grown to three.
TEST(WebAnswerReader, MakesNamesWellFormedAndCutsThem) {
    const std::string fffd = "\xef\xbf\xbd";
    std::string accents;
    // 200 accents of two bytes make 400 bytes. The expected text is a plain substr at the limit,
    // which ends on a whole accent only while kMaxGameNameBytes is even.
    for (int i = 0; i < 200; ++i) accents += "\xc3\xa9";
    struct Case {
        const char* name;
        std::string raw, read;
    };
    // The literal of the stray bytes is split before Egg because E is a hex digit and would be
    // read as part of the escape before it. The accent across the cut would end one byte past the
    // limit, so it goes as a whole and the name is one byte shorter than allowed.
    const Case cases[] = {
        {"latin-1", "Caf\xe9", "Caf" + fffd},
        {"stray bytes", "\xff\xfe" "Egg", fffd + fffd + "Egg"},
        {"cut inside a sequence", "Egg \xe2\x82", "Egg " + fffd},
        {"long", std::string(1 << 20, 'a'), std::string(kMaxGameNameBytes, 'a')},
        {"long accents", accents, accents.substr(0, kMaxGameNameBytes)},
        {"an accent across the cut", std::string(kMaxGameNameBytes - 1, 'a') + "\xc3\xa9",
         std::string(kMaxGameNameBytes - 1, 'a')},
        {"long and bad", std::string(1000, '\xff'), [&] {
             // Counts whole replacement characters only, the largest multiple of 3 bytes within
             // the limit. A limit of 100, for example, would leave 33 of them, 99 bytes.
             std::string s;
             while (s.size() + fffd.size() <= kMaxGameNameBytes) s += fffd;
             return s;
         }()},
    };
    for (const auto& c : cases) {
        auto games = readMoreGamesAnswer("{\"moregame\":[" + game("http://h/i.png", "https://s/1", c.raw) + "]}");
        ASSERT_TRUE(games && games->size() == 1) << c.name;
        EXPECT_EQ((*games)[0].name, c.read) << c.name;
    }
}

struct Hostile {
    const char* name;
    std::string json;
    const char* logFragment;
};

TEST(WebAnswerReader, RefusesAnswersOfAnotherShape) {
    // A wrong type or a missing member refuses the whole answer, even when only the second entry
    // has it, whereas a string that is no web address costs just its own game. The deep nesting is
    // valid JSON, so it must get through the parser and fail because the list's first entry is an
    // array.
    const Hostile cases[] = {
        {"empty", "", "not JSON"},
        {"error page", "<html><body>502 Bad Gateway</body></html>", "not JSON"},
        {"truncated", R"({"moregame":[{"icon":"http://h/i.png","itunes)", "not JSON"},
        {"trailing garbage", R"({"moregame":[]} x)", "not JSON"},
        {"array root", R"([{"icon":"a","ituneslink":"b","appname":"c"}])", "not a JSON object"},
        {"string root", R"("moregame")", "not a JSON object"},
        {"number root", "42", "not a JSON object"},
        {"no list", R"({"games":[]})", "no member \"moregame\""},
        {"list is an object", R"({"moregame":{"icon":"a"}})", "is not an array"},
        {"list is null", R"({"moregame":null})", "is not an array"},
        {"entry is a string", R"({"moregame":["http://h/i.png"]})", "is not an object"},
        {"missing icon", R"({"moregame":[{"ituneslink":"b","appname":"c"}]})", "has no \"icon\""},
        {"missing name", R"({"moregame":[{"icon":"a","ituneslink":"b"}]})", "has no \"appname\""},
        {"icon is a number", R"({"moregame":[{"icon":7,"ituneslink":"b","appname":"c"}]})", "is not a string"},
        {"link is null", R"({"moregame":[{"icon":"a","ituneslink":null,"appname":"c"}]})", "is not a string"},
        {"name is an array", R"({"moregame":[{"icon":"a","ituneslink":"b","appname":["c"]}]})", "is not a string"},
        {"bad second entry", R"({"moregame":[{"icon":"a","ituneslink":"b","appname":"c"},{"icon":1}]})", "entry 1"},
        {"deep nesting", "{\"moregame\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "is not an object"},
    };
    for (const auto& c : cases) {
        bw::startLogCapture();
        EXPECT_FALSE(readMoreGamesAnswer(c.json)) << c.name;
        EXPECT_TRUE(bw::logContains(c.logFragment)) << c.name;
        bw::stopLogCapture();
    }
}

// Slot 1 has three offers, slot 2 one without a landscape image, slot 3 none, slot 4 one whose
// portrait image is a number, and slot 5 a string in place of the list.
std::string bannerList() {
    return R"({"banner1":[{"bannerlandscape":"http://h/l1a.png","bannerportrait":"http://h/p1a.png","ituneslink":"https://s/1a"},
                         {"bannerlandscape":"http://h/l1b.png","bannerportrait":"http://h/p1b.png","ituneslink":"https://s/1b"},
                         {"bannerlandscape":"http://h/l1c.png","bannerportrait":"http://h/p1c.png","ituneslink":"https://s/1c"}],
              "banner2":[{"bannerportrait":"http://h/p2.png","ituneslink":"https://s/2"}],
              "banner3":[],
              "banner4":[{"bannerlandscape":"http://h/l4.png","bannerportrait":5,"ituneslink":"https://s/4"}],
              "banner5":"none"})";
}

TEST(BannerAnswer, NamesTheSlotMember) {
    EXPECT_EQ(bannerMemberName(1), "banner1");
    EXPECT_EQ(bannerMemberName(5), "banner5");
    EXPECT_EQ(bannerMemberName(0), "");
    EXPECT_EQ(bannerMemberName(6), "");
}

// The second argument is the slot, the third the orientation: 2 reads bannerportrait and 1 reads
// bannerlandscape.
TEST(BannerAnswer, TheLastOfferOfTheSlotCounts) {
    auto portrait = readBannerAnswer(bannerList(), 1, 2);
    EXPECT_TRUE(portrait.usable && portrait.hasOffer);
    EXPECT_EQ(portrait.imageUrl, "http://h/p1c.png");
    EXPECT_EQ(portrait.gameLink, "https://s/1c");
    auto landscape = readBannerAnswer(bannerList(), 1, 1);
    EXPECT_EQ(landscape.imageUrl, "http://h/l1c.png");
}

TEST(BannerAnswer, ReadsOnlyTheImageOfTheOrientation) {
    auto portrait = readBannerAnswer(bannerList(), 2, 2);
    EXPECT_TRUE(portrait.hasOffer);
    EXPECT_EQ(portrait.imageUrl, "http://h/p2.png");
    EXPECT_FALSE(readBannerAnswer(bannerList(), 2, 1).usable);  // no landscape image
    EXPECT_TRUE(readBannerAnswer(bannerList(), 4, 1).hasOffer);
    EXPECT_FALSE(readBannerAnswer(bannerList(), 4, 2).usable);  // portrait image is a number
}

// usable tells that the slot could be read, hasOffer that it holds something to show. An empty
// list is a proper answer, so only the second is false.
TEST(BannerAnswer, AnEmptySlotIsUsableWithoutAnOffer) {
    auto empty = readBannerAnswer(bannerList(), 3, 2);
    EXPECT_TRUE(empty.usable);
    EXPECT_FALSE(empty.hasOffer);
}

TEST(BannerAnswer, RefusesOffersWhoseImageOrLinkIsNoWebAddress) {
    struct Case {
        const char* name;
        std::string image, link;
    };
    const Case cases[] = {
        {"link not UTF-8", "http://h/p.png", "https://s/\xc3("},
        {"image not UTF-8", "http://h/\xe9.png", "https://s/1"},
        {"link empty", "http://h/p.png", ""},
        {"link a script", "http://h/p.png", "javascript:alert(1)"},
        {"image a file", "file:///etc/passwd", "https://s/1"},
        {"link with a backslash", "http://h/p.png", "https://good.example\\\\@evil.example/"},
        {"link too long", "http://h/p.png", "https://s/" + std::string(100000, 'a')},
    };
    auto offer = [](const std::string& image, const std::string& link) {
        return "{\"bannerportrait\":\"" + image + "\",\"ituneslink\":\"" + link + "\"}";
    };
    // A refused address drops its offer but leaves the slot usable, unlike the numeric image of
    // slot 4, which makes the slot unusable. The offer that counts is therefore the last one with
    // acceptable addresses.
    for (const auto& c : cases) {
        // After a good offer: the good one counts.
        auto after = readBannerAnswer("{\"banner1\":[" + offer("http://h/good.png", "https://s/good") + "," +
                                          offer(c.image, c.link) + "]}", 1, 2);
        EXPECT_TRUE(after.hasOffer) << c.name;
        EXPECT_EQ(after.imageUrl, "http://h/good.png") << c.name;
        EXPECT_EQ(after.gameLink, "https://s/good") << c.name;
        // Alone: the slot has nothing to show.
        auto alone = readBannerAnswer("{\"banner1\":[" + offer(c.image, c.link) + "]}", 1, 2);
        EXPECT_TRUE(alone.usable) << c.name;
        EXPECT_FALSE(alone.hasOffer) << c.name;
        EXPECT_EQ(alone.gameLink, "") << c.name;
    }
}

TEST(BannerAnswer, RefusesAMissingOrMistypedSlot) {
    EXPECT_FALSE(readBannerAnswer(bannerList(), 5, 2).usable);  // a string
    EXPECT_FALSE(readBannerAnswer(R"({"banner2":[]})", 1, 2).usable);
    EXPECT_FALSE(readBannerAnswer(bannerList(), 0, 2).usable);  // no member named ""
    EXPECT_FALSE(readBannerAnswer("{}", 1, 2).usable);
    EXPECT_FALSE(readBannerAnswer("[]", 1, 2).usable);
}

}  // namespace
