#include "engine/base/engine_thread.h"

#include <mutex>
#include <vector>

#include "engine/base/reset.h"

namespace bw {
namespace {

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

}  // namespace

void runOnEngineThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(work));
}

void drainEngineThreadQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        batch.swap(queue());
    }
    for (auto& work : batch) work();
}

}  // namespace bw

namespace bw {
namespace {

// Work left over from one test must not run in the next.
const bool queueResetRegistered = [] {
    registerResetHook(10, [] {
        std::lock_guard<std::mutex> lock(queueMutex());
        queue().clear();
    });
    return true;
}();

}  // namespace
}  // namespace bw
