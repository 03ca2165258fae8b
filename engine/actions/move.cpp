/*
 * Moves a node in a straight line over a duration. MoveBy hands track_ the node's present position
 * together with the offset due at t, whereas MoveTo overwrites the position with a point between
 * start_ and end_. Both read the node in startWithTarget, which must come before update.
 */
#include "engine/actions/move.h"

#include "engine/scene/node.h"

namespace bw {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    track_.begin(target->getPosition());
}

void MoveBy::update(float t) {
    if (!target_) return;
    // The last step uses delta_ itself, so the final offset carries no rounding from the
    // multiplication.
    Vec2 offset = t == 1 ? delta_ : delta_ * t;
    target_->setPosition(track_.next(target_->getPosition(), offset));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not in init, so earlier actions may move the node first.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(Vec2(tween(start_.x, end_.x, t), tween(start_.y, end_.y, t)));
}

}  // namespace bw
