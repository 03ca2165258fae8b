#include "popups/more_games_answer.h"

#include "engine/base/log.h"
#include "popups/web_answer_reader.h"
#include "popups/web_text.h"
#include "popups/web_url.h"

namespace {

// Cut before it is cleaned, so a huge name costs nothing; cleaning can make
// it longer, so it is cut again.
std::string cleanName(const std::string& name) {
    return cutUtf8(cleanUtf8(cutUtf8(name, kMaxGameNameBytes)), kMaxGameNameBytes);
}

}  // namespace

std::optional<std::vector<MoreGameEntry>> readMoreGamesAnswer(const std::string& json) {
    auto records = readWebRecords(json, "moregame", {"icon", "ituneslink", "appname"}, "game list");
    if (!records) return std::nullopt;
    std::vector<MoreGameEntry> games;
    games.reserve(records->size());
    for (std::size_t i = 0; i < records->size(); ++i) {
        WebRecord& r = (*records)[i];
        const bool iconOk = isWebUrl(r[0]);
        if (!iconOk || !isWebUrl(r[1])) {
            bw::log("game list: entry %zu left out: its %s is not an http or https address", i,
                    iconOk ? "store link" : "icon");
            continue;
        }
        games.push_back({std::move(r[0]), std::move(r[1]), cleanName(r[2])});
    }
    return games;
}
