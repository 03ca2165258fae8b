#include "popups/web_text.h"

#include "engine/base/utf8.h"

bool isUtf8(const std::string& text) { return bw::isValidUtf8(text); }

std::string cleanUtf8(const std::string& text) { return bw::replaceInvalidUtf8(text); }

std::string cutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Back to the start of the character that would be split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
