/*
 * Tints a node by blending each colour channel from a start colour, read from the target when the
 * action starts, towards an end value. startWithTarget therefore has to run before update, which
 * rebuilds the whole colour from that start and the progress t, so a colour set by other code in
 * between is overwritten. clone and reverse pass on only the parameters, not the captured start.
 */
#include "engine/actions/tint.h"

#include "engine/actions/tween.h"
#include "engine/scene/node.h"

namespace bw {

TintTo* TintTo::create(float duration, const Color3B& color) { return createAutoreleased<TintTo>(duration, color); }

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(tweenByte(start_.r, end_.r, t), tweenByte(start_.g, end_.g, t),
                              tweenByte(start_.b, end_.b, t)));
}

TintBy* TintBy::create(float duration, short dr, short dg, short db) {
    return createAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, short dr, short dg, short db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
TintBy* TintBy::reverse() const { return create(duration_, short(-dr_), short(-dg_), short(-db_)); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum is formed in float, so it can pass 255 before tweenByte clamps the blend: from 200
    // with delta 100, t = 0.5 gives 250 and t = 1 gives 300, stored as 255.
    auto channel = [t](std::uint8_t from, short delta) { return tweenByte(from, float(from) + delta, t); };
    target_->setColor(Color3B(channel(start_.r, dr_), channel(start_.g, dg_), channel(start_.b, db_)));
}

}  // namespace bw
