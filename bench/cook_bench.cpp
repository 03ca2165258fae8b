// The whole baked egg recipe cooked by the scripted cook, from the route into
// Level1 to the eating scene, each iteration on a fresh engine. Reports the
// simulated seconds of a cook and how many simulated seconds pass per real
// second (the cook ticks 1/60 s frames as fast as the game allows).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "frontend/level_select.h"
#include "support/baked_egg_play.h"
#include "support/curry_play.h"
#include "support/egg_puff_play.h"
#include "support/honey_chilli_play.h"
#include "support/omelette_play.h"
#include "support/toast_play.h"
#include "support/scripted_cook.h"

namespace {

// A writable folder of the benchmark's own for the settings file.
const std::string& benchWritableDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwhisk-bench-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }();
    return dir;
}

void freshKitchen() {
    bw::resetEngineForTests();
    resetGameGlobalsForTests();
    bw::FileUtils::getInstance()->setWritablePath(benchWritableDir());
    // The steps log every touch; the benchmark measures the game, not stderr.
    bw::setLogSink([](const std::string&) {});
    cook::launchScreen(768, 1024);
    bw::Director::getInstance()->runWithScene(bw::Scene::create());
}

void BM_BakedEggCook(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        freshKitchen();
        ScreenManager::onKiv_level1();
        cook::ScriptedCook cook;
        if (!cook.cook(cook::bakedEggPlay())) {
            state.SkipWithError(cook.failure().c_str());
            break;
        }
        simulated += cook.simulatedSeconds();
    }
    bw::resetEngineForTests();
    bw::setLogSink(nullptr);
    state.counters["simulated_s"] = state.iterations() ? simulated / double(state.iterations()) : 0;
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BakedEggCook)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every recipe the selection strip opens, by its button's tag, cooked from
// its first step to the eating scene.
cook::RecipePlay playOfTag(int tag) {
    switch (tag) {
        case 1: return cook::honeyChilliPlay();
        case 2: return cook::omelettePlay();
        case 3: return cook::curryPlay();
        case 4: return cook::eggPuffPlay();
        case 5: return cook::toastPlay();
        default: return cook::bakedEggPlay();
    }
}

void BM_RecipeCook(benchmark::State& state) {
    const int tag = static_cast<int>(state.range(0));
    const LevelSelect::Recipe* recipe = LevelSelect::recipeFor(tag);
    if (!recipe) {
        state.SkipWithError("no recipe button with this tag");
        return;
    }
    double simulated = 0;
    for (auto _ : state) {
        freshKitchen();
        recipe->route();
        cook::ScriptedCook cook;
        if (!cook.cook(playOfTag(tag))) {
            state.SkipWithError(cook.failure().c_str());
            break;
        }
        simulated += cook.simulatedSeconds();
    }
    bw::resetEngineForTests();
    bw::setLogSink(nullptr);
    state.counters["simulated_s"] = state.iterations() ? simulated / double(state.iterations()) : 0;
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecipeCook)->DenseRange(1, LevelSelect::kRecipeCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
