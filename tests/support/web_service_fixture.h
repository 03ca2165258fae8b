#pragma once
// The publisher's web service for tests: the loopback server answering the
// banner, game-list and single-game endpoints in the service's shapes, and
// the images those answers name (small PNG and JPEG files made here). While
// it lives the game's web-service host points at it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/loopback_server.h"

namespace bwtest {

class FakeWebService {
public:
    static constexpr const char* kBannerPath = "/webservice/api/banner/55";
    static constexpr const char* kGameListPath = "/webservice/api/moregames/55";
    static constexpr const char* kSingleGamePath = "/webservice/api/singlegame/55";

    struct Offer {
        std::string landscapeUrl;
        std::string portraitUrl;
        std::string storeLink;
    };
    struct Game {
        std::string iconUrl;
        std::string storeLink;
        std::string name;
    };

    FakeWebService();
    ~FakeWebService();

    LoopbackServer& server() { return server_; }
    std::string url(const std::string& path) const { return server_.baseUrl() + path; }

    // Encoded images of one colour.
    static std::vector<std::uint8_t> png(int w, int h, std::uint8_t r = 200, std::uint8_t g = 40, std::uint8_t b = 40);
    static std::vector<std::uint8_t> jpeg(int w, int h, std::uint8_t r = 40, std::uint8_t g = 40, std::uint8_t b = 200);
    // Serves the bytes at "/img/<name>"; the image's URL.
    std::string serveImage(const std::string& name, const std::vector<std::uint8_t>& bytes,
                           const std::string& contentType = "image/png");
    std::string imageUrl(const std::string& name) const { return url("/img/" + name); }

    // Answers in the service's shapes.
    static std::string bannerListJson(const std::map<int, std::vector<Offer>>& slots);
    static std::string gameListJson(const std::vector<Game>& games);
    static std::string singleGameJson(const std::string& iconUrl, const std::string& storeLink);

    void serveBannerList(const std::string& json, int status = 200) { server_.serve(kBannerPath, status, json); }
    void serveGameList(const std::string& json, int status = 200) { server_.serve(kGameListPath, status, json); }
    void serveSingleGame(const std::string& json, int status = 200) { server_.serve(kSingleGamePath, status, json); }

    // A poster of the given size for the slot, as PNG ("poster<slot>.png"),
    // and a banner list offering it with that store link.
    Offer servePoster(int slot, const std::string& storeLink, int w = 690, int h = 910);
    // `count` games with icons icon<i>.png (even i) and icon<i>.jpg (odd i),
    // all served, and the list answer naming them.
    std::vector<Game> serveGames(int count);

    // Points the game at a port where nothing listens (offline service).
    static void pointGameAtRefusedPort();

    // One case of a failing or odd answer at `path`: status kRefused points
    // the game at a port where nothing listens, kNoRoute leaves the path
    // without an answer (404), any other status serves `body` with it. The
    // game is pointed back at this service first.
    static constexpr int kRefused = -1;
    static constexpr int kNoRoute = 0;
    void serveCase(const std::string& path, int status, const std::string& body);

    // An answer held back until server().releaseHeld() (a slow service).
    void serveHeld(const std::string& path, const std::string& body,
                   const std::string& contentType = "application/octet-stream");
    void serveHeld(const std::string& path, const std::vector<std::uint8_t>& image) {
        serveHeld(path, std::string(image.begin(), image.end()));
    }

private:
    LoopbackServer server_;
};

}  // namespace bwtest
