/*
 * Stands in for the game's web service: it builds JSON answers and one-colour images, registers
 * them on a loopback server and points the game's host setting at that server. An image typically
 * goes from png or jpeg through serveImage, whose URL is put into the JSON that a list endpoint
 * then answers. The host setting lives outside the object, so the constructor sets it, the
 * destructor resets it, and pointGameAtRefusedPort changes it for whatever runs next.
 */
#include "support/web_service_fixture.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>
#include <vector>

#include "engine/image/image.h"
#include "popups/web_service_host.h"

namespace bwtest {

namespace {

std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Four bytes per pixel, so 2 by 3 pixels take 24 bytes; the cast makes the multiplication run
    // in size_t.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}

// One entry of an answer: string members in order.
using Record = std::vector<std::pair<const char*, std::string>>;

// "key": [{"member": "value", ...}, ...]
void writeRecords(rapidjson::Writer<rapidjson::StringBuffer>& w, const std::string& key,
                  const std::vector<Record>& records) {
    // Lengths are passed along, so a value is written whole even if it contains a zero byte. With
    // no records the key still gets an empty array.
    w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    w.StartArray();
    for (const Record& record : records) {
        w.StartObject();
        for (const auto& [member, value] : record) {
            w.Key(member);
            w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        }
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

// server_ is a member and so already constructed when its base URL is read here.
FakeWebService::FakeWebService() { setWebServiceHost(server_.baseUrl()); }

FakeWebService::~FakeWebService() { resetWebServiceHost(); }

std::vector<std::uint8_t> FakeWebService::png(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto rgba = solid(w, h, r, g, b);
    return bw::Image::encodePNG(w, h, rgba.data());
}

std::vector<std::uint8_t> FakeWebService::jpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto rgba = solid(w, h, r, g, b);
    return bw::Image::encodeJPEG(w, h, rgba.data());
}

std::string FakeWebService::serveImage(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                       const std::string& contentType) {
    // Building the string from a range keeps the zero bytes that image data contains.
    server_.serve("/img/" + name, 200, std::string(bytes.begin(), bytes.end()), contentType);
    return imageUrl(name);
}

std::string FakeWebService::bannerListJson(const std::map<int, std::vector<Offer>>& slots) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("status");
    w.Int(1);
    // Slots come out in ascending order. A map holding only slot 2 gives "status" and "banner2"; a
    // slot with no offers gives an empty array, while an absent slot gets no key.
    for (const auto& [slot, offers] : slots) {
        std::vector<Record> records;
        for (const Offer& offer : offers)
            records.push_back({{"bannerlandscape", offer.landscapeUrl},
                               {"bannerportrait", offer.portraitUrl},
                               {"ituneslink", offer.storeLink}});
        writeRecords(w, "banner" + std::to_string(slot), records);
    }
    w.EndObject();
    return buffer.GetString();
}

std::string FakeWebService::gameListJson(const std::vector<Game>& games) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    std::vector<Record> records;
    for (const Game& game : games)
        records.push_back({{"icon", game.iconUrl}, {"ituneslink", game.storeLink}, {"appname", game.name}});
    writeRecords(w, "moregame", records);
    w.EndObject();
    return buffer.GetString();
}

std::string FakeWebService::singleGameJson(const std::string& iconUrl, const std::string& storeLink) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    // Even a single game is wrapped in an array, here of one object.
    writeRecords(w, "singlegame", {{{"icon", iconUrl}, {"ituneslink", storeLink}}});
    w.EndObject();
    return buffer.GetString();
}

FakeWebService::Offer FakeWebService::servePoster(int slot, const std::string& storeLink, int w, int h) {
    std::string name = "poster" + std::to_string(slot) + ".png";
    // The slot sets the red channel, so slots 1 and 2 get 40 and 80. The cast wraps from slot 7
    // on, where 280 becomes 24.
    std::string image = serveImage(name, png(w, h, static_cast<std::uint8_t>(40 * slot), 90, 160));
    // One image serves as both the landscape and the portrait banner.
    return Offer{image, image, storeLink};
}

std::vector<FakeWebService::Game> FakeWebService::serveGames(int count) {
    std::vector<Game> games;
    for (int i = 0; i < count; ++i) {
        // Alternating formats puts both encoders to use: a count of 3 serves icon0.png, icon1.jpg
        // and icon2.png. The index also goes into one colour channel, red for PNG and green for
        // JPEG.
        const bool even = i % 2 == 0;
        std::string name = "icon" + std::to_string(i) + (even ? ".png" : ".jpg");
        std::string image = even ? serveImage(name, png(24, 24, static_cast<std::uint8_t>(i), 100, 50))
                                 : serveImage(name, jpeg(24, 24, 50, static_cast<std::uint8_t>(i), 100), "image/jpeg");
        games.push_back(Game{image, "https://store.example.com/game" + std::to_string(i), "Game " + std::to_string(i)});
    }
    // The list is registered after the icons, so each URL in it already has an answer.
    serveGameList(gameListJson(games));
    return games;
}

void FakeWebService::serveCase(const std::string& path, int status, const std::string& body) {
    // Undoes an earlier kRefused case, which would otherwise keep the game away from this server.
    setWebServiceHost(server_.baseUrl());
    if (status == kRefused) {
        pointGameAtRefusedPort();
    } else if (status == kNoRoute) {
        // Drops an answer that an earlier case may have left at this path.
        server_.remove(path);
    } else {
        server_.serve(path, status, body);
    }
}

void FakeWebService::serveHeld(const std::string& path, const std::string& body, const std::string& contentType) {
    LoopbackResponse held;
    held.body = body;
    held.contentType = contentType;
    held.hold = true;
    server_.serve(path, held);
}

void FakeWebService::pointGameAtRefusedPort() {
    // Only the host setting changes; a running server keeps its answers. The setting lasts until
    // serveCase, a new fixture or a fixture's destructor changes it.
    setWebServiceHost("http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()));
}

}  // namespace bwtest
