#pragma once
// The advertised game: "singlegame", an array of games with an icon URL and
// a store link. Its elements are read in order and the last one counts; like
// the other lists, at most kMaxWebEntries of them are read, and a game whose
// icon or store link is not an http or https address is left out.
#include <optional>
#include <string>
#include <vector>

struct SingleGameEntry {
    std::string iconUrl;
    std::string storeLink;
};

// nullopt when the answer has another shape; an empty vector when no game in
// it can be used.
std::optional<std::vector<SingleGameEntry>> readSingleGameAnswer(const std::string& json);
