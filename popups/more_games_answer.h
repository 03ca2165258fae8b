#pragma once
// The game list: "moregame", an array of games with an icon URL, a store
// link and a title, at most kMaxWebEntries of them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A name is shown on one box: longer ones are cut (at a character).
constexpr std::size_t kMaxGameNameBytes = 256;

struct MoreGameEntry {
    std::string iconUrl;
    std::string storeLink;
    std::string name;
};

// nullopt when the answer has another shape. A game whose icon or store
// link is not a web address (isWebUrl) is left out with a log line, and the
// games after it move up; names are made well-formed UTF-8 (cleanUtf8) and
// cut to kMaxGameNameBytes.
std::optional<std::vector<MoreGameEntry>> readMoreGamesAnswer(const std::string& json);
