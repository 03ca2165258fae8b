#pragma once
// The game list: "moregame", an array of games with an icon URL, a store
// link and a title, at most kMaxWebEntries of them.
#include <optional>
#include <string>
#include <vector>

struct MoreGameEntry {
    std::string iconUrl;
    std::string storeLink;
    std::string name;
};

// nullopt when the answer has another shape.
std::optional<std::vector<MoreGameEntry>> readMoreGamesAnswer(const std::string& json);
