#pragma once
// Timed callbacks keyed per target. Callbacks run in the order they were
// scheduled. A callback scheduled during tick n first runs in tick n + 1;
// intervals count engine time exactly (several runs in one tick when a step
// is longer than the interval). A steady-state update allocates nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace bw {

class ActionManager;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `cb` every `interval` seconds (0: every tick), first after `delay`
    // (when > 0) and then `repeat` more times (kRepeatForever: until
    // unscheduled). The same key on the same target only takes the new
    // interval. A target that is paused, or `paused` = true, waits.
    void schedule(const Callback& cb, const void* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void schedule(const Callback& cb, const void* target, const std::string& key, float interval, bool paused) {
        schedule(cb, target, key, interval, kRepeatForever, 0, paused);
    }
    // Runs once after `delay` seconds (0: on the next tick).
    void scheduleOnce(const Callback& cb, const void* target, const std::string& key, float delay, bool paused = false) {
        schedule(cb, target, key, 0, 0, delay, paused);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Drops the pause record of a target that is going away.
    void forgetTarget(const void* target);

    // The action manager steps first in every update.
    void setActionManager(ActionManager* manager) { actionManager_ = manager; }

    // Marks the start of a tick; update() does it itself when not called.
    void beginFrame();
    void update(float dt);

    std::size_t getTimerCount() const;

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned long long runs = 0;
        bool inDelay = false;
        bool paused = false;
        bool dead = false;
        std::uint64_t addedInFrame = 0;
    };
    Timer* find(const std::string& key, const void* target) const;
    void fire(Timer& t, float dt);
    void compact();

    std::vector<Timer*> timers_;
    std::unordered_set<const void*> pausedTargets_;
    ActionManager* actionManager_ = nullptr;
    std::uint64_t frame_ = 0;
    bool frameBegun_ = false;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace bw
