/*
 * Turns a node over a duration. RotateTo sets angles between the one read at start and a fixed
 * end, while RotateBy passes a growing offset and the node's present angle through track_. Each
 * needs startWithTarget before update to record the starting angle.
 */
#include "engine/actions/rotate.h"

#include "engine/scene/node.h"

namespace bw {

RotateTo* RotateTo::create(float duration, float angle) { return createAutoreleased<RotateTo>(duration, angle); }

bool RotateTo::init(float duration, float angle) {
    end_ = angle;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    // Going from 350 to 10 passes through 180 instead of crossing 360.
    if (target_) target_->setRotation(tween(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float delta) { return createAutoreleased<RotateBy>(duration, delta); }

bool RotateBy::init(float duration, float delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    track_.begin(target->getRotation());
}

void RotateBy::update(float t) {
    if (!target_) return;
    // At the end delta_ is used unmultiplied, so the full turn is applied without rounding.
    float offset = t == 1 ? delta_ : delta_ * t;
    target_->setRotation(track_.next(target_->getRotation(), offset));
}

}  // namespace bw
