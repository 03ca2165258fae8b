#pragma once
// Base classes of actions. Timing is exact for a fixed-step loop: an interval
// action of duration d finishes on the first step at which its elapsed time
// reaches d, and then its end state is applied exactly (update(1)).
#include "engine/base/ref.h"

namespace bw {

class Node;

// Elapsed time within this much of a duration counts as having reached it,
// so sums of float frame steps land on the intended tick.
constexpr double kActionTimeEpsilon = 1e-5;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds of engine time.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;          // not retained: the node owns its actions
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return float(elapsed_); }

protected:
    // Accumulated in double: long actions stay exact over thousands of steps.
    double elapsed_ = 0;
    bool firstTick_ = true;
    bool done_ = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    bool done_ = false;
};

}  // namespace bw
