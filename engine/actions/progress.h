/*
 * Declares two timed actions that drive a progress timer, one starting from the timer's own value
 * and one from a given value. Each keeps its settings from init and finds the timer again on every
 * start.
 */
#pragma once
// Percentage changes of a ProgressTimer (0..100), linear unless eased.
#include "engine/actions/action.h"

namespace bw {

class ProgressTimer;

// From the timer's percentage at start to `percentage`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 100;
    // Overwritten on every start, so it is not a setting and clone does not pass it on.
    float from_ = 0;
    // Not owned; null when the target is not a progress timer.
    ProgressTimer* timer_ = nullptr;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    bool init(float duration, float from, float to);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0;
    float to_ = 100;
    ProgressTimer* timer_ = nullptr;
};

}  // namespace bw
