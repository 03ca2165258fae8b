#pragma once
// Where the publisher's web service lives: scheme and host, no trailing
// slash. The build setting BW_WEB_HOST by default; tests and the desktop host
// point it elsewhere (a loopback server, a staging host).
#include <string>

const std::string& webServiceHost();
void setWebServiceHost(const std::string& schemeAndHost);
// Back to the build setting.
void resetWebServiceHost();
// The host followed by an endpoint path ("/webservice/api/banner/55").
std::string webServiceUrl(const std::string& path);
