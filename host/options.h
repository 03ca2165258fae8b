#pragma once
// Command-line options of the desktop host. Parsing checks what can be
// checked before the engine starts (sizes, folders, files) and makes paths
// absolute, so a bad argument ends the program with one clear message.
#include <string>
#include <vector>

struct HostOptions {
    int width = 768;  // the visible size
    int height = 1024;
    std::string assetsDir;  // absolute, ends without '/'
    std::string dataDir;    // absolute, exists after parsing
    std::string webHost;    // empty: the build setting
    bool headless = false;
    // The app's Java side: a desktop activity in an embedded JVM, unless
    // `noJava`; with `offline` it says the device is offline; `verbose` logs
    // every call the game makes into it.
    bool noJava = false;
    bool offline = false;
    bool verbose = false;
    double seconds = 0;  // 0: until closed (window) or kDefaultHeadlessSeconds
    std::string screenshotFile;  // absolute; empty: none
    std::string replayFile;      // absolute; empty: none

    static constexpr double kDefaultHeadlessSeconds = 10;
    static constexpr double kMaxSeconds = 24 * 3600;
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 4096;
};

// Where the defaults point: the project's assets and the per-user data folder.
struct OptionDefaults {
    std::string assetsDir;
    std::string dataDir;
};
// From the build ($BW_SOURCE_DIR/assets) and the environment
// ($XDG_DATA_HOME/brimwhisk, else ~/.local/share/brimwhisk).
OptionDefaults defaultOptionLocations();

struct ParsedOptions {
    enum class Outcome { kRun, kHelp, kError };
    Outcome outcome = Outcome::kRun;
    HostOptions options;
    std::string message;  // the error, for kError
};

// `args` without the program name. Creates the data folder when it is missing.
ParsedOptions parseHostOptions(const std::vector<std::string>& args, const OptionDefaults& defaults);
std::string hostUsage(const std::string& program);
