#pragma once
// Small helpers shared by the interval actions: exact end values, the time
// slack of a fixed-step loop, and relative tracks that let several actions
// move one value at once.
#include <cmath>
#include <cstdint>

#include "engine/actions/action.h"

namespace bw {

// A time mark within composite actions counts as reached with the same slack
// the base classes allow for sums of float frame steps.
inline bool timeReached(double elapsed, double mark) { return elapsed + kActionTimeEpsilon >= mark; }

// Linear blend that lands exactly on `to` at t = 1 (the end step passes
// exactly 1); eased progress may run past 0 or 1 and extrapolates.
inline float tween(float from, float to, float t) { return t == 1 ? to : from + (to - from) * t; }

inline std::uint8_t tweenByte(float from, float to, float t) {
    float v = tween(from, to, t);
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

// A value driven as an offset from where it started, keeping whatever other
// actions did to it since the previous update (their changes add up).
template <class T>
class RelativeTrack {
public:
    void begin(const T& current) { start_ = previous_ = current; }
    T next(const T& current, const T& offset) {
        start_ += current - previous_;
        previous_ = start_ + offset;
        return previous_;
    }

private:
    T start_{};
    T previous_{};
};

}  // namespace bw
