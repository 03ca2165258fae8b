#pragma once
// The host's frame step, shared by the window and the headless run: the
// replay's due input, then one director tick of 1/60 s.
#include <string>

#include "host/replay.h"

namespace bw {
struct RenderTarget;
}

class GameLoop {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit GameLoop(ReplayPlayer replay = ReplayPlayer()) : replay_(std::move(replay)) {}
    // One frame; false once the director has ended.
    bool step();
    bool ended() const;

private:
    ReplayPlayer replay_;
};

// Runs `seconds` of simulated time, at least one frame (or until the
// director ends), then draws the last frame and, when `screenshotFile` is
// given, saves it. False when the screenshot cannot be written. While web
// requests are in flight each frame also lets a little real time pass.
bool runHeadless(GameLoop& loop, double seconds, const std::string& screenshotFile);

// What a run ended on, for a shell to check a replay by:
// "brimwhisk: ended on <class of the scene's layer> after <frames> frames".
// During a fade the scene is the one coming in.
std::string endOfRunLine();

// Draws the running scene at the visible size.
void drawFrame(bw::RenderTarget& target);
// Saves a frame as a PNG (straight alpha, rows top first); logs failures.
bool saveScreenshot(const bw::RenderTarget& frame, const std::string& file);
