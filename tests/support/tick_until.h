#pragma once
// Ticking until something that arrives from another thread (an HTTP
// completion, a Java callback) has happened.
#include <functional>

namespace bw::test {

// Ticks the director by 1/60 s, sleeping about 1 ms of real time between
// ticks, until `done` holds or `maxSeconds` of real time have passed.
// The limit only ends a wait that fails; it is generous because a loaded
// machine running sanitized builds can be slow.
// Returns done().
bool tickUntil(const std::function<bool()>& done, double maxSeconds = 30.0);

}  // namespace bw::test
