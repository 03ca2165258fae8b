/*
 * Feeds argument lists to parseHostOptions and checks either the options that come back or the
 * message of a refusal. The parser looks at real files and folders, so the fixture builds a small
 * tree with an assets folder, a replay file and a plain file before a test and removes it
 * afterwards. Tests write "@" for that tree's root, and parse() puts in the real path before it
 * calls the parser. Two tables hold most of the checks, one of accepted arguments with their
 * results and one of refused arguments with part of the message.
 */
#include "host/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A --size value of the two sides.
std::string side(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Owns the folder tree on disk and the defaults handed to the parser, whose paths point into that
// tree.
class HostOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the path, so whatever is left there is cleared
        // first.
        root = fs::temp_directory_path() / ("brimwhisk-options-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        // The stream is a temporary, so the file is written and closed by the end of the statement
        // and is complete when the parser looks at it.
        std::ofstream(root / "replay.txt") << "0.5 key back\n";
        std::ofstream(root / "a_file") << "x";
        defaults.assetsDir = (root / "assets").string();
        // Named but not created: DefaultsMakeTheDataFolder relies on its absence to show that
        // parsing makes it.
        defaults.dataDir = (root / "data").string();
    }
    void TearDown() override { fs::remove_all(root); }

    // Takes the list by value, so the tables keep their "@" for failure messages. One "@" per
    // argument is replaced, the first: "@/shot.png" becomes the root followed by "/shot.png".
    ParsedOptions parse(std::vector<std::string> args) {
        for (auto& a : args) {
            // "@" stands for the test's folder.
            if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, root.string());
        }
        return parseHostOptions(args, defaults);
    }

    fs::path root;
    OptionDefaults defaults;
};

TEST_F(HostOptionsTest, DefaultsMakeTheDataFolder) {
    ParsedOptions parsed = parse({});
    ASSERT_EQ(parsed.outcome, ParsedOptions::Outcome::kRun) << parsed.message;
    EXPECT_EQ(parsed.options.width, 768);
    EXPECT_EQ(parsed.options.height, 1024);
    EXPECT_EQ(parsed.options.assetsDir, defaults.assetsDir);
    EXPECT_EQ(parsed.options.dataDir, defaults.dataDir);
    // SetUp left this folder out, so its presence now is the parser's work.
    EXPECT_TRUE(fs::is_directory(defaults.dataDir));
    EXPECT_FALSE(parsed.options.headless);
    // Zero is what a run with a window gets when no --seconds is given; a headless run gets
    // kDefaultHeadlessSeconds instead, as a row of GoodArguments shows.
    EXPECT_EQ(parsed.options.seconds, 0);
    EXPECT_TRUE(parsed.options.webHost.empty());
}

TEST_F(HostOptionsTest, GoodArguments) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
        bool headless;
        double seconds;
        // The two file names may hold "@", which the loop below expands before comparing.
        std::string webHost, screenshot, replay;
    };
    const Case cases[] = {
        {{"--size", "720x1280"}, 720, 1280, false, 0, "", "", ""},
        {{"--size=1024x768"}, 1024, 768, false, 0, "", "", ""},
        // Each side exactly at its bounds.
        {{"--size", side(HostOptions::kMinSide, HostOptions::kMaxSide)}, HostOptions::kMinSide, HostOptions::kMaxSide,
         false, 0, "", "", ""},
        {{"--size", side(HostOptions::kMaxSide, HostOptions::kMinSide)}, HostOptions::kMaxSide, HostOptions::kMinSide,
         false, 0, "", "", ""},
        {{"--headless"}, 768, 1024, true, HostOptions::kDefaultHeadlessSeconds, "", "", ""},
        {{"--headless", "--seconds", "2.5", "--screenshot", "@/shot.png"}, 768, 1024, true, 2.5, "", "@/shot.png", ""},
        {{"--seconds=3"}, 768, 1024, false, 3, "", "", ""},
        {{"--web-host", "https://staging.example.com/"}, 768, 1024, false, 0, "https://staging.example.com", "", ""},
        {{"--web-host", "http://127.0.0.1:8080"}, 768, 1024, false, 0, "http://127.0.0.1:8080", "", ""},
        {{"--replay", "@/replay.txt", "--assets", "@/assets/"}, 768, 1024, false, 0, "", "", "@/replay.txt"},
    };
    for (const Case& c : cases) {
        ParsedOptions parsed = parse(c.args);
        // An ASSERT, so the first refused row ends the test and the options of a failed parse are
        // not compared.
        ASSERT_EQ(parsed.outcome, ParsedOptions::Outcome::kRun) << c.args[0] << ": " << parsed.message;
        const HostOptions& o = parsed.options;
        EXPECT_EQ(o.width, c.width) << c.args[0];
        EXPECT_EQ(o.height, c.height) << c.args[0];
        EXPECT_EQ(o.headless, c.headless) << c.args[0];
        EXPECT_DOUBLE_EQ(o.seconds, c.seconds) << c.args[0];
        EXPECT_EQ(o.webHost, c.webHost) << c.args[0];
        // Mirrors the replacement in parse(), since the expected strings come from the table and
        // still carry their "@". An empty string passes through unchanged and matches an option
        // that was not given.
        auto expand = [&](std::string s) {
            if (auto at = s.find('@'); at != std::string::npos) s.replace(at, 1, root.string());
            return s;
        };
        EXPECT_EQ(o.screenshotFile, expand(c.screenshot)) << c.args[0];
        EXPECT_EQ(o.replayFile, expand(c.replay)) << c.args[0];
        EXPECT_EQ(o.assetsDir, defaults.assetsDir) << c.args[0];  // trailing slash dropped
    }
}

TEST_F(HostOptionsTest, RelativePathsAreTakenFromTheCurrentFolder) {
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back straight after parsing
    // and before the first ASSERT. A failed ASSERT returns at once and would otherwise leave later
    // tests in a folder that TearDown deletes. Checking after the switch back also shows that the
    // paths were made absolute during parsing; "./data2" loses its "./" as well.
    fs::current_path(root);
    ParsedOptions parsed = parse({"--assets", "assets", "--data", "./data2", "--screenshot", "shot.png"});
    fs::current_path(before);
    ASSERT_EQ(parsed.outcome, ParsedOptions::Outcome::kRun) << parsed.message;
    EXPECT_EQ(parsed.options.assetsDir, (root / "assets").string());
    EXPECT_EQ(parsed.options.dataDir, (root / "data2").string());
    EXPECT_EQ(parsed.options.screenshotFile, (root / "shot.png").string());
}

TEST_F(HostOptionsTest, HelpWins) {
    EXPECT_EQ(parse({"--help"}).outcome, ParsedOptions::Outcome::kHelp);
    // Help is still the outcome when a valid option comes before it.
    EXPECT_EQ(parse({"--size", "720x1280", "-h"}).outcome, ParsedOptions::Outcome::kHelp);
    EXPECT_NE(hostUsage("brimwhisk").find("--replay FILE"), std::string::npos);
}

TEST_F(HostOptionsTest, BadArgumentsGiveAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message
    };
    // The size rows go one step past a bound on one side while the other side stays valid, so a
    // check that covers just the width or just the height would be noticed; the exact bounds are
    // accepted in GoodArguments. "@/a_file/below" lies under a plain file, so making that folder
    // fails whatever rights the test runs with.
    const Case cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "768"}, "is not a size"},
        {{"--size", "x1024"}, "is not a size"},
        {{"--size", "768x"}, "is not a size"},
        {{"--size", "0x1024"}, "is not a size"},
        {{"--size", "-768x1024"}, "is not a size"},
        {{"--size", "768x1024x2"}, "is not a size"},
        {{"--size", "abcxdef"}, "is not a size"},
        {{"--size", "99999x1024"}, "is not a size"},
        {{"--size", "32x32"}, "is not a size"},
        {{"--size", side(HostOptions::kMinSide - 1, 1024)}, "is not a size"},
        {{"--size", side(768, HostOptions::kMinSide - 1)}, "is not a size"},
        {{"--size", side(HostOptions::kMaxSide + 1, 1024)}, "is not a size"},
        {{"--size", side(768, HostOptions::kMaxSide + 1)}, "is not a size"},
        {{"--assets", "@/no-such-folder"}, "does not exist"},
        {{"--assets", "@/a_file"}, "the assets folder " + (root / "a_file").string() + " is a file, not a folder"},
        {{"--data", "@/a_file"}, "is a file, not a folder"},
        {{"--data", "@/a_file/below"}, "cannot be made"},
        {{"--replay", "@/missing.txt"}, "the replay file " + (root / "missing.txt").string() + " does not exist"},
        {{"--replay", "@/assets"}, "the replay file " + (root / "assets").string() + " is a folder, not a file"},
        {{"--replay", "/dev/null"}, "the replay file /dev/null is a device, not a file"},
        {{"--replay", "@/a_file/replay.txt"}, "does not exist (part of its path is a file)"},
        {{"--screenshot", "@/missing-folder/shot.png"}, "does not exist"},
        {{"--screenshot", "@/a_file/shot.png"}, "the screenshot's folder " + (root / "a_file").string() +
                                                    " is a file, not a folder"},
        {{"--screenshot", "@/shot.jpg"}, "must be a .png"},
        {{"--seconds", "0"}, "not a positive number"},
        {{"--seconds", "-1"}, "not a positive number"},
        {{"--seconds", "soon"}, "not a positive number"},
        {{"--seconds", "nan"}, "not a positive number"},
        {{"--web-host", "ftp://example.com"}, "is not a web host"},
        {{"--web-host", "https://"}, "is not a web host"},
        {{"--web-host", "https://example.com/path?q=1"}, "is not a web host"},
        {{"--headless=yes"}, "takes no value"},
        {{"--fullscreen"}, "unknown option"},
        {{"extra"}, "unknown option"},
    };
    for (const Case& c : cases) {
        ParsedOptions parsed = parse(c.args);
        // Names the row by its first two arguments, as written in the table with "@" unexpanded;
        // the size check avoids reading a second argument that rows such as "--fullscreen" lack.
        const std::string shown = c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0];
        // EXPECT rather than ASSERT lets the remaining rows run after one fails.
        EXPECT_EQ(parsed.outcome, ParsedOptions::Outcome::kError) << shown;
        EXPECT_NE(parsed.message.find(c.says), std::string::npos) << shown << " said: " << parsed.message;
    }
}

}  // namespace
