/*
 * Carries one run of the game from the options to the exit code. runHost takes the data folder,
 * configures the engine and reads the replay before it opens a window and starts the Java side;
 * only then is the app delegate created and launched. Control then passes to the headless run or
 * to runWindowed, which paces frames at 60 a second. The shut-down order matters, because the
 * handlers, the audio backend and the window all depend on SDL or on each other.
 */
#include "host/session.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/app_delegate.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/engine_thread.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/render/renderer.h"
#include "host/data_folder_lock.h"
#include "host/desktop_java.h"
#include "host/game_loop.h"
#include "host/replay.h"
#include "host/sdl_audio_backend.h"
#include "host/window.h"
#include "popups/web_service_host.h"

namespace {

// Host hooks that show what the game asks for: a browser for links, a
// dialog for message boxes.
void connectDesktop(SDL_Window* window) {
    bw::Application::setOpenURLHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    bw::Device::setMessageBoxHandler([window](const std::string& text, const std::string& title) {
        // Callers may be on any thread; dialogs belong to the engine thread.
        bw::runOnEngineThread([window, text, title] {
            // The text and title were captured by value, since this may run after the caller's
            // strings are gone. The window is a plain pointer and must still exist.
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window);
        });
    });
}

// Must run before the window is destroyed, because the message box handler holds its pointer.
void disconnectDesktop() {
    bw::Application::setOpenURLHandler(nullptr);
    bw::Device::setMessageBoxHandler(nullptr);
}

int runWindowed(const HostOptions& options, GameLoop& loop, Window& window) {
    bw::Director* director = bw::Director::getInstance();
    bw::RenderTarget frame;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / 60;
    // Times are in counts of the performance counter: at 10 MHz a period is 166666 counts. `due`
    // is the moment the next frame should start.
    Uint64 due = SDL_GetPerformanceCounter();
    while (window.pumpEvents()) {
        // The game is not stepped while minimised, so its time stands still. Waiting up to 100 ms
        // for an event avoids a busy loop, and resetting `due` keeps the pause from counting as
        // lag.
        if (window.minimised()) {
            window.waitForEvent(100);
            due = SDL_GetPerformanceCounter();
            continue;
        }
        if (!loop.step()) break;
        drawFrame(frame);
        window.present(frame);
        // The slack lets a total that rounding left just under the limit end the run on the
        // intended frame. Zero seconds means no limit.
        if (options.seconds > 0 && director->getTotalTime() >= options.seconds - 1e-9) break;
        // Advances from the planned time, not from the present one, so a late frame shortens the
        // next wait and the average rate holds.
        due += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        // The values are unsigned, so they are compared before subtracting. The delay is cut to
        // whole milliseconds, 12.7 to 12, but the lost part does not add up because `due` keeps
        // the exact schedule.
        if (due > now) SDL_Delay(Uint32((due - now) * 1000 / frequency));
        else if (now - due > frequency / 4) due = now;  // fell far behind: do not race to catch up
    }
    if (!options.screenshotFile.empty()) {
        // No frame has been drawn if the window was closed at once or stayed minimised; one is
        // drawn now for the picture.
        if (frame.width == 0) drawFrame(frame);
        if (!saveScreenshot(frame, options.screenshotFile)) return 1;
    }
    return 0;
}

}  // namespace

// Must run before the Java side starts, which takes its web host and writable folder from the
// engine's settings and not from the options.
void configureEngine(const HostOptions& options) {
    bw::FileUtils* files = bw::FileUtils::getInstance();
    // assetsDir comes without its final slash, so it is added here.
    files->setSearchPaths({options.assetsDir + "/"});
    files->setWritablePath(options.dataDir + "/");
    bw::Director::getInstance()->setVisibleSize(bw::Size(float(options.width), float(options.height)));
    if (!options.webHost.empty()) setWebServiceHost(options.webHost);
}

int runHost(const HostOptions& options) {
    // Declared first and so destroyed last: the folder stays held until everything else in the run
    // is gone.
    DataFolderLock dataFolder;
    if (std::string error; !dataFolder.acquire(options.dataDir, error)) {
        std::fprintf(stderr, "brimwhisk: %s\n", error.c_str());
        return 1;
    }
    configureEngine(options);
    const bw::Size visible(float(options.width), float(options.height));
    ReplayScript script;
    // Read before a window opens, so a bad replay ends the run with only a message. It has its own
    // exit code, 2; other failures give 1.
    if (!options.replayFile.empty()) {
        std::string error;
        if (!loadReplayFile(options.replayFile, visible, script, error)) {
            std::fprintf(stderr, "brimwhisk: %s\n", error.c_str());
            return 2;
        }
    }
    GameLoop loop{ReplayPlayer(std::move(script))};

    std::unique_ptr<Window> window;
    if (!options.headless) {
        window = std::make_unique<Window>();
        std::string error;
        if (!window->open("Brimwhisk", visible, error)) {
            std::fprintf(stderr, "brimwhisk: %s\n", error.c_str());
            return 1;
        }
        // Without an audio device the headless backend keeps the game silent.
        if (std::unique_ptr<SdlAudioBackend> audio = SdlAudioBackend::open())
            bw::AudioEngine::getInstance()->setBackend(std::move(audio));
        connectDesktop(window->sdlWindow());
    }

    // The Java side starts before the game, as the app's activity does.
    std::unique_ptr<DesktopJava> java;
    if (options.noJava) {
        std::fprintf(stderr, "brimwhisk: no Java side (--no-java): Java calls are skipped\n");
    } else {
        DesktopJavaOptions javaOptions;
        javaOptions.webHost = webServiceHost();
        javaOptions.writableDir = bw::FileUtils::getInstance()->getWritablePath();
        javaOptions.picturesDir = desktopPicturesDir();
        javaOptions.offline = options.offline;
        javaOptions.verbose = options.verbose;
        std::string error;
        java = DesktopJava::start(javaOptions, error);
        // A missing Java side does not end the run: `java` stays null and the game launches
        // without it.
        if (!java) std::fprintf(stderr, "brimwhisk: no Java side (%s): Java calls are skipped\n", error.c_str());
        // Simulated time runs ahead of the activity's first connection probe
        // (a real request): a headless run starts once it has answered.
        if (java && options.headless) java->waitForProbe();
    }

    createAppDelegate();
    int status = 0;
    // A failed launch only sets the status, so the whole shut-down below still runs.
    if (!heldAppDelegate()->launch()) {
        std::fprintf(stderr, "brimwhisk: the game did not launch\n");
        status = 1;
    } else if (options.headless) {
        status = runHeadless(loop, options.seconds, options.screenshotFile) ? 0 : 1;
        std::printf("%s\n", endOfRunLine().c_str());
    } else {
        status = runWindowed(options, loop, *window);
    }
    if (status == 0 && !options.screenshotFile.empty()) std::printf("%s\n", options.screenshotFile.c_str());

    // The delegate's destruction ends the audio; then the device goes.
    destroyAppDelegate();
    // Let go after the delegate, the reverse of the start order.
    java.reset();
    disconnectDesktop();
    // Closing the SDL backend calls into SDL, as does destroying the window, so both go before
    // SDL_Quit.
    bw::AudioEngine::getInstance()->setBackend(nullptr);
    window.reset();
    // A headless run opens neither window nor SDL audio here, so it leaves SDL alone.
    if (!options.headless) SDL_Quit();
    return status;
}
