/*
 * Turns the command line into checked host options. The parser starts from the default folders,
 * then walks the arguments once, checking the form of each value as it is read. Only after the
 * walk does it look at the file system, so a repeated option counts with its last value and help
 * works without usable folders. The small helpers report a problem as false or as the end of a
 * sentence, which the parser builds into one message; the first problem ends the parsing. Success
 * has a side effect: the data folder exists afterwards.
 */
#include "host/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be reached
// gives false, just like a missing one.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// What keeps `path` from being the folder (or the regular file) asked for,
// as the end of a sentence about it; empty when nothing does.
std::string whatIsWrong(const std::string& path, bool wantFolder) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return "does not exist";
        // For example /tmp/notes.txt/sub, where notes.txt is a file.
        if (errno == ENOTDIR) return "does not exist (part of its path is a file)";
        return std::string("cannot be reached: ") + std::strerror(errno);
    }
    if (wantFolder) {
        if (S_ISDIR(st.st_mode)) return std::string();
        return S_ISREG(st.st_mode) ? "is a file, not a folder" : "is not a folder";
    }
    // Only a regular file is tested for reading; a folder can pass access as well, so the type has
    // to be settled first.
    if (S_ISREG(st.st_mode))
        return ::access(path.c_str(), R_OK) == 0 ? std::string() : std::string("cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    return "is not a regular file";
}

std::string currentDirectory() {
    char buffer[PATH_MAX];
    // A current folder that was deleted or whose path is too long ends up here.
    if (!::getcwd(buffer, sizeof buffer)) return "/";
    return buffer;
}

// Run in /home/me, "./shots/a.png" becomes /home/me/shots/a.png. An empty path stays empty, and
// ".." parts are left for the system to resolve.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::string cwd = currentDirectory();
    // In the root folder the path is already "/", and a second slash would be added without this
    // test.
    if (cwd.back() != '/') cwd += '/';
    std::string rest = path;
    while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return cwd + rest;
}

// "/data//" becomes "/data", while "///" stops at "/" so that the root does not turn into an empty
// path.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string parentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // A slash at index 0 means the parent is the root: "/a.png" gives "/", where substr would give
    // an empty string.
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p; empty on success, else the reason.
std::string makeDirectories(const std::string& dir) {
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips the leading slash. For "/a/b" the first round finds index 2
        // and makes "/a"; the second finds no slash, so substr takes the whole "/a/b" and the loop
        // ends.
        pos = dir.find('/', pos + 1);
        const std::string partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        // EEXIST is the normal case for the upper folders.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return std::strerror(errno);
    }
    // mkdir also reports EEXIST when the name belongs to a file, so the end result is checked once
    // more.
    return isDirectory(dir) ? std::string() : std::string("not a directory");
}

// "WxH" with both sides whole numbers in range.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    // Both sides need at least one character: "x1024" and "768x" fail here. A second x, as in
    // "7x8x9", fails later as a non-digit.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& digits, int& out) {
        // Six digits at most keep the number well inside int, so atoi cannot overflow.
        if (digits.empty() || digits.size() > 6) return false;
        for (char c : digits)
            if (c < '0' || c > '9') return false;
        out = std::atoi(digits.c_str());
        // The output is written before the range is tested, so the caller must not use the sizes
        // after a false result.
        return out >= HostOptions::kMinSide && out <= HostOptions::kMaxSide;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

bool parseSeconds(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow only through errno and does not reset it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "10s" fails. "inf" and "nan" are valid for strtod and are
    // turned away by isfinite.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    if (value <= 0 || value > HostOptions::kMaxSeconds) return false;
    seconds = value;
    return true;
}

// "http(s)://host[:port]" with no path; the trailing slash is dropped.
bool parseWebHost(const std::string& text, std::string& host) {
    std::string url = text;
    while (!url.empty() && url.back() == '/') url.pop_back();
    std::size_t rest;
    if (url.rfind("https://", 0) == 0) rest = 8;
    else if (url.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() <= rest) return false;
    for (std::size_t i = rest; i < url.size(); ++i) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // Brackets and colons let an IPv6 address with a port through. A slash is not in the set,
        // so a path is refused, as are a query and a user name.
        const bool allowed = std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed) return false;
    }
    host = url;
    return true;
}

// Starts from a fresh result, so the options read before the error are not passed on.
ParsedOptions failure(std::string message) {
    ParsedOptions parsed;
    parsed.outcome = ParsedOptions::Outcome::kError;
    parsed.message = std::move(message);
    return parsed;
}

}  // namespace

OptionDefaults defaultOptionLocations() {
    OptionDefaults defaults;
    defaults.assetsDir = BW_SOURCE_DIR "/assets";
    // A relative XDG_DATA_HOME is ignored and HOME is tried next; otherwise the data folder would
    // depend on where the program was started.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && data[0] == '/') {
        defaults.dataDir = withoutTrailingSlashes(data) + "/brimwhisk";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        defaults.dataDir = withoutTrailingSlashes(home) + "/.local/share/brimwhisk";
    } else {
        defaults.dataDir = "/tmp/brimwhisk";
    }
    return defaults;
}

ParsedOptions parseHostOptions(const std::vector<std::string>& args, const OptionDefaults& defaults) {
    ParsedOptions parsed;
    HostOptions& o = parsed.options;
    o.assetsDir = defaults.assetsDir;
    o.dataDir = defaults.dataDir;
    bool secondsGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, because the part after "=" is cut off below while the error for an unknown
        // option quotes the argument in full.
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first "=", so a value may contain more of them. "--size=720x1280"
            // gives the name "--size" and the value "720x1280".
            if (std::size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasValue = true;
            }
        }
        // Uses the value after "=" if there was one, even an empty one, else the next argument,
        // moving i on so the loop does not read it again as an option. The next argument is taken
        // whatever it looks like: "--data --offline" names a folder "--offline".
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };

        if (name == "--help" || name == "-h") {
            // Returns at once, so the arguments after it are not read; an error before it still
            // wins.
            parsed.outcome = ParsedOptions::Outcome::kHelp;
            return parsed;
        } else if (name == "--headless") {
            if (hasValue) return failure("--headless takes no value");
            o.headless = true;
        } else if (name == "--no-java" || name == "--offline" || name == "--verbose") {
            if (hasValue) return failure(name + " takes no value");
            bool& flag = name == "--no-java" ? o.noJava : name == "--offline" ? o.offline : o.verbose;
            flag = true;
        } else if (name == "--size") {
            if (!takeValue()) return failure("--size needs a value, e.g. --size 768x1024");
            if (!parseSize(value, o.width, o.height))
                return failure("--size \"" + value + "\" is not a size: give WIDTHxHEIGHT in pixels, each from " +
                               std::to_string(HostOptions::kMinSide) + " to " + std::to_string(HostOptions::kMaxSide) +
                               " (e.g. 720x1280)");
        } else if (name == "--assets") {
            // The second test catches "--assets=", which does have a value, but an empty one.
            if (!takeValue() || value.empty()) return failure("--assets needs a folder");
            o.assetsDir = value;
        } else if (name == "--data") {
            if (!takeValue() || value.empty()) return failure("--data needs a folder");
            o.dataDir = value;
        } else if (name == "--web-host") {
            if (!takeValue()) return failure("--web-host needs a URL, e.g. --web-host https://staging.example.com");
            if (!parseWebHost(value, o.webHost))
                return failure("--web-host \"" + value +
                               "\" is not a web host: give http:// or https:// and a host name, without a path");
        } else if (name == "--seconds") {
            if (!takeValue()) return failure("--seconds needs a number of seconds");
            if (!parseSeconds(value, o.seconds))
                return failure("--seconds \"" + value + "\" is not a positive number of seconds (at most one day)");
            secondsGiven = true;
        } else if (name == "--screenshot") {
            if (!takeValue() || value.empty()) return failure("--screenshot needs a file name ending in .png");
            o.screenshotFile = absolute(value);
        } else if (name == "--replay") {
            if (!takeValue() || value.empty()) return failure("--replay needs a file");
            o.replayFile = absolute(value);
        } else {
            return failure("unknown option \"" + args[i] + "\" (see --help)");
        }
    }

    // Made absolute first, so that the messages show the full path.
    o.assetsDir = withoutTrailingSlashes(absolute(o.assetsDir));
    if (std::string why = whatIsWrong(o.assetsDir, true); !why.empty())
        return failure("the assets folder " + o.assetsDir + " " + why);
    o.dataDir = withoutTrailingSlashes(absolute(o.dataDir));
    // Tested ahead of makeDirectories to give a plainer message than its "not a directory".
    if (exists(o.dataDir) && !isDirectory(o.dataDir))
        return failure("the data folder " + o.dataDir + " is a file, not a folder");
    // Unlike the assets folder, a missing data folder is created. The assets are checked earlier,
    // so a wrong assets path leaves no new data folder behind.
    if (std::string why = makeDirectories(o.dataDir); !why.empty())
        return failure("the data folder " + o.dataDir + " cannot be made: " + why);
    if (::access(o.dataDir.c_str(), W_OK) != 0) return failure("the data folder " + o.dataDir + " is not writable");
    if (!o.replayFile.empty()) {
        if (std::string why = whatIsWrong(o.replayFile, false); !why.empty())
            return failure("the replay file " + o.replayFile + " " + why);
    }
    if (!o.screenshotFile.empty()) {
        const std::string& shot = o.screenshotFile;
        // Five characters are the least that leaves something before ".png". The comparison is
        // case-sensitive: "a.PNG" is refused.
        if (shot.size() < 5 || shot.compare(shot.size() - 4, 4, ".png") != 0)
            return failure("the screenshot " + shot + " must be a .png file");
        // Checked before the run, since the picture is written only at its end and a mistyped
        // folder would otherwise show up that late.
        if (std::string why = whatIsWrong(parentOf(shot), true); !why.empty())
            return failure("the screenshot's folder " + parentOf(shot) + " " + why);
    }
    // Waits until all arguments are read, because --seconds may come before or after --headless. A
    // windowed run keeps the value the options struct starts with.
    if (o.headless && !secondsGiven) o.seconds = HostOptions::kDefaultHeadlessSeconds;
    return parsed;
}

// The option names, the default size and the 10 seconds are plain text here, so a change to the
// parser or to the constants has to be repeated by hand.
std::string hostUsage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "Runs Brimwhisk in a window (or headless, in simulated time).\n"
           "\n"
           "  --size WxH          visible size in pixels (default 768x1024; e.g. 720x1280, 1024x768)\n"
           "  --assets DIR        images, sounds, plists and fonts (default: the project's assets/);\n"
           "                      missing images are drawn as labelled boxes\n"
           "  --data DIR          writable folder for settings and downloads\n"
           "                      (default: $XDG_DATA_HOME/brimwhisk or ~/.local/share/brimwhisk)\n"
           "  --web-host URL      the web service's scheme and host (default: the build setting)\n"
           "  --headless          no window, no sound: simulated time at 60 frames a second\n"
           "  --seconds N         stop after N seconds (headless default: 10)\n"
           "  --screenshot FILE   write the last frame as a PNG when the run ends\n"
           "  --offline           the Java side says the device is offline (no web requests)\n"
           "  --no-java           no Java side at all (every Java call is skipped)\n"
           "  --verbose           log every call the game makes into the Java side\n"
           "  --replay FILE       timed touches and keys, one per line, times in seconds from the start,\n"
           "                      coordinates in view space (origin top left):\n"
           "                        0.50 down 384 512\n"
           "                        0.60 move 390 520\n"
           "                        0.70 up 390 520\n"
           "                        0.80 cancel 390 520   (the touch taken away, as by a lost focus)\n"
           "                        2.00 key back\n"
           "  --help              this text\n"
           "\n"
           "In the window: the left mouse button touches; Escape or Backspace is the back key.\n";
}
