#include "popups/web_url.h"

#include <cctype>
#include <cstddef>

namespace {

constexpr std::size_t kMaxUrlLength = 4096;

bool startsWithNoCase(const std::string& text, const char* prefix, std::size_t* length) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    *length = i;
    return true;
}

}  // namespace

bool isWebUrl(const std::string& url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t schemeLength = 0;
    if (!startsWithNoCase(url, "https://", &schemeLength) && !startsWithNoCase(url, "http://", &schemeLength)) {
        return false;
    }
    // Printable ASCII only: no spaces, no control bytes, no raw UTF-8 (a
    // server that means it percent-encodes).
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    // A host must follow the scheme.
    std::size_t hostEnd = url.find_first_of("/?#", schemeLength);
    std::string authority = url.substr(schemeLength, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeLength);
    std::size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return false;
    return true;
}
