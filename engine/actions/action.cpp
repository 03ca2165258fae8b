/*
 * Keeps time for actions and turns it into progress. startWithTarget() resets the clock, and
 * step() adds to it and calls update() with the fraction reached. Once an action is done, later
 * steps apply nothing until the next start.
 */
#include "engine/actions/action.h"

#include <algorithm>

namespace bw {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    duration_ = d > 0 ? d : 0;
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    firstTick_ = false;
    elapsed_ += dt;
    // A zero duration ends on the first step, so the division below never sees zero.
    if (duration_ <= 0 || elapsed_ + kActionTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        return;
    }
    update(float(std::max(0.0, elapsed_ / duration_)));
}

bool ActionInterval::isDone() const { return done_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    // Set before update(), so a nested step() cannot run it twice.
    done_ = true;
    update(1.0f);
}

}  // namespace bw
