/*
 * Keeps a mutex-guarded list of reset hooks, sorted by their order number, and runs them one after
 * another on request.
 */
#include "engine/base/reset.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace bw {
namespace {

struct Hook {
    int order;
    std::function<void()> run;
};
std::vector<Hook>& hooks() {
    static std::vector<Hook> h;
    return h;
}
std::mutex& hooksMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void registerResetHook(int order, std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(hooksMutex());
    hooks().push_back({order, std::move(hook)});
    // The stable sort leaves hooks of equal order in the sequence they were registered.
    std::stable_sort(hooks().begin(), hooks().end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
}

void resetEngineForTests() {
    // Hooks run from a copy with the lock released, so one that registers another does not
    // deadlock; the new hook waits for the next reset.
    std::vector<Hook> copy;
    {
        std::lock_guard<std::mutex> lock(hooksMutex());
        copy = hooks();
    }
    for (auto& h : copy) h.run();
}

}  // namespace bw
