/*
 * Bends the progress of an inner interval action through a curve. The wrapper alone is stepped and
 * keeps the clock, with the inner action's duration; the inner one is started and stopped along
 * with it and gets its progress only through update(). Each ease() either applies a power itself
 * or calls a function in easing.
 */
#include "engine/actions/ease.h"

#include <cmath>

namespace bw {

namespace {
constexpr float kPi = 3.14159265358979f;
// Overshoot of the back curves, and its in-out variant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

namespace easing {

float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }

float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

float backInOut(float t) {
    t *= 2;
    if (t < 1) return t * t * ((kBackInOut + 1) * t - kBackInOut) / 2;
    t -= 2;
    return t * t * ((kBackInOut + 1) * t + kBackInOut) / 2 + 1;
}

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

float elasticOut(float t, float period) {
    // The formula at t = 1 leaves a small rest (about 1.0005 for period 0.3), so the ends are
    // returned as they are.
    if (t <= 0 || t >= 1) return t;
    if (period <= 0) period = 0.3f;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// Four arcs of one parabola. 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75,
// and the next starts from 1, dips to 0.75 and returns.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace easing

bool ActionEase::init(ActionInterval* inner, float param) {
    if (!inner) return false;
    inner_ = inner;
    param_ = param;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends skip the curve, so rounding in ease() cannot spoil the end state.
    if (t <= 0)
        inner_->update(0);
    else
        inner_->update(t >= 1 ? 1.0f : ease(t));
}

float EaseIn::ease(float t) const { return std::pow(t, param_); }
float EaseOut::ease(float t) const { return std::pow(t, 1 / param_); }

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, param_);
    return 1 - 0.5f * std::pow(2 - t, param_);
}

float EaseSineIn::ease(float t) const { return easing::sineIn(t); }
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }
float EaseBackIn::ease(float t) const { return easing::backIn(t); }
float EaseBackOut::ease(float t) const { return easing::backOut(t); }
float EaseBackInOut::ease(float t) const { return easing::backInOut(t); }
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, param_); }
float EaseBounceOut::ease(float t) const { return easing::bounceOut(t); }

}  // namespace bw
