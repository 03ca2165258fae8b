// The desktop host: runs the game in a window, or headless in simulated time.
#include <cstdio>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/session.h"

// The embedded JVM keeps allocations to the process's end; leaks of the game,
// the engine and the host are still reported in sanitizer builds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\n";
}

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "brimwhisk";
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedOptions parsed = parseHostOptions(args, defaultOptionLocations());
    switch (parsed.outcome) {
        case ParsedOptions::Outcome::kHelp:
            std::fputs(hostUsage(program).c_str(), stdout);
            return 0;
        case ParsedOptions::Outcome::kError:
            std::fprintf(stderr, "brimwhisk: %s\n", parsed.message.c_str());
            return 2;
        case ParsedOptions::Outcome::kRun:
            break;
    }
    return runHost(parsed.options);
}
