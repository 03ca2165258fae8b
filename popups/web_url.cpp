#include "popups/web_url.h"

#include <cctype>
#include <cstring>
#include <memory>

#include <curl/curl.h>

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The characters RFC 3986 allows in a URL, each "%" starting an escape of
// two hex digits. Refuses what readers treat differently ("\" is "/" to a
// browser and a user-name character to libcurl) and what breaks out of a
// quoted context.
bool hasOnlyUrlCharacters(const std::string& url) {
    static const char* const kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '\0' || !std::strchr(kAllowed, c)) return false;
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) return false;
    }
    return true;
}

bool isHostName(const std::string& host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // An IPv6 literal; libcurl has checked its form.
        return host.back() == ']';
    }
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

CurlText part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return CurlText();
    return CurlText(text);
}

}  // namespace

bool isWebUrl(const std::string& url) {
    if (url.empty() || url.size() > kMaxWebUrlLength || !hasOnlyUrlCharacters(url)) return false;
    // libcurl also takes "http:/host" and "http:///host"; other readers see
    // no host there.
    std::size_t authority = 0;
    if (startsWithNoCase(url, "https://")) {
        authority = 8;
    } else if (startsWithNoCase(url, "http://")) {
        authority = 7;
    } else {
        return false;
    }
    if (authority >= url.size() || url[authority] == '/') return false;
    // No escapes in the authority: libcurl decodes them in the host.
    const std::size_t authorityEnd = url.find_first_of("/?#", authority);
    if (url.substr(authority, authorityEnd - authority).find('%') != std::string::npos) return false;

    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    CurlText scheme = part(parsed.get(), CURLUPART_SCHEME);
    if (!scheme || (std::strcmp(scheme.get(), "http") != 0 && std::strcmp(scheme.get(), "https") != 0)) return false;
    CurlText host = part(parsed.get(), CURLUPART_HOST);
    return host && isHostName(host.get());
}
