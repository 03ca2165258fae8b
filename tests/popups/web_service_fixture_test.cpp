// The fake web service answers in the shapes the game's readers expect.
#include <gtest/gtest.h>

#include <httplib.h>

#include "engine/image/image.h"
#include "popups/banner_answer.h"
#include "popups/more_games_answer.h"
#include "popups/web_answer_reader.h"
#include "popups/web_service_host.h"
#include "support/web_service_fixture.h"

namespace {

TEST(FakeWebService, ServesTheEndpointsAndTheImagesTheyName) {
    // Constructing the fake also points webServiceHost at it, as the next line checks, so
    // addresses built from that host lead to this server.
    bwtest::FakeWebService web;
    EXPECT_EQ(webServiceHost(), web.server().baseUrl());
    auto offer = web.servePoster(2, "https://store.example.com/p2");
    web.serveBannerList(bwtest::FakeWebService::bannerListJson({{2, {offer}}}));
    auto games = web.serveGames(3);
    web.serveSingleGame(bwtest::FakeWebService::singleGameJson(games[0].iconUrl, games[0].storeLink));

    httplib::Client client("127.0.0.1", web.server().port());
    auto banner = client.Get(bwtest::FakeWebService::kBannerPath);
    ASSERT_TRUE(banner);
    auto poster = readBannerAnswer(banner->body, 2, 2);
    ASSERT_TRUE(poster.hasOffer);
    EXPECT_EQ(poster.gameLink, "https://store.example.com/p2");

    auto list = client.Get(bwtest::FakeWebService::kGameListPath);
    ASSERT_TRUE(list);
    auto read = readMoreGamesAnswer(list->body);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[1].name, "Game 1");

    auto single = client.Get(bwtest::FakeWebService::kSingleGamePath);
    ASSERT_TRUE(single);
    // This endpoint is read with the general record reader, which is told the name of the list and
    // the two members wanted from it.
    EXPECT_TRUE(readWebRecords(single->body, "singlegame", {"icon", "ituneslink"}, "single game"));

    for (const std::string& url : {poster.imageUrl, (*read)[0].iconUrl, (*read)[1].iconUrl}) {
        // The addresses in the answers are absolute, while the client already holds host and port
        // and wants a path. Cutting off as many characters as the base URL has leaves that path
        // only because the images are served under the same base.
        auto image = client.Get(url.substr(web.server().baseUrl().size()));
        ASSERT_TRUE(image) << url;
        bw::Image decoded;
        // Decoding the body shows that an image was served; a reply alone could just as well carry
        // an error page.
        EXPECT_TRUE(decoded.initWithImageData(reinterpret_cast<const std::uint8_t*>(image->body.data()),
                                              image->body.size()))
            << url;
    }
}

}  // namespace
