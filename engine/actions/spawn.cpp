/*
 * Drives several child actions from one clock. Starting the spawn starts every child at once; each
 * update turns progress into a time and scales it to each child's own duration. A child's running
 * flag is cleared when it ends, so later updates and stop pass over it.
 */
#include "engine/actions/spawn.h"

#include <algorithm>

#include "engine/actions/tween.h"

namespace bw {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        // The first null ends the list, and later entries are ignored.
        if (!action) break;
        Track track;
        track.action = action;
        track.duration = std::max(0.0f, action->getDuration());
        total_ = std::max(total_, track.duration);
        tracks_.push_back(track);
    }
    return initWithDuration(float(total_));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(tracks_.size());
    for (const auto& t : tracks_) copies.push_back(static_cast<FiniteTimeAction*>(t.action->clone()));
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(tracks_.size());
    // Children keep their order and all still start at time zero, so a reversed short child plays
    // at the beginning, not at the end.
    for (const auto& t : tracks_) {
        auto* r = static_cast<FiniteTimeAction*>(t.action->reverse());
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    active_ = true;
    for (auto& t : tracks_) {
        t.action->startWithTarget(target);
        t.running = true;
    }
}

void Spawn::stop() {
    active_ = false;
    for (auto& t : tracks_) {
        // Children that already ended were stopped in update and must not be stopped twice.
        if (t.running) t.action->stop();
        t.running = false;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = t >= 1 ? total_ : double(t) * total_;
    for (auto& track : tracks_) {
        if (!active_) return;  // a call-back stopped the spawn
        if (!track.running) continue;
        if (!timeReached(time, track.duration)) {
            // With durations 1 and 3, t = 0.5 means time 1.5: the first child ends and the second
            // is at 0.5.
            track.action->update(float(std::clamp(time / track.duration, 0.0, 1.0)));
            continue;
        }
        track.action->update(1);
        // The final update may have stopped the spawn, which has then stopped this child too.
        if (!active_ || !track.running) return;
        // Cleared before the stop call, so a nested stop of the spawn skips this child.
        track.running = false;
        track.action->stop();
    }
}

}  // namespace bw
