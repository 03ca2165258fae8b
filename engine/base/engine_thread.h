#pragma once
// Work handed to the engine thread from other threads (HTTP completions,
// Java callbacks). Queued under a lock; the director runs the queue once per
// tick, in the order the work was posted.
#include <functional>

namespace bw {

void runOnEngineThread(std::function<void()> work);
// Called by the director's tick; runs everything queued before the call.
void drainEngineThreadQueue();

}  // namespace bw
