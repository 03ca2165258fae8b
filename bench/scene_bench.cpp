// The heaviest scene of the game (the one with the most nodes among those
// listed below) with a praise burst running, drawn as the host draws a
// 768 x 1024 frame (and a phone's 1080 x 1920, where every sprite is
// scaled): on one core, and in bands on all of them. A step made
// from the template (full-screen background, table, a crowded table top)
// is listed beside the recipe steps. BM_SceneFrame gives every listed
// scene's frame on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/base_screen.h"
#include "common/particle_helpers.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/platform/file_utils.h"
#include "engine/render/frame.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/render/worker_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "frontend/level_select.h"
#include "frontend/loading_screen.h"
#include "frontend/main_screen.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "recipes/egg_chilli_toast/level4.h"
#include "recipes/egg_chilli_toast/level4_1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "recipes/egg_puff/level5.h"
#include "recipes/egg_puff/level5_1.h"
#include "recipes/egg_puff/level5_2.h"
#include "recipes/egg_puff/levle5_3.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/masala_egg_curry/level6.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "serving/eating_screen.h"
#include "serving/last_screen.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A recipe step as the template builds one, its table crowded with pans,
// plates and ingredients.
class TemplateStep : public BaseScreen {
public:
    static bw::Scene* createScene() { return createSceneWith<TemplateStep>(); }

protected:
    StepSetup stepSetup() const override {
        StepSetup setup;
        setup.background = "scene_bg2.png";
        setup.table = "scene_bg1.png";
        setup.tableHeight = 328;
        return setup;
    }
    void addSprites() override {
        static const char* const kFiles[] = {"BE1_pan.png", "BE1_plate.png", "BE1_oil_1.png", "BE1_pan_onion.png",
                                             "BE1_pan_tomato.png", "BE1_bake_stove.png"};
        for (int i = 0; i < 48; ++i) {
            bw::Sprite* item = bw::Sprite::create(kFiles[i % 6]);
            item->setPosition(T(float(60 + (i * 97) % 650), float(140 + (i * 61) % 420)));
            item->setScale(scaleMin * (0.4f + 0.1f * float(i % 5)));
            if (i % 3 == 0) item->setRotation(float((i * 23) % 40) - 20.0f);  // a tool held at an angle
            addChild(item, i % 4);
        }
    }
};

struct SceneEntry {
    const char* name;
    bw::Scene* (*create)();
};

// Every scene of the game; add each recipe step here as it comes.
const std::vector<SceneEntry>& gameScenes() {
    static const std::vector<SceneEntry> scenes = {
        {"loading", &LoadingScreen::createScene},
        {"title", &MainScreen::createScene},
        {"recipe selection", &LevelSelect::createScene},
        {"template step", &TemplateStep::createScene},
        {"baked egg 1", &Level1::createScene},
        {"baked egg 2", &Level1_1::createScene},
        {"baked egg 3", &Level1_2::createScene},
        {"honey chilli egg 1", &Level3::createScene},
        {"honey chilli egg 2", &Level3_1::createScene},
        {"honey chilli egg 3", &Level3_2::createScene},
        {"omelette sprout roll 1", &Level2::createScene},
        {"omelette sprout roll 2", &Level2_1::createScene},
        {"omelette sprout roll 3", &Level2_2::createScene},
        {"egg chilli toast 1", &Level4::createScene},
        {"egg chilli toast 2", &Level4_1::createScene},
        {"egg chilli toast 3", &Level4_2::createScene},
        {"egg puff 1", &Level5::createScene},
        {"egg puff 2", &Level5_1::createScene},
        {"egg puff 3", &Level5_2::createScene},
        {"egg puff 4", &Levle5_3::createScene},
        {"masala egg curry", &Level6::createScene},
        {"eating", &EatingScreen::createScene},
        {"last", &LastScreen::createScene},
    };
    return scenes;
}

int countNodes(const bw::Node* node) {
    int n = 1;
    for (const bw::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// The design screen, and a phone's, on which every sprite is scaled.
const bw::Size kScreens[] = {{768, 1024}, {1080, 1920}};

// A fresh game on a `screen` with its own writable directory.
void freshGame(const bw::Size& screen) {
    resetGameGlobalsForTests();
    AdmobHelper::setActivityClassForTests("");
    bw::resetEngineForTests();
    static const std::string writable = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwhisk-bench-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return made ? std::string(made) + "/" : std::string();
    }();
    bw::FileUtils::getInstance()->setWritablePath(writable);
    bw::Director::getInstance()->setVisibleSize(screen);
}

// Runs the scene for a second, as a player sees it once it has settled.
bw::Scene* stage(const SceneEntry& entry, const bw::Size& screen = kScreens[0]) {
    freshGame(screen);
    bw::Director* director = bw::Director::getInstance();
    bw::Scene* scene = entry.create();
    director->runWithScene(scene);
    for (int i = 0; i < 60; ++i) director->tick(kFrame);
    return scene;
}

struct Heaviest {
    SceneEntry entry{};
    int nodes = 0;
};

Heaviest heaviest() {
    Heaviest best;
    for (const SceneEntry& entry : gameScenes()) {
        const int nodes = countNodes(stage(entry));
        if (nodes > best.nodes) best = {entry, nodes};
    }
    return best;
}

// Frames of the scene with a praise burst, drawn in `bands` (1: one core).
void drawFrames(benchmark::State& state, const SceneEntry& entry, int bands, const char* cores,
                const bw::Size& screen = kScreens[0]) {
    bw::Scene* running = stage(entry, screen);
    // The praise burst at the centre, above the rest, half a second into its stars.
    const bw::Vec2 centre(screen.width / 2, screen.height / 2);
    if (bw::ParticleSystemQuad* burst = addParticleBurst(running, "starSuccess.plist", centre, 0))
        burst->setGlobalZOrder(1);
    for (int i = 0; i < 30; ++i) bw::Director::getInstance()->tick(kFrame);
    const int nodes = countNodes(running);
    bw::setRenderBands(bands);
    bw::RenderTarget frame;
    for (auto _ : state) {
        bw::renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetLabel(std::string(entry.name) + ", " + cores + ", " + std::to_string(int(screen.width)) + "x" +
                   std::to_string(int(screen.height)));
    state.counters["nodes"] = nodes;
    bw::setRenderBands(0);
    bw::resetEngineForTests();
    resetGameGlobalsForTests();
}

void BM_HeaviestSceneFrame(benchmark::State& state) {
    drawFrames(state, heaviest().entry, int(state.range(0)), state.range(0) == 1 ? "one core" : "all cores",
               kScreens[std::size_t(state.range(1))]);
}
// Bands (1: one band on the calling thread; 0: bands for every core), screen.
BENCHMARK(BM_HeaviestSceneFrame)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SceneFrame(benchmark::State& state) {
    drawFrames(state, gameScenes()[std::size_t(state.range(0))], 1, "one core");
}
BENCHMARK(BM_SceneFrame)->DenseRange(0, int(gameScenes().size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
