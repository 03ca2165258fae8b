#pragma once
// UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing
// above U+10FFFF), for text that came from outside (web answers, callers of
// the settings store, Java strings) before a strict reader sees it.
#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// Decodes the sequence at `i` into `codePoint` and moves `i` past it. An
// ill-formed sequence gives false and U+FFFD, and `i` moves past its maximal
// ill-formed part (the replacement Unicode recommends).
bool decodeUtf8At(std::string_view text, std::size_t& i, char32_t& codePoint);

bool isValidUtf8(std::string_view text);

// `text` with every maximal ill-formed subsequence replaced by U+FFFD; valid
// text comes back unchanged.
std::string replaceInvalidUtf8(std::string_view text);

}  // namespace bw
