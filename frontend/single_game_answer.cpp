#include "frontend/single_game_answer.h"

#include "popups/web_answer_reader.h"

std::optional<std::vector<SingleGameEntry>> readSingleGameAnswer(const std::string& json) {
    auto records = readWebRecords(json, "singlegame", {"icon", "ituneslink"}, "single game");
    if (!records) return std::nullopt;
    std::vector<SingleGameEntry> games;
    games.reserve(records->size());
    for (auto& r : *records) games.push_back({std::move(r[0]), std::move(r[1])});
    return games;
}
