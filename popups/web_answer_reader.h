#pragma once
// Reader of the web service's JSON answers. Every answer is a top-level
// object holding one array of objects whose members are strings; the reader
// checks that shape member by member and refuses anything else (an error
// page, another type, a missing member) with a log line, so a hostile answer
// can only switch a feature off.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The values of one array element, in the order the members were asked for.
using WebRecord = std::vector<std::string>;

// The arrays of the game lists hold at most this many entries.
constexpr std::size_t kMaxWebEntries = 100;

// Reads `arrayMember` of the top-level object. Elements past `maxEntries`
// are dropped (with a log line). nullopt when the answer has another shape;
// `answerName` names the answer in the log.
std::optional<std::vector<WebRecord>> readWebRecords(const std::string& json, const std::string& arrayMember,
                                                     const std::vector<std::string>& members,
                                                     const char* answerName,
                                                     std::size_t maxEntries = kMaxWebEntries);
