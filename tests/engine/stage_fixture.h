#pragma once
// A running scene on a fresh engine, fed with touches in engine
// coordinates and ticked by fixed steps of 1/60 s.
#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"

namespace bw_test {

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::resetEngineForTests();
        scene_ = bw::Scene::create();
        director()->runWithScene(scene_);
        tick(2);
    }
    void TearDown() override { bw::resetEngineForTests(); }

    static bw::Director* director() { return bw::Director::getInstance(); }
    static bw::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) director()->tick(1.f / 60);
    }
    static bw::Vec2 toView(const bw::Vec2& p) { return bw::Vec2(p.x, director()->getVisibleSize().height - p.y); }
    static void began(const bw::Vec2& p, int id = 1) {
        dispatcher()->injectTouchBegan(id, toView(p));
        tick();
    }
    static void moved(const bw::Vec2& p, int id = 1) {
        dispatcher()->injectTouchMoved(id, toView(p));
        tick();
    }
    static void ended(const bw::Vec2& p, int id = 1) {
        dispatcher()->injectTouchEnded(id, toView(p));
        tick();
    }

    // A node behind everything that counts the touches reaching it.
    int* addTouchCounterBehind() {
        bw::Node* back = bw::Node::create();
        scene_->addChild(back, -100);
        auto* listener = bw::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](bw::Touch*, bw::Event*) {
            ++touchesBehind_;
            return true;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
        return &touchesBehind_;
    }

    bw::Scene* scene_ = nullptr;
    int touchesBehind_ = 0;
};

}  // namespace bw_test
