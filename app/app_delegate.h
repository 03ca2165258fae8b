#pragma once
// The application delegate: surface attributes, the launch sequence, the
// background and foreground handlers, and the audio shut-down.
#include "engine/platform/application.h"

class AppDelegate : public bw::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The native entry, called once when the library is loaded: makes the
// delegate and keeps it in a process-wide owner, replacing (and destroying)
// one already held there.
void createAppDelegate();
AppDelegate* heldAppDelegate();
// Destroys the held delegate (host shut-down and tests).
void destroyAppDelegate();
