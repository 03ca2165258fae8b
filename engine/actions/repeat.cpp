#include "engine/actions/repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/tween.h"

namespace bw {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) { return initRepeat(action, times, false); }

bool Repeat::initRepeat(FiniteTimeAction* action, unsigned times, bool forever) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    forever_ = forever;
    innerDuration_ = std::max(0.0f, action->getDuration());
    // The nominal duration only matters to parents; the repeat itself
    // counts cycles.
    return initWithDuration(forever ? 0.0f : float(innerDuration_ * double(times)));
}

Repeat* Repeat::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

Repeat* Repeat::reverse() const {
    auto* r = static_cast<FiniteTimeAction*>(inner_->reverse());
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    cycleTime_ = 0;
    active_ = true;
    innerRunning_ = cyclesLeft();
    if (innerRunning_) inner_->startWithTarget(target);
    done_ = !innerRunning_;
}

void Repeat::stop() {
    active_ = false;
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const { return done_; }

void Repeat::step(float dt) {
    if (done_ || !active_) return;
    cycleTime_ += dt;
    advance();
}

void Repeat::update(float t) {
    if (done_ || !active_) return;
    if (forever_ || innerDuration_ <= 0) {
        // Driven from outside without a usable time scale: one cycle per call.
        cycleTime_ = innerDuration_;
        advance();
        return;
    }
    const double time = t >= 1 ? innerDuration_ * double(times_) : double(t) * getDuration();
    const double cycle = std::floor((time + kActionTimeEpsilon) / innerDuration_);
    // Catch up with the cycle that `time` falls in, then time within it.
    while (active_ && !done_ && double(completed_) < cycle) {
        cycleTime_ = innerDuration_;
        advance();
    }
    if (!active_ || done_) return;
    cycleTime_ = std::max(0.0, time - cycle * innerDuration_);
    advance();
}

void Repeat::advance() {
    while (active_ && innerRunning_) {
        FiniteTimeAction* inner = inner_.get();
        if (!timeReached(cycleTime_, innerDuration_)) {
            inner->update(float(std::clamp(cycleTime_ / innerDuration_, 0.0, 1.0)));
            return;
        }
        inner->update(1);
        // A call-back inside the cycle may have stopped this repeat.
        if (!active_ || !innerRunning_) return;
        inner->stop();
        ++completed_;
        if (!cyclesLeft()) {
            innerRunning_ = false;
            done_ = true;
            return;
        }
        inner->startWithTarget(target_);
        if (innerDuration_ <= 0) {
            cycleTime_ = 0;
            return;  // the next zero-length cycle waits for the next step
        }
        cycleTime_ -= innerDuration_;
        // Float noise at a cycle boundary is dropped so cycles do not drift.
        if (std::fabs(cycleTime_) <= kActionTimeEpsilon) cycleTime_ = 0;
        if (cycleTime_ <= 0) {
            cycleTime_ = 0;
            inner->update(0);
            return;
        }
    }
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createAutoreleased<RepeatForever>(action); }

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<FiniteTimeAction*>(getInnerAction()->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    auto* r = static_cast<FiniteTimeAction*>(getInnerAction()->reverse());
    return r ? create(r) : nullptr;
}

}  // namespace bw
