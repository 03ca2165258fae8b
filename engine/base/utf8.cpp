/*
 * Decodes UTF-8 strictly, one sequence at a time, and builds both validation and repair on that
 * decoder. The loops advance only through the index it moves, and they end because each call
 * consumes at least one byte.
 */
#include "engine/base/utf8.h"

namespace bw {

// `i` must be below text.size(): the lead byte is read without a bounds check.
bool decodeUtf8At(std::string_view text, std::size_t& i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    codePoint = 0xFFFD;
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    }
    // Sequence length, and the range of the second byte that rules out
    // overlong forms, surrogates and code points above U+10FFFF.
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    // Strips the length bits from the lead byte. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (i >= text.size()) return false;
        const unsigned char next = byte(i);
        // The offending byte is not consumed, so the next call reads it as a lead: E2 82 41 gives
        // one failure and then the letter A.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        value = (value << 6) | (next & 0x3F);
        ++i;
    }
    codePoint = value;
    return true;
}

bool isValidUtf8(std::string_view text) {
    char32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();)
        if (!decodeUtf8At(text, i, codePoint)) return false;
    return true;
}

std::string replaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t codePoint = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (decodeUtf8At(text, i, codePoint)) {
            out.append(text.substr(start, i - start));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

}  // namespace bw
