#pragma once
// The app's Java side on the desktop: an embedded JVM running the desktop
// activity (host/java/), which the game's Java bridge calls as on a phone and
// which calls the game's native callbacks back. One JVM per process: a JVM
// cannot be started again once it has been stopped.
#include <memory>
#include <string>

struct DesktopJavaOptions {
    std::string webHost;      // the probe's target: scheme and host
    std::string writableDir;  // where "RenderedImage.jpg" is
    std::string picturesDir;  // where a shared photo goes
    bool offline = false;
    bool verbose = false;
};

// $XDG_PICTURES_DIR, else ~/Pictures.
std::string desktopPicturesDir();

class DesktopJava {
public:
    // Starts the JVM, binds the native callbacks, hands the JVM to the
    // engine's JNI helper and starts the activity. nullptr (and `error`) when
    // the host was built without the JDK or the JVM does not start.
    static std::unique_ptr<DesktopJava> start(const DesktopJavaOptions& options, std::string& error);
    // The engine's JNI helper lets the JVM go; then the JVM stops.
    ~DesktopJava();

    DesktopJava(const DesktopJava&) = delete;
    DesktopJava& operator=(const DesktopJava&) = delete;

    // Waits for the activity's connection probe under way (tests); its answer.
    bool waitForProbe();
    // Hands the JVM to the engine's JNI helper again (after an engine reset).
    void attachToEngine();

private:
    DesktopJava() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
