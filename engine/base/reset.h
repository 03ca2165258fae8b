#pragma once
// Test support: every engine singleton registers a hook that throws its state
// away, so each test starts from a fresh engine. Only tests call reset.
#include <functional>

namespace bw {

void registerResetHook(int order, std::function<void()> hook);
// Runs the hooks in ascending order (lower first: scenes before caches).
void resetEngineForTests();

}  // namespace bw
