// One director tick of a busy scene: 500 sprites, each running an endless
// sequence of move, scale and fade actions, and 500 one-shot selectors still
// waiting for their time. Reports nanoseconds per node per tick and the heap
// allocations made by steady-state ticks (counted by the global operator new
// below; the target is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/actions/fade.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {
std::atomic<std::size_t> heapAllocations{0};

void* countedAlloc(std::size_t size) {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}
}  // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSprites = 500;
constexpr float kFrame = 1.0f / 60.0f;

void buildBusyScene() {
    bw::resetEngineForTests();
    bw::Director* director = bw::Director::getInstance();
    bw::Scene* scene = bw::Scene::create();
    director->runWithScene(scene);
    director->tick(kFrame);

    bw::RefPtr<bw::Texture2D> texture(new bw::Texture2D());
    texture->release();
    texture->initWithData(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 200));
    for (int i = 0; i < kSprites; ++i) {
        bw::Sprite* sprite = bw::Sprite::createWithTexture(texture.get());
        sprite->setPosition(float(i % 25) * 30, float(i / 25) * 50);
        scene->addChild(sprite);
        // Lengths differ per sprite so steps end on different ticks.
        const float d = 0.25f + float(i % 7) * 0.05f;
        sprite->runAction(bw::RepeatForever::create(bw::Sequence::create(
            bw::MoveBy::create(d, {20, 10}), bw::ScaleTo::create(d, 1.2f), bw::FadeTo::create(d, 128),
            bw::MoveBy::create(d, {-20, -10}), bw::ScaleTo::create(d, 1.0f), bw::FadeTo::create(d, 255), nullptr)));
        sprite->scheduleOnce([](float) {}, 1.0e6f, "pending");
    }
    // Run long enough for every sequence to have gone round and every
    // container to have reached its working size.
    for (int i = 0; i < 300; ++i) director->tick(kFrame);
}

void BM_BusySceneTick(benchmark::State& state) {
    const std::size_t beforeBuild = heapAllocations.load();
    buildBusyScene();
    // Shows the counting works: building the scene allocates plenty.
    state.counters["allocs_building"] = double(heapAllocations.load() - beforeBuild);
    bw::Director* director = bw::Director::getInstance();
    const std::size_t allocationsBefore = heapAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) director->tick(kFrame);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::size_t allocations = heapAllocations.load() - allocationsBefore;
    const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    const double ticks = double(state.iterations());
    state.counters["ns_per_node_tick"] = ns / (ticks * kSprites);
    state.counters["allocs_per_tick"] = double(allocations) / ticks;
    state.counters["allocs_total"] = double(allocations);
    bw::resetEngineForTests();
}
BENCHMARK(BM_BusySceneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
