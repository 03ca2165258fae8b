#pragma once
// Repeats an action a number of times (up to 4294967295) or forever. Cycles
// are counted in an integer and timed within the current cycle, so an
// endless repeat stays exact however long it runs; every cycle runs the
// inner action's instant actions once. A zero-length inner action runs at
// most one cycle per step.
#include <cstdint>

#include "engine/actions/action.h"

namespace bw {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    // Progress t of the whole repeat, for parents that drive it (sequence).
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }
    std::uint64_t getCompletedCycles() const { return completed_; }

protected:
    bool initRepeat(FiniteTimeAction* action, unsigned times, bool forever);
    bool forever_ = false;

private:
    bool cyclesLeft() const { return forever_ || completed_ < times_; }
    // Runs the current cycle up to cycleTime_, finishing and restarting
    // cycles as their end is reached.
    void advance();

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    double innerDuration_ = 0;
    double cycleTime_ = 0;
    std::uint64_t completed_ = 0;
    bool innerRunning_ = false;
    bool active_ = false;
};

class RepeatForever : public Repeat {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action) { return initRepeat(action, 0, true); }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
};

}  // namespace bw
