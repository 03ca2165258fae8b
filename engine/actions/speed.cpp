/*
 * Runs an inner action at a changed pace by scaling the time passed to its step. Starting,
 * stopping and completion all follow the inner action, so this class keeps no clock of its own.
 */
#include "engine/actions/speed.h"

namespace bw {

Speed* Speed::create(ActionInterval* inner, float speed) { return createAutoreleased<Speed>(inner, speed); }

bool Speed::init(ActionInterval* inner, float speed) {
    if (!inner) return false;
    inner_ = inner;
    speed_ = speed;
    return true;
}

Speed* Speed::clone() const { return create(static_cast<ActionInterval*>(inner_->clone()), speed_); }

Speed* Speed::reverse() const {
    auto* r = static_cast<ActionInterval*>(inner_->reverse());
    // The reverse keeps the same speed, or is null if the inner action has none.
    return r ? create(r, speed_) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2 a step of 0.1 advances the inner action by 0.2; at 0 it gets no time.
    inner_->step(dt * speed_);
}

bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace bw
