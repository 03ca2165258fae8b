// The program in a real window, on a virtual X display (Xvfb); skipped
// where Xvfb is not installed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/image/image.h"
#include "engine/render/placeholder_art.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kXvfb = "/usr/bin/Xvfb";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
        const char* binaryDir = std::getenv("BW_BINARY_DIR");
        program = std::string(binaryDir ? binaryDir : BW_BINARY_DIR) + "/host/brimwhisk";
        dir = fs::temp_directory_path() / ("brimwhisk-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        startDisplay();
    }
    void TearDown() override {
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            int status = 0;
            ::waitpid(xvfb, &status, 0);
        }
        fs::remove_all(dir);
    }

    // Xvfb picks a free display and writes its number to a pipe once ready.
    void startDisplay() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {kXvfb, "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addclose(&files, fds[0]);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&xvfb, kXvfb, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        ::close(fds[1]);
        ASSERT_EQ(spawned, 0);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    int runProgram(std::vector<std::string> args) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
                // The X, D-Bus and GL libraries behind the window keep
                // allocations the sanitizer cannot trace to them.
                env.push_back(entry + ":detect_leaks=0");
            } else if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                       entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
                env.push_back(entry);
            }
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("SDL_AUDIODRIVER=dummy");  // sound through SDL2_mixer, silently
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string errFile = (dir / "err.txt").string();
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string program, display, errors;
    fs::path dir;
    pid_t xvfb = 0;
};

TEST_F(WindowTest, TheWindowRunsTheGameInRealTimeAndClosesAfterItsSeconds) {
    const std::string shot = (dir / "window.png").string();
    ASSERT_EQ(runProgram({"--seconds", "2", "--screenshot", shot, "--data", (dir / "data").string()}), 0) << errors;
    EXPECT_EQ(errors.find("cannot open a window"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("running silently"), std::string::npos) << errors;  // the dummy device opened
    bw::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    ASSERT_EQ(image.getWidth(), 768);
    const bw::Color3B bg = bw::placeholderFillColor("loading_bg.png");
    const std::uint8_t* p = &image.getData()[(std::size_t(1000) * 768 + 40) * 4];
    EXPECT_NEAR(p[0], bg.r, 2);
    EXPECT_NEAR(p[1], bg.g, 2);
    EXPECT_NEAR(p[2], bg.b, 2);
}

}  // namespace
