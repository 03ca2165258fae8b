#pragma once
// Ticking until something that arrives from another thread (an HTTP
// completion, a Java callback) has happened.
#include <functional>

namespace bw::test {

// Ticks the director by 1/60 s, sleeping about 1 ms of real time between
// ticks, until `done` holds or `maxSeconds` of real time have passed.
// Returns done().
bool tickUntil(const std::function<bool()>& done, double maxSeconds = 5.0);

}  // namespace bw::test
