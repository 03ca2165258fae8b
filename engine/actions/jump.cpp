/*
 * Moves a node along a straight line with parabolic hops added to y. Both actions take the hop
 * height from jumpHeightAt; JumpBy feeds offsets through track_, while JumpTo computes absolute
 * positions from start_ and end_. startWithTarget must run before update, because it records the
 * starting position.
 */
#include "engine/actions/jump.h"

#include <cmath>

#include "engine/scene/node.h"

namespace bw {

float jumpHeightAt(float t, float height, int jumps) {
    // With no jumps the path is a plain straight move; both ends give exactly zero height.
    if (t == 0 || t == 1 || jumps <= 0) return 0;
    // The fraction within the current hop: with 2 jumps, t = 0.25 gives hop 0.5, and 4 * 0.5 * 0.5
    // = 1 yields the full height.
    float hop = std::fmod(t * float(jumps), 1.0f);
    return height * 4 * hop * (1 - hop);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the delta is negated; the height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    track_.begin(target->getPosition());
}

void JumpBy::update(float t) {
    if (!target_) return;
    Vec2 offset = t == 1 ? delta_ : Vec2(delta_.x * t, delta_.y * t + jumpHeightAt(t, height_, jumps_));
    target_->setPosition(track_.next(target_->getPosition(), offset));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    target_->setPosition(Vec2(tween(start_.x, end_.x, t),
                              tween(start_.y, end_.y, t) + jumpHeightAt(t, height_, jumps_)));
}

}  // namespace bw
