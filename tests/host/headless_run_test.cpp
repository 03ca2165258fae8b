// The built program, run headless as scripts/run runs it without a display.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/placeholder_art.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = brimwhiskProgram();
        ASSERT_TRUE(fs::exists(program)) << program;
        dir = fs::temp_directory_path() / ("brimwhisk-headless-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program with `args`, offline (the Java side reaches for no web
    // host); the environment without the variables in `unset`.
    ProgramRun run(std::vector<std::string> args, const std::vector<std::string>& unset = {}) {
        args.push_back("--offline");
        return runProgram(program, args, environmentWithout(unset), dir.string());
    }

    std::string program;
    fs::path dir;
};

// Within a small tolerance: edges are sampled bilinearly.
::testing::AssertionResult pixelIs(const bw::Image& image, int x, int y, bw::Color3B expected) {
    const std::uint8_t* p = &image.getData()[(std::size_t(y) * std::size_t(image.getWidth()) + std::size_t(x)) * 4];
    const bool close = std::abs(p[0] - expected.r) <= 2 && std::abs(p[1] - expected.g) <= 2 &&
                       std::abs(p[2] - expected.b) <= 2 && p[3] == 255;
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1])
                                         << "," << int(p[2]) << "," << int(p[3]) << "; expected " << int(expected.r)
                                         << "," << int(expected.g) << "," << int(expected.b);
}

TEST_F(HeadlessRunTest, AScreenshotShowsTheLoadingSceneWithItsBarFilling) {
    const std::string shot = (dir / "shot.png").string();
    const ProgramRun r = run({"--headless", "--seconds", "3", "--screenshot", shot, "--data", (dir / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "brimwhisk: ended on LoadingScreen after 180 frames\n" + shot + "\n");
    bw::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    ASSERT_EQ(image.getWidth(), 768);
    ASSERT_EQ(image.getHeight(), 1024);
    // Rows top first. The background fills the screen below the rays.
    EXPECT_TRUE(pixelIs(image, 40, 1000, bw::placeholderFillColor("loading_bg.png")));
    EXPECT_TRUE(pixelIs(image, 1, 1000, bw::placeholderOutlineColor("loading_bg.png")));
    // The bar, 3 s into its 8: its left part shows the fill image, its right
    // part still the bare frame.
    const bw::Color3B fill = bw::placeholderFillColor("loadnig_line_inside.png");
    EXPECT_TRUE(pixelIs(image, 165, 717, fill));
    EXPECT_TRUE(pixelIs(image, 640, 717, bw::placeholderFillColor("loading_bar_back.png")));
    // Along a row above the fill image's text: the fill reaches 3/8 of its
    // 500 pixels from the bar's left end (x 152).
    const int row = 705;
    int rightmost = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (pixelIs(image, x, row, fill)) rightmost = x;
    EXPECT_GE(rightmost, 152 + 500 * 3 / 8 - 4);
    EXPECT_LE(rightmost, 152 + 500 * 3 / 8 + 1);
    // The title, centred above.
    EXPECT_TRUE(pixelIs(image, 140, 324, bw::placeholderFillColor("loading_title.png")));
}

// A replay from launch by touches only: the loading bar, the title, Play,
// the recipe selection; the last line says where the run ended.
TEST_F(HeadlessRunTest, AReplayThatTapsPlayEndsOnTheRecipeSelection) {
    // Play at design (389, 509): view y 1024 - 509. The title comes at 8 s
    // and takes touches from 10 s.
    std::ofstream(dir / "play.txt") << "12.00 down 389 515\n12.05 up 389 515\n";
    const std::string shot = (dir / "shot.png").string();
    const ProgramRun r = run({"--headless", "--seconds", "24", "--replay", (dir / "play.txt").string(),
                              "--screenshot", shot, "--data", (dir / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "brimwhisk: ended on LevelSelect after 1440 frames\n" + shot + "\n");
    EXPECT_TRUE(fs::exists(shot));

    // Without the tap the run stays on the title.
    const ProgramRun idle = run({"--headless", "--seconds", "12", "--data", (dir / "data2").string()});
    ASSERT_EQ(idle.status, 0) << idle.err;
    EXPECT_EQ(idle.out, "brimwhisk: ended on MainScreen after 720 frames\n");
}

TEST_F(HeadlessRunTest, TheScreenshotTakesTheVisibleSize) {
    for (const auto& [size, w, h] : {std::tuple{"720x1280", 720, 1280}, std::tuple{"1024x768", 1024, 768}}) {
        const std::string shot = (dir / (std::string(size) + ".png")).string();
        const ProgramRun r = run({"--headless", "--seconds", "0.5", "--size", size, "--screenshot", shot, "--data",
                           (dir / "data").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        bw::Image image;
        ASSERT_TRUE(image.initWithImageFile(shot));
        EXPECT_EQ(image.getWidth(), w);
        EXPECT_EQ(image.getHeight(), h);
    }
}

// However short the run, it has a frame, whose tick frees what the launch
// left to the autorelease pool: the sanitizer build's leak check passes.
TEST_F(HeadlessRunTest, ARunShorterThanAFrameRunsOneAndEndsClean) {
    const std::string shot = (dir / "short.png").string();
    const ProgramRun r =
        run({"--headless", "--seconds", "0.005", "--screenshot", shot, "--data", (dir / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
    bw::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    EXPECT_EQ(image.getWidth(), 768);
}

// A second game on a data folder in use says so and ends, writing nothing.
TEST_F(HeadlessRunTest, ADataFolderInUseIsRefused) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const int held = ::open((data / "brimwhisk.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const ProgramRun refused = run({"--headless", "--seconds", "0.1", "--data", data.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the data folder " + data.string() + " is in use by another running Brimwhisk"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(data / "UserDefault.json"));
    ::close(held);
    const ProgramRun alone = run({"--headless", "--seconds", "0.1", "--data", data.string()});
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(fs::exists(data / "UserDefault.json"));
}

TEST_F(HeadlessRunTest, BadArgumentsEndTheProgramWithAMessage) {
    const ProgramRun size = run({"--size", "12x5"});
    EXPECT_EQ(size.status, 2);
    EXPECT_NE(size.err.find("is not a size"), std::string::npos) << size.err;
    const ProgramRun assets = run({"--headless", "--assets", (dir / "nowhere").string()});
    EXPECT_EQ(assets.status, 2);
    EXPECT_NE(assets.err.find("does not exist"), std::string::npos) << assets.err;
    std::ofstream(dir / "bad-replay.txt") << "0.5 tap 1 2\n";
    const ProgramRun replay = run({"--headless", "--replay", (dir / "bad-replay.txt").string(), "--data",
                            (dir / "data").string()});
    EXPECT_EQ(replay.status, 2);
    EXPECT_NE(replay.err.find("replay line 1"), std::string::npos) << replay.err;
    // Over the file layer's read cap (sparse, so it takes no disk space).
    std::ofstream(dir / "huge-replay.txt") << "0.5 key back\n";
    fs::resize_file(dir / "huge-replay.txt", bw::FileUtils::kMaxReadBytes + 1);
    const ProgramRun huge = run({"--headless", "--replay", (dir / "huge-replay.txt").string(), "--data",
                                 (dir / "data").string()});
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.err.find("cannot be read: larger than"), std::string::npos) << huge.err;
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

// A replay file's touches reach the loading scene through the real program:
// its template handler logs where a touch ended, in engine coordinates. The
// fade and the first second's pause refuse the early one.
TEST_F(HeadlessRunTest, AReplayFilesTouchesReachTheScene) {
    std::ofstream(dir / "replay.txt") << "# early: refused\n"
                                         "0.5 down 300 300\n0.6 up 300 300\n"
                                         "1.8 down 100 100\n1.9 move 120 130\n2.0 up 120 130\n"
                                         "2.5 key back\n";
    const ProgramRun r = run({"--headless", "--seconds", "3", "--replay", (dir / "replay.txt").string(), "--data",
                              (dir / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Vec2(300.000000,724.000000)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Vec2(120.000000,894.000000)"), std::string::npos) << r.err;
}

// SDL would otherwise fall back to a window that shows nothing and run on
// unseen.
TEST_F(HeadlessRunTest, WithoutADisplayTheWindowIsRefused) {
    // SDL could open a console display through the kernel's DRM devices.
    if (fs::exists("/dev/dri")) GTEST_SKIP() << "a console display may be present";
    const ProgramRun r = run({"--seconds", "3", "--data", (dir / "data").string()},
                             {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open a window (no display found); try --headless"), std::string::npos) << r.err;
}

}  // namespace
