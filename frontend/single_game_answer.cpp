/*
 * Turns the web answer's records into a list of games, moving both strings out of each record once
 * its addresses have passed the check.
 */
#include "frontend/single_game_answer.h"

#include "engine/base/log.h"
#include "popups/web_answer_reader.h"
#include "popups/web_url.h"

std::optional<std::vector<SingleGameEntry>> readSingleGameAnswer(const std::string& json) {
    auto records = readWebRecords(json, "singlegame", {"icon", "ituneslink"}, "single game");
    if (!records) return std::nullopt;
    std::vector<SingleGameEntry> games;
    games.reserve(records->size());
    for (std::size_t i = 0; i < records->size(); ++i) {
        WebRecord& r = (*records)[i];
        // Kept for the log line: when both addresses are bad, the icon is the one named.
        const bool iconOk = isWebUrl(r[0]);
        if (!iconOk || !isWebUrl(r[1])) {
            bw::log("single game: entry %zu left out: its %s is not an http or https address", i,
                    iconOk ? "store link" : "icon");
            continue;
        }
        games.push_back({std::move(r[0]), std::move(r[1])});
    }
    return games;
}
