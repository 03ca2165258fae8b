#pragma once
// A whole run of the game on the desktop: the engine set up from the
// options, the game launched as a phone launches it, then the window's frame
// loop or the headless run, and an orderly shut-down.
#include <string>

#include "host/options.h"

// Folders, visible size and web host.
void configureEngine(const HostOptions& options);
// The process's exit code.
int runHost(const HostOptions& options);
