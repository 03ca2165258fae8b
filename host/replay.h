#pragma once
// Replays: timed touches and keys read from a small text file, injected into
// the event dispatcher on the ticks their times name, for reproducible runs.
//
//   # comment
//   0.50 down 384 512     touch began (view coordinates: origin top left)
//   0.60 move 390 520
//   0.70 up 390 520
//   0.80 cancel 390 520   touch taken away by the system (as a lost focus)
//   2.00 key back         back key pressed and released (also: menu)
//
// An event at time t is delivered by the first tick that brings the
// director's time to t or beyond (tick n ends at n/60 s), so its handler sees
// getTotalTime() == t when t is a whole number of frames.
#include <string>
#include <vector>

#include "engine/input/touch.h"
#include "engine/math/geometry.h"

struct ReplayEvent {
    enum class Kind { kDown, kMove, kUp, kCancel, kKey };
    double time = 0;
    Kind kind = Kind::kDown;
    bw::Vec2 point;  // view coordinates
    bw::KeyCode key = bw::KeyCode::kNone;
    int line = 0;
};

struct ReplayScript {
    std::vector<ReplayEvent> events;  // by time, file order among equal times
};

// Parses `text` (a UTF-8 byte-order mark at its start is skipped);
// coordinates must lie inside the visible size. On failure `error` names
// the line and what is wrong, with bytes outside printable ASCII as \xNN.
bool parseReplay(const std::string& text, const bw::Size& visibleSize, ReplayScript& script, std::string& error);
// A file that is missing, not a regular file, over the file layer's read
// cap or unreadable is refused like a bad line.
bool loadReplayFile(const std::string& path, const bw::Size& visibleSize, ReplayScript& script, std::string& error);

// The 1-based tick that delivers an event at `time` at `framesPerSecond`.
unsigned long replayTickFor(double time, double framesPerSecond = 60);

class ReplayPlayer {
public:
    explicit ReplayPlayer(ReplayScript script = ReplayScript()) : script_(std::move(script)) {}
    // Injects every event due by tick `tick` (1-based) that was not injected yet.
    void beforeTick(unsigned long tick);
    bool finished() const { return next_ >= script_.events.size(); }

private:
    ReplayScript script_;
    std::size_t next_ = 0;
    bool touching_ = false;
};
