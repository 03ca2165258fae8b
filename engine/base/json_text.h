#pragma once
// JSON text from outside the program (files, answers) parsed without
// recursion, so a deeply nested text cannot exhaust the stack, and refused
// when it nests deeper than its reader allows (writing, comparing and
// copying values recurse).
#include <string>

#include <rapidjson/document.h>

namespace bw {

// How deep `root` nests arrays and objects (a scalar is 0), walked without
// recursion; stops counting past `limit`.
int jsonNestingDepth(const rapidjson::Value& root, int limit);

// Parses `text` into `doc`. Empty on success, else why not ("not valid JSON
// at offset N: ...", "nested deeper than N levels"); `doc` is then null.
// `validateUtf8` also refuses text that is not UTF-8.
std::string parseJsonText(const std::string& text, int maxDepth, rapidjson::Document& doc, bool validateUtf8 = false);

}  // namespace bw
