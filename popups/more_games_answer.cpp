#include "popups/more_games_answer.h"

#include "popups/web_answer_reader.h"

std::optional<std::vector<MoreGameEntry>> readMoreGamesAnswer(const std::string& json) {
    auto records = readWebRecords(json, "moregame", {"icon", "ituneslink", "appname"}, "game list");
    if (!records) return std::nullopt;
    std::vector<MoreGameEntry> games;
    games.reserve(records->size());
    for (auto& r : *records) games.push_back({std::move(r[0]), std::move(r[1]), std::move(r[2])});
    return games;
}
