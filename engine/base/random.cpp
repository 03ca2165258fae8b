/*
 * Serves random integers, floats and 32-bit words from one xoshiro256** generator shared by the
 * whole process. Each draw takes the same mutex, uses the front of its own script queue if that
 * has values, and otherwise advances the generator. Scripted draws leave the generator state
 * alone, so the seeded sequence carries on where it stopped. A reset hook brings back the default
 * seed and empties the scripts.
 */
#include "engine/base/random.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

#include "engine/base/reset.h"

namespace bw {
namespace {

constexpr std::uint64_t kDefaultSeed = 0x5EEDB0A7C0FFEEull;

// splitmix64 then xoshiro256**: small, fast, and the same on every platform
// (the standard distributions are not).
struct Generator {
    std::uint64_t s[4];
    std::deque<int> intScript;
    std::deque<float> floatScript;
    std::deque<std::uint32_t> u32Script;

    explicit Generator(std::uint64_t seed) { reseed(seed); }

    // Spreads one 64-bit seed over four state words, since xoshiro256** cannot leave an all-zero
    // state. The scripts are not touched, so values still queued are served before the new
    // sequence.
    void reseed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }

    // Uniform in [0, bound) without modulo bias.
    std::uint64_t below(std::uint64_t bound) {
        // Draws from the limit upwards are thrown away. For a bound of 10 the limit is
        // 18446744073709551610, a multiple of 10, so the remainders 0 to 9 are equally likely.
        // `bound` must not be 0; randomInt passes at least 1.
        const std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % bound);
        std::uint64_t v;
        do v = next(); while (v >= limit);
        return v % bound;
    }
};

std::mutex& generatorMutex() {
    static std::mutex m;
    return m;
}

Generator& generator() {
    static Generator g(kDefaultSeed);
    return g;
}

const bool registered = [] {
    // Order 900 runs after the hooks with lower numbers, so draws made by those do not disturb the
    // fresh state.
    registerResetHook(900, [] {
        std::lock_guard<std::mutex> lock(generatorMutex());
        generator() = Generator(kDefaultSeed);
    });
    return true;
}();

}  // namespace

int randomInt(int lo, int hi) {
    // Done before the scripted path as well, because std::clamp requires lo <= hi.
    if (lo > hi) std::swap(lo, hi);
    std::lock_guard<std::mutex> lock(generatorMutex());
    Generator& g = generator();
    if (!g.intScript.empty()) {
        const int v = g.intScript.front();
        g.intScript.pop_front();
        return std::clamp(v, lo, hi);
    }
    // Widened to 64 bits first, so even the full int range (a span of 2^32) does not overflow. For
    // 3 and 7 the span is 5, `below` gives 0 to 4, and the result is 3 to 7.
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;
    return int(std::int64_t(lo) + std::int64_t(g.below(span)));
}

float random01() {
    std::lock_guard<std::mutex> lock(generatorMutex());
    Generator& g = generator();
    if (!g.floatScript.empty()) {
        float v = g.floatScript.front();
        g.floatScript.pop_front();
        if (!(v >= 0.0f)) v = 0.0f;  // also NaN
        return std::min(v, std::nextafter(1.0f, 0.0f));
    }
    // 24 random bits: every value exactly representable, 1 never reached.
    return float(g.next() >> 40) * (1.0f / 16777216.0f);
}

std::uint32_t randomU32() {
    std::lock_guard<std::mutex> lock(generatorMutex());
    Generator& g = generator();
    if (!g.u32Script.empty()) {
        const std::uint32_t v = g.u32Script.front();
        g.u32Script.pop_front();
        return v;
    }
    // The high half: xoshiro256**'s upper bits are its strongest.
    return std::uint32_t(g.next() >> 32);
}

void setRandomSeed(std::uint64_t seed) {
    std::lock_guard<std::mutex> lock(generatorMutex());
    generator().reseed(seed);
}

void setRandomScript(std::vector<int> values) {
    std::lock_guard<std::mutex> lock(generatorMutex());
    generator().intScript.assign(values.begin(), values.end());
}

void setRandom01Script(std::vector<float> values) {
    std::lock_guard<std::mutex> lock(generatorMutex());
    generator().floatScript.assign(values.begin(), values.end());
}

void setRandomU32Script(std::vector<std::uint32_t> values) {
    std::lock_guard<std::mutex> lock(generatorMutex());
    generator().u32Script.assign(values.begin(), values.end());
}

}  // namespace bw
