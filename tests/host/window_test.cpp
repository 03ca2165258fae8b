// The program in a real window, on a virtual X display (Xvfb); skipped
// where Xvfb is not installed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/platform/application.h"
#include "engine/render/placeholder_art.h"
#include "engine/scene/scene.h"
#include "host/window.h"
#include "program_run.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The full path is needed because posix_spawn(), unlike posix_spawnp(), does not search PATH.
constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Gives each test its own X server and scratch folder. A test either runs the whole program as a
// child process through runOnDisplay(), or opens a Window in its own process after pointing
// DISPLAY at the server.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
        program = brimwhiskProgram();
        dir = fs::temp_directory_path() / ("brimwhisk-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Comes last because a failed ASSERT inside returns only from startDisplay(); gtest then
        // leaves out the test body but still calls TearDown().
        startDisplay();
    }
    void TearDown() override {
        // After a skip this is still 0, and kill() with 0 would signal the test's own process
        // group.
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            // Waiting reaps the child, so no zombie stays behind and the server has ended before
            // the folder goes.
            int status = 0;
            ::waitpid(xvfb, &status, 0);
        }
        fs::remove_all(dir);
    }

    // Xvfb picks a free display and writes its number to a pipe once ready.
    void startDisplay() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The child inherits the write end under the same number, so the number can be passed on
        // as an argument.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {kXvfb, "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        // These pointers reach into the strings of `args`, which therefore must not change until
        // the spawn is done; the null pointer marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The child has no use for the read end; only the parent reads.
        posix_spawn_file_actions_addclose(&files, fds[0]);
        // Not the test's own output either: a test that crashed would leave
        // the display holding the runner's pipe open until its timeout.
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&xvfb, kXvfb, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        ::close(fds[1]);
        ASSERT_EQ(spawned, 0);
        // The parent has closed its own write end, so if Xvfb dies before it is ready, read()
        // returns 0 and the loop ends with an empty number instead of waiting forever.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        // A number of 99 becomes ":99", the form DISPLAY takes for a local server.
        display = ":" + number;
    }

    // The program on the test's display, with sound through SDL2_mixer on
    // the silent dummy device; its exit status, its error output in `errors`.
    int runOnDisplay(const std::vector<std::string>& args) {
        // The inherited values are taken out before new ones are added, so no name occurs twice.
        // Without WAYLAND_DISPLAY, SDL cannot pick the desktop's own Wayland session over the
        // test's server.
        std::vector<std::string> env = environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER"});
        for (std::string& entry : env) {
            // The X, D-Bus and GL libraries behind the window keep
            // allocations the sanitizer cannot trace to them.
            if (entry.rfind("ASAN_OPTIONS=", 0) == 0) entry += ":detect_leaks=0";
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<std::string> offline = args;
        offline.push_back("--offline");  // the Java side reaches for no web host
        const ProgramRun run = runProgram(program, offline, env, dir.string());
        errors = run.err;
        return run.status;
    }

    // `errors` holds the error output of the latest runOnDisplay() only; each run replaces it.
    std::string program, display, errors;
    fs::path dir;
    // Stays 0 until a server is spawned, which TearDown() relies on.
    pid_t xvfb = 0;
};

TEST_F(WindowTest, TheWindowRunsTheGameInRealTimeAndClosesAfterItsSeconds) {
    const std::string shot = (dir / "window.png").string();
    ASSERT_EQ(runOnDisplay({"--seconds", "2", "--screenshot", shot, "--data", (dir / "data").string()}), 0) << errors;
    EXPECT_EQ(errors.find("cannot open a window"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("running silently"), std::string::npos) << errors;  // the dummy device opened
    bw::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    // The pixel index below takes 768 as the row length, so another width must stop the test here.
    ASSERT_EQ(image.getWidth(), 768);
    const bw::Color3B bg = bw::placeholderFillColor("loading_bg.png");
    // Four bytes a pixel: row 1000, column 40 starts at byte (768000 + 40) * 4 = 3072160. The
    // background's placeholder colour is expected there, with a tolerance of 2 in each channel.
    const std::uint8_t* p = &image.getData()[(std::size_t(1000) * 768 + 40) * 4];
    EXPECT_NEAR(p[0], bg.r, 2);
    EXPECT_NEAR(p[1], bg.g, 2);
    EXPECT_NEAR(p[2], bg.b, 2);
}

// Records the lifecycle calls the window makes.
class RecordingApp : public bw::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// Puts made-up events into SDL's queue, lets pumpEvents() turn them into engine input and ticks
// the director, then compares what the listeners and the application recorded.
TEST_F(WindowTest, WindowEventsBecomeTouchesKeysAndLifecycleCalls) {
    bw::resetEngineForTests();
    ::setenv("DISPLAY", display.c_str(), 1);
    // Declared outside the window's scope, so it outlives the Window whose lifecycle calls it
    // records.
    RecordingApp app;
    bw::Director* director = bw::Director::getInstance();
    director->setVisibleSize(bw::Size(768, 1024));
    bw::Scene* scene = bw::Scene::create();
    director->runWithScene(scene);
    // Touches and keys write to one list, so their order is checked along with their content. The
    // listeners capture it by reference and must not run once it is gone.
    std::vector<std::string> seen;
    auto* touches = bw::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](bw::Touch* t, bw::Event*) {
        seen.push_back(bw::format("began %.0f,%.0f", t->getLocation().x, t->getLocation().y));
        return true;
    };
    touches->onTouchMoved = [&](bw::Touch* t, bw::Event*) {
        seen.push_back(bw::format("moved %.0f,%.0f", t->getLocation().x, t->getLocation().y));
    };
    touches->onTouchEnded = [&](bw::Touch* t, bw::Event*) {
        seen.push_back(bw::format("ended %.0f,%.0f", t->getLocation().x, t->getLocation().y));
    };
    touches->onTouchCancelled = [&](bw::Touch* t, bw::Event*) {
        seen.push_back(bw::format("cancelled %.0f,%.0f", t->getLocation().x, t->getLocation().y));
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = bw::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](bw::KeyCode key, bw::Event*) {
        seen.push_back(key == bw::KeyCode::kBack ? "back" : "other key");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

#if defined(__SANITIZE_ADDRESS__)
    // The X and D-Bus libraries SDL loads (and unloads at SDL_Quit) keep
    // allocations of their own.
    __lsan_disable();
#endif
    {
        // The inner scope destroys the window before SDL_Quit() is called.
        Window window;
        std::string error;
        ASSERT_TRUE(window.open("test", bw::Size(768, 1024), error)) << error;
        int w = 0, h = 0;
        // The real size is asked for because the window may be smaller than the picture; the
        // helpers below then work at whatever scale it has.
        SDL_GetWindowSize(window.sdlWindow(), &w, &h);
        const Viewport fit = fitKeepingAspect(w, h, 768, 1024);
        ASSERT_GT(fit.width, 0);
        // Window units to the picture's view coordinates.
        auto windowX = [&](float viewX) { return int(fit.x + viewX * fit.width / 768.0f); };
        // The cast drops the fraction, so a point may be off by nearly one window unit. At half
        // size that is nearly two view units, which is why near() allows 2.
        auto windowY = [&](float viewY) { return int(fit.y + viewY * fit.height / 1024.0f); };
        const Uint32 id = SDL_GetWindowID(window.sdlWindow());
        // SDL copies the event into its queue, so the caller's local may go away at once.
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        auto button = [&](Uint32 type, Uint8 which, int x, int y) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = id;
            e.button.button = which;
            e.button.x = x;
            e.button.y = y;
            push(e);
        };
        auto motion = [&](int x, int y) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
            push(e);
        };
        auto key = [&](Uint32 type, SDL_Keycode code) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = id;
            e.key.keysym.sym = code;
            push(e);
        };
        auto windowEvent = [&](Uint8 what) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = id;
            e.window.event = what;
            push(e);
        };
        // A failed ASSERT leaves only this lambda: the tick is skipped, but the test goes on.
        auto frame = [&] {
            ASSERT_TRUE(window.pumpEvents());
            director->tick(1.0f / 60);
        };
        frame();  // whatever the window system sent first
        seen.clear();

        // This motion and the right button share a frame with the left press. Had either made a
        // touch, the first recorded line would not be the press at 384, 512.
        motion(windowX(100), windowY(100));                   // no button: no touch
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, windowX(100), windowY(100));  // not the left one
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, windowX(384), windowY(512));
        frame();
        // Window y runs down and engine y runs up, so 256 from the top is expected as 1024 - 256 =
        // 768.
        motion(windowX(400), windowY(256));
        frame();
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, windowX(400), windowY(256));
        key(SDL_KEYUP, SDLK_ESCAPE);
        frame();
        key(SDL_KEYUP, SDLK_BACKSPACE);
        // Leaves no line of its own: Escape and Backspace account for the last two of the five,
        // and an "other key" would make a sixth.
        key(SDL_KEYUP, SDLK_a);
        frame();
        // Engine coordinates: y up from the bottom; a window unit may round.
        ASSERT_EQ(seen.size(), 5u);
        auto near = [](const std::string& line, const char* verb, float x, float y) {
            float gx = 0, gy = 0;
            char word[16] = {};
            // The limit of 15 leaves room for the terminating zero in `word`. "moved 400,768"
            // gives the three fields; anything that does not parse counts as no match.
            if (std::sscanf(line.c_str(), "%15s %f,%f", word, &gx, &gy) != 3) return false;
            return std::string(word) == verb && std::abs(gx - x) <= 2 && std::abs(gy - y) <= 2;
        };
        EXPECT_TRUE(near(seen[0], "began", 384, 512)) << seen[0];
        EXPECT_TRUE(near(seen[1], "moved", 400, 768)) << seen[1];
        EXPECT_TRUE(near(seen[2], "ended", 400, 768)) << seen[2];
        EXPECT_EQ(seen[3], "back");
        EXPECT_EQ(seen[4], "back");

        // A touch going on when the window loses the focus is cancelled
        // where it was last seen.
        seen.clear();
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, windowX(200), windowY(300));
        // The move and the loss of focus arrive in the same pump, so the cancel must use the
        // position from this event and not from an earlier frame: 1024 - 310 = 714.
        motion(windowX(210), windowY(310));
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        frame();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_TRUE(near(seen[2], "cancelled", 210, 714)) << seen[2];

        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        // The exact list of calls checked further down has a single "background", so the repeat
        // must not reach the application.
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // once is enough
        ASSERT_TRUE(window.pumpEvents());
        EXPECT_TRUE(window.minimised());
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        ASSERT_TRUE(window.pumpEvents());
        EXPECT_FALSE(window.minimised());
        EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));

        windowEvent(SDL_WINDOWEVENT_CLOSE);
        // A close request is told by the return value, so pumpEvents() is called directly; frame()
        // would count the false as a failure.
        EXPECT_FALSE(window.pumpEvents());
    }
    SDL_Quit();
#if defined(__SANITIZE_ADDRESS__)
    // Leak tracking resumes only after SDL_Quit(), so what the libraries allocate while shutting
    // down is left out as well.
    __lsan_enable();
#endif
    ::unsetenv("DISPLAY");
    // The engine lets go of the scene while `seen` and `app`, which its callbacks use, still
    // exist.
    bw::resetEngineForTests();
}

}  // namespace
