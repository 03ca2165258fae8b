/*
 * Plays child actions in order by turning overall progress into a time and comparing it with each
 * child's end time. One update can finish several children and start the next, with current_ and
 * currentStarted_ marking the place between calls. startWithTarget only resets this place; the
 * first child starts in the first update.
 */
#include "engine/actions/sequence.h"

#include <algorithm>

#include "engine/actions/tween.h"

namespace bw {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double end = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) break;
        // Negative durations count as zero, so end times never decrease.
        end += std::max(0.0f, action->getDuration());
        actions_.emplace_back(action);
        // Durations 1, 0 and 2 give ends 1, 1 and 3.
        ends_.push_back(end);
    }
    total_ = end;
    return initWithDuration(float(total_));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const auto& a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto* r = static_cast<FiniteTimeAction*>((*it)->reverse());
        // One child that cannot be reversed makes the whole reverse fail.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    active_ = true;
}

void Sequence::stop() {
    active_ = false;
    // Only a child that was started is stopped; finished ones were stopped in update.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // At full progress the stored double total is used, so the last end is reached without
    // rounding.
    const double time = t >= 1 ? total_ : double(t) * total_;
    while (active_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            // Started only after the previous child's final update, so it reads the state that
            // child left.
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double begin = current_ ? ends_[current_ - 1] : 0.0;
        const double end = ends_[current_];
        if (!timeReached(time, end)) {
            // With ends 1, 1 and 3, time 2 puts the third child at (2 - 1) / (3 - 1) = 0.5.
            double local = (time - begin) / (end - begin);
            action->update(float(std::clamp(local, 0.0, 1.0)));
            return;
        }
        action->update(1);
        // A call-back may have stopped this sequence (or restarted it).
        if (!active_ || actions_[current_].get() != action || !currentStarted_) return;
        action->stop();
        currentStarted_ = false;
        ++current_;
    }
}

}  // namespace bw
