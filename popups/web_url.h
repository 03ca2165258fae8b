#pragma once
// URLs taken from web answers are outside input: they are used only when
// they are plain http or https addresses, to fetch an image or to open a
// store page, and never become file names. One rule serves every reader and
// every use, so what is stored is what may be opened.
#include <cstddef>
#include <string>

// Longer URLs are refused: a store link or an image address is short, and
// links are kept in the settings file.
constexpr std::size_t kMaxWebUrlLength = 2048;

// True for a well-formed absolute http or https URL with a host, as libcurl's
// URL parser reads it and written so that other readers (browsers, the Java
// side) cannot read another host in it: printable ASCII of RFC 3986 only (no
// space, backslash, quote or raw UTF-8; a server that means them
// percent-encodes), "scheme://" followed by the authority, a host of letters,
// digits, dots and hyphens or an IPv6 literal, at most kMaxWebUrlLength bytes.
bool isWebUrl(const std::string& url);
