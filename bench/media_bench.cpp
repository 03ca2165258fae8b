// Decoding a 1024 x 1024 PNG (a photo-like image: smooth gradients with
// noise, so the compressor cannot shortcut it) and parsing a game list of
// 100 entries as the web service sends it.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace {

std::vector<std::uint8_t> photoLikePng(int side) {
    std::vector<std::uint8_t> rgba(std::size_t(side) * std::size_t(side) * 4);
    // The xorshift steps below need a state other than zero, since zero would stay zero for ever.
    // A fixed start gives the same image in each run, so timings can be compared.
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4];
            // Each colour takes three different bits of the noise, so the channels do not move
            // together. At side 1024 the last column gives 1023 * 255 / 1024 = 254; noise of 7
            // makes 261, which the mask wraps to 5.
            p[0] = std::uint8_t((x * 255 / side + (noise & 7)) & 0xFF);
            p[1] = std::uint8_t((y * 255 / side + ((noise >> 3) & 7)) & 0xFF);
            p[2] = std::uint8_t(((x + y) * 127 / side + ((noise >> 6) & 7)) & 0xFF);
            p[3] = 255;
        }
    }
    return bw::Image::encodePNG(side, side, rgba.data());
}

void BM_DecodePng1024(benchmark::State& state) {
    // Encoding happens once, outside the timed loop. The Image is made inside it, so setting up
    // and freeing the pixels counts as part of a decode.
    const std::vector<std::uint8_t> png = photoLikePng(1024);
    for (auto _ : state) {
        bw::Image image;
        const bool ok = image.initWithImageData(png.data(), png.size());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.getData().data());
        if (!ok) state.SkipWithError("decode failed");
    }
    state.counters["png_bytes"] = double(png.size());
    // Throughput is counted in decoded RGBA bytes, 4194304 per iteration, not in the PNG bytes
    // read.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

std::string gameList(int entries) {
    std::string json = "{\"status\":1,\"data\":[";
    for (int i = 0; i < entries; ++i) {
        if (i) json += ',';
        json += "{\"name\":\"Kitchen Game " + std::to_string(i) + " \\u00e9\\u00e8\",";
        json += "\"icon\":\"https://webservice.example.com/uploads/icons/game_" + std::to_string(i) + ".png\",";
        json += "\"link\":\"https://play.google.com/store/apps/details?id=com.example.game" + std::to_string(i) + "\"}";
    }
    json += "]}";
    return json;
}

void BM_ParseGameList100(benchmark::State& state) {
    const std::string json = gameList(100);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(json.c_str(), json.size());
        std::size_t names = 0;
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("data") && doc["data"].IsArray()) {
            for (const auto& entry : doc["data"].GetArray()) {
                // HasMember has to come before the lookup by name, because rapidjson's operator[]
                // asserts on a missing member. An entry counts when all three fields are strings,
                // and the total must reach 100.
                if (entry.IsObject() && entry.HasMember("name") && entry["name"].IsString() && entry.HasMember("icon") &&
                    entry["icon"].IsString() && entry.HasMember("link") && entry["link"].IsString()) {
                    ++names;
                }
            }
        }
        if (names != 100) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(names);
    }
    state.counters["json_bytes"] = double(json.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(json.size()));
}
BENCHMARK(BM_ParseGameList100)->Unit(benchmark::kMicrosecond);

}  // namespace
