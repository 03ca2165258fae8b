/*
 * Parses JSON and measures its nesting with loops instead of recursion, so the depth of the input
 * does not use up the call stack. A text that fails either check leaves a null document and a
 * reason.
 */
#include "engine/base/json_text.h"

#include <utility>
#include <vector>

#include <rapidjson/error/en.h>

#include "engine/base/log.h"

namespace bw {

int jsonNestingDepth(const rapidjson::Value& root, int limit) {
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (value->IsArray() || value->IsObject()) {
            ++depth;
            if (depth > deepest) deepest = depth;
            // One level past the limit is enough to refuse the text, so the walk ends early: with
            // limit 2, [[[[]]]] returns 3, not 4.
            if (deepest > limit) return deepest;
            if (value->IsArray()) {
                for (const auto& element : value->GetArray()) pending.emplace_back(&element, depth);
            } else {
                for (const auto& member : value->GetObject()) pending.emplace_back(&member.value, depth);
            }
        }
    }
    return deepest;
}

std::string parseJsonText(const std::string& text, int maxDepth, rapidjson::Document& doc, bool validateUtf8) {
    if (validateUtf8) {
        doc.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    } else {
        doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    }
    std::string why;
    if (doc.HasParseError()) {
        why = format("not valid JSON at offset %zu: %s", doc.GetErrorOffset(),
                     rapidjson::GetParseError_En(doc.GetParseError()));
    } else if (jsonNestingDepth(doc, maxDepth) > maxDepth) {
        why = format("nested deeper than %d levels", maxDepth);
    }
    // Also discards a document that parsed well but nests too deeply, so a caller cannot go on to
    // recurse through it.
    if (!why.empty()) doc.SetNull();
    return why;
}

}  // namespace bw
