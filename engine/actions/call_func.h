#pragma once
// Calls a closure once, when the action runs (inside a sequence: on the very
// step at which the sequence reaches it).
#include <functional>

#include "engine/actions/action.h"

namespace bw {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// Same, handing the closure the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace bw
