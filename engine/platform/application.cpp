/*
 * Holds the process-wide state behind Application: the current instance, the host's link handler
 * and the list of requested links, all guarded by one mutex. Constructing an application publishes
 * it and destroying it withdraws it. A link passes through openURL in a fixed order: it is
 * recorded, its scheme is checked, and only then does it reach the handler.
 */
#include "engine/platform/application.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace bw {
namespace {

struct ApplicationState {
    std::mutex mutex;
    Application* instance = nullptr;
    std::function<bool(const std::string&)> openURLHandler;
    std::vector<std::string> openedURLs;
};

// Built on first use, so the state exists whenever a static initializer or the reset hook asks for
// it.
ApplicationState& state() {
    static ApplicationState s;
    return s;
}

// The application object belongs to whoever made it; a reset only forgets
// the records and the host hook.
const bool registered = [] {
    registerResetHook(800, [] {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().openURLHandler = nullptr;
        state().openedURLs.clear();
    });
    return true;
}();

bool hasOpenableScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "market";
}

}  // namespace

Application::Application() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().instance = this;
}

Application::~Application() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // If A and then B are constructed, destroying A leaves B published; destroying B leaves null,
    // not A.
    if (state().instance == this) state().instance = nullptr;
}

Application* Application::getInstance() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().instance;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

bool Application::openURL(const std::string& url) {
    std::function<bool(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().openedURLs.push_back(url);
        // Copied so the call below runs without the mutex, which is not recursive: a handler may
        // itself call openURL or setOpenURLHandler.
        handler = state().openURLHandler;
    }
    if (!hasOpenableScheme(url)) {
        log("openURL refused (not an http, https or market link): %s", url.c_str());
        return false;
    }
    log("openURL: %s", url.c_str());
    return handler ? handler(url) : false;
}

void Application::setOpenURLHandler(std::function<bool(const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().openURLHandler = std::move(handler);
}

std::vector<std::string> Application::recordedOpenURLs() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().openedURLs;
}

}  // namespace bw
