#pragma once
// Small actions for the engine's own tests.
#include <functional>
#include <vector>

#include "engine/actions/action.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace bw::test {

// A running scene, ticked once, with a plain node on it to run actions on.
class NodeOnStageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runEmptyScene();
        tickFrames(1);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

// Moves its target by `delta` over its duration and records every update.
class TestMove : public ActionInterval {
public:
    static TestMove* create(float duration, Vec2 delta) {
        auto* a = new TestMove();
        a->initWithDuration(duration);
        a->delta_ = delta;
        a->autorelease();
        return a;
    }
    Action* clone() const override { return create(duration_, delta_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getPosition();
    }
    void update(float t) override {
        updates.push_back(t);
        if (target_) target_->setPosition(start_ + delta_ * t);
    }
    std::vector<float> updates;

private:
    Vec2 delta_, start_;
};

// Calls a closure once.
class TestCall : public ActionInstant {
public:
    static TestCall* create(std::function<void()> fn) {
        auto* a = new TestCall();
        a->fn_ = std::move(fn);
        a->autorelease();
        return a;
    }
    Action* clone() const override { return create(fn_); }
    void update(float) override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

// An interval action that runs a closure on every step.
class TestEveryStep : public ActionInterval {
public:
    static TestEveryStep* create(float duration, std::function<void(float)> fn) {
        auto* a = new TestEveryStep();
        a->initWithDuration(duration);
        a->fn_ = std::move(fn);
        a->autorelease();
        return a;
    }
    Action* clone() const override { return create(duration_, fn_); }
    void update(float t) override {
        if (fn_) fn_(t);
    }

private:
    std::function<void(float)> fn_;
};

}  // namespace bw::test
