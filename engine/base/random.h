#pragma once
// The engine's one random source. Everything random in the engine and the
// game draws from it, so a test that seeds or scripts it is repeatable.
// A fresh engine starts from a fixed seed; the host seeds it from the clock.
#include <cstdint>
#include <vector>

namespace bw {

// A uniformly drawn integer in [lo, hi], both inclusive (lo > hi: swapped).
int randomInt(int lo, int hi);
// A uniformly drawn float in [0, 1).
float random01();
// A uniformly drawn unsigned 32-bit value: every one of the 2^32 values.
std::uint32_t randomU32();

void setRandomSeed(std::uint64_t seed);
// Tests: the next randomInt calls return these values in order (clamped into
// the asked range), then the seeded sequence resumes.
void setRandomScript(std::vector<int> values);
// Tests: the same for random01 (clamped into [0, 1)).
void setRandom01Script(std::vector<float> values);
// Tests: the same for randomU32.
void setRandomU32Script(std::vector<std::uint32_t> values);

}  // namespace bw
