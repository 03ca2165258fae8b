#pragma once
// A recipe step for the tests: the template with a stub addSprites that
// records what it saw, a vocal table of two clips, a stir cue and a route
// that counts its calls.
#include <string>

#include "common/base_screen.h"
#include "common/sprite_helpers.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

class TemplateTestScene : public BaseScreen {
public:
    // Parameters the next scene is built with (tests change them first).
    static StepSetup& nextSetup() {
        static StepSetup setup;
        return setup;
    }
    static StepSetup defaultSetup() {
        StepSetup s;
        s.background = "scene_bg3.png";
        s.table = "scene_bg4.png";
        s.tableHeight = 444.111725f;
        s.yOffsetFactor = 444.111725f;
        s.choiseLevel = 1;
        s.banner = BannerCall::kShow;
        return s;
    }

    // Whether the next scene's input pause stops what the background runs.
    static bool& nextStopsBackground() {
        static bool stops = false;
        return stops;
    }

    static bw::Scene* createScene() { return createSceneWith<TemplateTestScene>(); }
    static TemplateTestScene* create() { return createLayer<TemplateTestScene>(); }

    TemplateTestScene() = default;

    // What addSprites saw and made.
    bw::Sprite* setupSprite = nullptr;
    bw::Scene* runningDuringSetup = nullptr;
    int touchesBegan = 0;
    int touchesEnded = 0;
    int routes = 0;
    double routeTime = -1;
    int toolEntries = 0;
    int toolEntriesDuringSetup = -1;
    bool stopsBackground = nextStopsBackground();

public:  // overrides, public so the tests can call them
    StepSetup stepSetup() const override { return nextSetup(); }
    bool pauseStopsBackground() const override { return stopsBackground; }

    void addSprites() override {
        runningDuringSetup = bw::Director::getInstance()->getRunningScene();
        setupSprite = CreatSprite(this, "BE1_pan.png", bw::Vec2(384, 512), 5);
        toolEntriesDuringSetup = toolEntries;
    }

    void ToolEntry() override { ++toolEntries; }

    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) override {
        if (!touchPrologue(touches)) return;
        ++touchesBegan;
    }
    void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event) override {
        if (!touchPrologue(touches)) return;
        ++touchesEnded;
        BaseScreen::onTouchesEnded(touches, event);  // the template's own: logs the point
    }

    const char* vocalClip(int number) const override {
        switch (number) {
            case 1: return "add oil in pan.mp3";
            case 2: return "add onion.mp3";
            default: return nullptr;
        }
    }

    void DelaySound(int code) override {
        if (code == 4) {
            startStirLoop();
            return;
        }
        BaseScreen::DelaySound(code);
    }

    void nextRoute() override {
        ++routes;
        routeTime = bw::Director::getInstance()->getTotalTime();
    }
};
