#pragma once
// Text taken from web answers (game names, titles) before it is shown or
// kept: the settings store and the labels take UTF-8 only.
#include <cstddef>
#include <string>

// True when `text` is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text);

// `text` with every malformed sequence replaced by U+FFFD (one for each
// maximal ill-formed part, as Unicode recommends); well-formed text comes
// back as it is.
std::string cleanUtf8(const std::string& text);

// The longest prefix of well-formed UTF-8 `text` of at most `maxBytes`
// bytes that does not split a character.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);
