/*
 * Keeps one process-wide queue of callbacks and drains it once the running scene has been
 * rendered, or earlier when renderNow or runFrameEndTasks is called.
 */
#include "engine/render/frame.h"

#include <vector>

#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

namespace bw {
namespace {

std::vector<std::function<void()>>& frameEndTasks() {
    // Built on first use, which also registers the reset hook exactly once; the vector is never
    // deleted, so static destruction can't remove it.
    static std::vector<std::function<void()>>* tasks = [] {
        auto* t = new std::vector<std::function<void()>>();
        registerResetHook(20, [] { frameEndTasks().clear(); });
        return t;
    }();
    return *tasks;
}

}  // namespace

void runAfterFrameDrawn(std::function<void()> task) { frameEndTasks().push_back(std::move(task)); }

void runFrameEndTasks() {
    std::vector<std::function<void()>> batch;
    // Emptying the queue before the loop lets a task queue another one without growing the vector
    // being iterated.
    batch.swap(frameEndTasks());
    for (auto& task : batch) task();
}

void renderNow() { runFrameEndTasks(); }

void renderFrame(RenderTarget& target) {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const int w = int(visible.width), h = int(visible.height);
    if (target.width != w || target.height != h) target.resize(w, h);
    // The clear is left out where an opaque background covers the frame.
    Renderer renderer;
    renderer.render(director->getRunningScene(), target, Color4B(0, 0, 0, 255));
    runFrameEndTasks();
}

}  // namespace bw
