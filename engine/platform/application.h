#pragma once
// The application: the game derives its delegate from it. The host (or a
// test) drives the lifecycle: initGLContextAttrs and
// applicationDidFinishLaunching once, then background and foreground.
#include <functional>
#include <string>
#include <vector>

namespace bw {

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Asked before the launch; sets GLView's context attributes.
    virtual void initGLContextAttrs() {}

    // The living application (the last one constructed), or nullptr.
    static Application* getInstance();

    // initGLContextAttrs, then applicationDidFinishLaunching.
    bool launch();

    // Recorded, logged and handed to the host. Only http, https and market
    // links are opened; false when refused or when no host handler opened it.
    bool openURL(const std::string& url);

    // Host hook: opens the link, true on success. Called on the caller's
    // thread, outside any engine lock.
    static void setOpenURLHandler(std::function<bool(const std::string& url)> handler);
    // Every openURL call in order, refused ones included.
    static std::vector<std::string> recordedOpenURLs();
};

}  // namespace bw
