/*
 * Alternates engine ticks with short real sleeps, polling a condition against a steady-clock
 * deadline.
 */
#include "support/tick_until.h"

#include <chrono>
#include <thread>

#include "support/engine_test.h"

namespace bw::test {

bool tickUntil(const std::function<bool()>& done, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(maxSeconds));
    while (!done()) {
        // One last check counts a condition that came true after the loop's test.
        if (Clock::now() >= deadline) return done();
        tickFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace bw::test
