/*
 * Keeps one host setting for the whole program, built at first use so that it is ready even during
 * static initialisation.
 */
#include "popups/web_service_host.h"

#ifndef BW_WEB_HOST
#define BW_WEB_HOST "https://webservice.example.com"
#endif

namespace {

std::string& hostSetting() {
    static std::string host = BW_WEB_HOST;
    return host;
}

}  // namespace

const std::string& webServiceHost() { return hostSetting(); }

void setWebServiceHost(const std::string& schemeAndHost) {
    std::string host = schemeAndHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    hostSetting() = host;
}

void resetWebServiceHost() { hostSetting() = BW_WEB_HOST; }

// The parts are simply joined, so the path must begin with a slash.
std::string webServiceUrl(const std::string& path) { return hostSetting() + path; }
