#pragma once
// Pop-up tests: a template scene runs as the opener; pop-ups are opened on it
// the way the scenes open them, and the web is the fake web service.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <thread>

#include <gtest/gtest.h>

#include "app/globals.h"
#include "common/base_screen.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "support/web_service_fixture.h"
#include "support/game_test.h"

// `lines` holds `wanted` in this order, other lines between them.
inline ::testing::AssertionResult logHasInOrder(const std::vector<std::string>& lines,
                                                const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < wanted.size() && line == wanted[next]) ++next;
    if (next == wanted.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing \"" << wanted[next] << "\"";
}

// A plain template scene that opens pop-ups.
class OpenerScreen : public BaseScreen {
protected:
    StepSetup stepSetup() const override {
        StepSetup setup;
        setup.background = "opener_bg.png";
        setup.table = "opener_table.png";
        return setup;
    }
};

class PopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startOpener();
    }

    // A new opener scene as the running scene, its input on.
    void startOpener() {
        bw::Scene* scene = BaseScreen::createSceneWith<OpenerScreen>();
        auto* director = bw::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        tickFrames(1);
        opener = static_cast<OpenerScreen*>(scene->getChildren().front());
        tick(1.1f);  // the template's TouchOff(1)
    }

    // The opener's side of the protocol: input off, selector, factory, add.
    template <class Popup>
    Popup* open(int& selector, int code, int z, int tag = -1, bool inputOff = true) {
        if (inputOff) opener->TouchStatus(false);
        selector = code;
        Popup* popup = Popup::create();
        if (!popup) return nullptr;
        if (tag >= 0) {
            opener->addChild(popup, z, tag);
        } else {
            opener->addChild(popup, z);
        }
        return popup;
    }

    bool openerInputOn() const { return opener->touchListener && opener->touchListener->isEnabled(); }

    // The world point at the centre of a node.
    static bw::Vec2 centreOf(const bw::Node* node) {
        const bw::Size size = node->getContentSize();
        return node->convertToWorldSpace(bw::Vec2(size.width / 2, size.height / 2));
    }

    // Ticks frame by frame (web answers arrive on the engine thread at a
    // tick) until the condition holds; false after the real-time limit.
    bool waitFor(const std::function<bool()>& condition, int limitMs = 30000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            tickFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Ticks for a while in real time, for answers that must change nothing.
    void settle(int ms = 150) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            tickFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The opener's scene goes while an answer is held back, then the answer
    // is let go: at once (the scene and its pop-ups are gone when it comes),
    // or through the router's 1.5 s fade (it comes while the old scene still
    // fades out). Afterwards the new opener runs with its input off, so a
    // stray closed signal would switch it on.
    void leaveWhileAnswerHeld(bwtest::FakeWebService& web, bool throughFade) {
        bw::Scene* next = BaseScreen::createSceneWith<OpenerScreen>();
        if (throughFade) {
            bw::Director::getInstance()->replaceScene(bw::TransitionFade::create(1.5f, next));
            tick(0.3f);
            releaseHeldAnswer(web);
            tick(2);  // the fade and the new scene's TouchOff(1) are over
        } else {
            bw::Director::getInstance()->replaceScene(next);
            tick(2);
        }
        opener = static_cast<OpenerScreen*>(next->getChildren().front());
        opener->TouchStatus(false);
        if (!throughFade) releaseHeldAnswer(web);
        settle();
    }

    bool hasChild(bw::Node* child) const {
        for (bw::Node* c : opener->getChildren())
            if (c == child) return true;
        return false;
    }

    OpenerScreen* opener = nullptr;

private:
    void releaseHeldAnswer(bwtest::FakeWebService& web) {
        const int answered = web.server().answeredCount();
        web.server().releaseHeld();
        // A request cancelled on the client's side may never be answered.
        web.server().waitForAnswered(answered + 1, 1000);
        settle(50);
    }
};

// Pop-ups fed by the fake web service: a portrait screen, online, on the
// title's flow (isSplash), and the files of the writable directory.
class WebPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        deviceOrientation = 2;
        isSplash = true;
        setOnline(true);
    }

    std::string file(const std::string& name) const { return writableDir + name; }
    bool fileExists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    std::string readFile(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

    bwtest::FakeWebService web;
};

