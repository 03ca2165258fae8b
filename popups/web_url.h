#pragma once
// URLs taken from web answers are outside input: they are used only when
// they are plain http or https addresses, to fetch an image or to open a
// store page, and never become file names.
#include <string>

bool isWebUrl(const std::string& url);
