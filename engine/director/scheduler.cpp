/*
 * Runs keyed timers, each a separate heap object in one vector kept in scheduling order. An update
 * steps the action manager, then walks the timers and fires those that are due. Removal only marks
 * a timer dead while an update is running, and compact frees the dead ones after the loop, so
 * callbacks may schedule and unschedule freely. Frame numbers keep a new timer from running in the
 * tick that created it.
 */
#include "engine/director/scheduler.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"

namespace bw {

Scheduler::Scheduler() { timers_.reserve(64); }

Scheduler::~Scheduler() {
    for (Timer* t : timers_) delete t;
}

Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
    // Dead timers are skipped, so a key can be scheduled again before its old timer is freed.
    for (Timer* t : timers_)
        if (!t->dead && t->target == target && t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(const Callback& cb, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    // An existing timer keeps its callback, repeat count, delay and pause state; the new values
    // for those are ignored.
    if (Timer* existing = find(key, target)) {
        existing->interval = interval > 0 ? interval : 0;
        return;
    }
    auto* t = new Timer();
    t->target = target;
    t->key = key;
    t->callback = cb;
    t->interval = interval > 0 ? interval : 0;
    t->delay = delay > 0 ? delay : 0;
    t->inDelay = delay > 0;
    t->repeat = repeat;
    // A pause is remembered per target, so it also holds for timers scheduled after pauseTarget.
    t->paused = paused || pausedTargets_.count(target) != 0;
    // Scheduled during tick n (or after it): first runs in tick n + 1.
    t->addedInFrame = frame_;
    timers_.push_back(t);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = find(key, target)) {
        t->dead = true;
        needsCompaction_ = true;
        if (!updating_) compact();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer* t : timers_)
        if (t->target == target && !t->dead) {
            t->dead = true;
            needsCompaction_ = true;
        }
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (Timer* t : timers_) t->dead = true;
    needsCompaction_ = true;
    pausedTargets_.clear();
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
    for (Timer* t : timers_)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
    for (Timer* t : timers_)
        if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

// Pauses are recorded by address, so without this a new object placed at the same address would
// start out paused.
void Scheduler::forgetTarget(const void* target) { pausedTargets_.erase(target); }

std::size_t Scheduler::getTimerCount() const {
    std::size_t n = 0;
    for (const Timer* t : timers_)
        if (!t->dead) ++n;
    return n;
}

void Scheduler::beginFrame() {
    ++frame_;
    frameBegun_ = true;
}

void Scheduler::fire(Timer& t, float dt) {
    ++t.runs;
    // `repeat` counts the runs after the first: with 2, the third call marks the timer dead; with
    // 0, the first one does.
    if (t.repeat != kRepeatForever && t.runs > t.repeat) {
        // Last run: mark first, so the callback may schedule the key anew.
        t.dead = true;
        needsCompaction_ = true;
    }
    // The callback may unschedule or schedule anything; the timer object
    // stays allocated until the compaction after the loop.
    Callback& cb = t.callback;
    cb(dt);
}

void Scheduler::update(float dt) {
    if (!frameBegun_) beginFrame();
    updating_ = true;
    if (actionManager_) actionManager_->update(dt);

    // Callbacks append to the vector, so the count is fixed up front and timers are reached by
    // index; growth may move the vector's storage but not the timers.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = *timers_[i];
        if (t.dead || t.paused || t.addedInFrame >= frame_) continue;
        if (t.interval <= 0 && !t.inDelay) {
            fire(t, dt);
            continue;
        }
        t.elapsed += dt;
        if (t.inDelay) {
            if (t.elapsed + kActionTimeEpsilon < t.delay) continue;
            // Time beyond the delay counts towards the interval. With delay 1, interval 0.5 and a
            // step of 1.75, the timer fires for the delay, fires once more for the interval, and
            // keeps 0.25.
            t.elapsed -= t.delay;
            t.inDelay = false;
            fire(t, float(t.delay));
            if (t.interval <= 0) {
                t.elapsed = 0;
                continue;
            }
        }
        // All conditions are tested again after each run, because the callback may kill or pause
        // the timer, or set its interval to 0, which would otherwise loop forever.
        while (!t.dead && !t.paused && t.interval > 0 && t.elapsed + kActionTimeEpsilon >= t.interval) {
            t.elapsed -= t.interval;
            fire(t, float(t.interval));
        }
    }
    updating_ = false;
    frameBegun_ = false;
    if (needsCompaction_) compact();
}

void Scheduler::compact() {
    needsCompaction_ = false;
    // remove_if keeps the survivors in order, which preserves the order in which callbacks run.
    auto end = std::remove_if(timers_.begin(), timers_.end(), [](Timer* t) {
        if (!t->dead) return false;
        delete t;
        return true;
    });
    timers_.erase(end, timers_.end());
}

}  // namespace bw
