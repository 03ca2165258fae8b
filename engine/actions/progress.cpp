/*
 * Animates the percentage of a progress timer. On start the target is cast once and kept in
 * timer_, and update writes the value between from_ and to_ through it. ProgressTo reads its
 * starting value from the timer, while ProgressFromTo has both ends given and can therefore swap
 * them to reverse.
 */
#include "engine/actions/progress.h"

#include "engine/actions/tween.h"
#include "engine/base/log.h"
#include "engine/ui/progress_timer.h"

namespace bw {
namespace {

ProgressTimer* progressTimerOf(Node* target) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // A null target gives null without a message; only a node of another type is logged, once per
    // start.
    if (!timer && target) bw::log("Progress action: the target is not a progress timer; nothing changes");
    return timer;
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    to_ = percentage;
    return initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = progressTimerOf(target);
    // Without a timer the starting value is unused, since update then does nothing.
    from_ = timer_ ? timer_->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // timer_ is not reset by this class when the action stops, so target_ is tested as well.
    if (timer_ && target_) timer_->setPercentage(tween(from_, to_, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return createAutoreleased<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = progressTimerOf(target);
}

void ProgressFromTo::update(float t) {
    if (timer_ && target_) timer_->setPercentage(tween(from_, to_, t));
}

}  // namespace bw
