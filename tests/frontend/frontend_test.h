#pragma once
// Front-end scene tests: the scene classes found on stage (also inside the
// router's fade), and the scenes opened as the router opens them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_scene.h"
#include "support/game_test.h"
#include "support/tick_until.h"

class FrontendTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setLaunchScales();
    }

    // The scale globals as the launch derives them from the visible size.
    static void setLaunchScales() {
        const bw::Size size = bw::Director::getInstance()->getVisibleSize();
        GolbalscaleX = size.width / 768;
        GolbalscaleY = size.height / 1024;
        GolbalScal = GolbalscaleX < GolbalscaleY ? GolbalscaleX : GolbalscaleY;
    }

    // The layer of class Screen on stage: in the running scene, or in the
    // scene a running fade brings in.
    template <class Screen>
    Screen* onStage() const {
        bw::Scene* scene = runningScene();
        if (auto* fade = dynamic_cast<bw::TransitionScene*>(scene)) scene = fade->getInScene();
        return firstChildOf<Screen>(scene);
    }

    // The scene opened directly, without the fade, and on stage after a frame.
    template <class Screen>
    Screen* openDirectly() {
        bw::Scene* scene = Screen::createScene();
        auto* director = bw::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        tickFrames(1);
        return firstChildOf<Screen>(scene);
    }

    // Ticks until the condition holds (web answers come at a tick); false
    // after a generous real-time limit.
    static bool waitFor(const std::function<bool()>& condition) { return bw::test::tickUntil(condition); }
    // Ticks for a while in real time, for answers that must change nothing.
    static void settle(int ms = 150) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        bw::test::tickUntil([end] { return std::chrono::steady_clock::now() >= end; });
    }

    // Ticks until the fade into the next scene is over.
    void finishFade() {
        for (int i = 0; i < 200 && bw::Director::getInstance()->isInTransition(); ++i) tickFrames(1);
    }

    static int count(const std::vector<std::string>& items, const std::string& item) {
        int n = 0;
        for (const auto& i : items) n += i == item ? 1 : 0;
        return n;
    }

    // The world point at the centre of a node's content.
    static bw::Vec2 centreOf(const bw::Node* node) {
        const bw::Size size = node->getContentSize();
        return node->convertToWorldSpace(bw::Vec2(size.width / 2, size.height / 2));
    }
};
