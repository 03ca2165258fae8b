#pragma once
// A running scene on a fresh engine; each touch helper queues one touch
// event at engine coordinates and ticks once, so it has been delivered
// when the helper returns.
#include "engine/base/ref.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace bw_test {

class StageTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runEmptyScene();
        tick(2);
    }

    static void tick(int frames = 1) { bw::test::tickFrames(frames); }
    static void began(const bw::Vec2& p, int id = 1) {
        bw::test::touchBegan(id, p);
        tick();
    }
    static void moved(const bw::Vec2& p, int id = 1) {
        bw::test::touchMoved(id, p);
        tick();
    }
    static void ended(const bw::Vec2& p, int id = 1) {
        bw::test::touchEnded(id, p);
        tick();
    }
    // Starts the test over on a fresh engine (for tables of cases).
    void restart() {
        touchesBehind_ = 0;
        SetUp();
    }

    // A node behind everything that counts the touches reaching it.
    void addTouchCounterBehind() {
        bw::Node* back = bw::Node::create();
        scene_->addChild(back, -100);
        auto* listener = bw::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](bw::Touch*, bw::Event*) {
            ++touchesBehind_;
            return true;
        };
        bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
    }

    bw::Scene* scene_ = nullptr;
    int touchesBehind_ = 0;
};

}  // namespace bw_test
