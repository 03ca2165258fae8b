/*
 * Turns a JSON text into a list of string records, taken from one named array of objects. Checks
 * run from the outside in: the parse, the top-level object, the array, then each entry and its
 * members. The first failure logs its reason under answerName and yields nullopt, so a caller
 * never gets a partial list. An empty array is not a failure and gives an empty list.
 */
#include "popups/web_answer_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/log.h"

std::optional<std::vector<WebRecord>> readWebRecords(const std::string& json, const std::string& arrayMember,
                                                     const std::vector<std::string>& members,
                                                     const char* answerName, std::size_t maxEntries) {
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested answer cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        bw::log("%s: not JSON (%s at offset %zu)", answerName, rapidjson::GetParseError_En(doc.GetParseError()),
                doc.GetErrorOffset());
        return std::nullopt;
    }
    if (!doc.IsObject()) {
        bw::log("%s: the answer is not a JSON object", answerName);
        return std::nullopt;
    }
    // The name is wrapped with its length and not copied; arrayMember outlives the lookup.
    auto array = doc.FindMember(rapidjson::Value(arrayMember.data(), static_cast<rapidjson::SizeType>(arrayMember.size())));
    if (array == doc.MemberEnd()) {
        bw::log("%s: no member \"%s\"", answerName, arrayMember.c_str());
        return std::nullopt;
    }
    if (!array->value.IsArray()) {
        bw::log("%s: \"%s\" is not an array", answerName, arrayMember.c_str());
        return std::nullopt;
    }
    const auto& elements = array->value;
    std::size_t count = elements.Size();
    // Entries past the limit are not even checked: with 30 entries and a limit of 20, a malformed
    // entry 25 does no harm.
    if (count > maxEntries) {
        bw::log("%s: %zu entries, only the first %zu are used", answerName, count, maxEntries);
        count = maxEntries;
    }
    std::vector<WebRecord> records;
    records.reserve(count);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const auto& element = elements[i];
        if (!element.IsObject()) {
            bw::log("%s: entry %u is not an object", answerName, i);
            return std::nullopt;
        }
        WebRecord record;
        record.reserve(members.size());
        for (const std::string& name : members) {
            auto member = element.FindMember(rapidjson::Value(name.data(), static_cast<rapidjson::SizeType>(name.size())));
            if (member == element.MemberEnd()) {
                bw::log("%s: entry %u has no \"%s\"", answerName, i, name.c_str());
                return std::nullopt;
            }
            if (!member->value.IsString()) {
                bw::log("%s: \"%s\" of entry %u is not a string", answerName, name.c_str(), i);
                return std::nullopt;
            }
            // Values follow the order of members, so record[j] belongs to members[j]. Passing the
            // length keeps any zero bytes inside the string.
            record.emplace_back(member->value.GetString(), member->value.GetStringLength());
        }
        records.push_back(std::move(record));
    }
    return records;
}
