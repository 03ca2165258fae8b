/*
 * Splits a job into numbered pieces shared by the pool's threads and the caller. run() publishes
 * the job under mutex_ and bumps generation_, which wakes the work() loops; they and the caller
 * then take indices in drain() until next_ reaches count_. The lock is dropped while a piece runs,
 * so pieces overlap.
 */
#include "engine/render/worker_pool.h"

#include <algorithm>

#include "engine/base/reset.h"

namespace bw {
namespace {

constexpr int kMaxThreads = 31;

int& bandSetting() {
    static int* bands = [] {
        auto* b = new int(0);
        registerResetHook(20, [] { bandSetting() = 0; });
        return b;
    }();
    return *bands;
}

}  // namespace

// hardware_concurrency() may report 0; the clamp turns the resulting -1 into no threads, and run()
// then loops on the caller.
WorkerPool& WorkerPool::shared() {
    // Never destroyed: its idle threads end with the process, also in a
    // forked child, where they do not exist to be joined.
    static WorkerPool* pool = new WorkerPool(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, kMaxThreads));
    return *pool;
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::run(int count, const std::function<void(int)>& piece) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) piece(i);
        return;
    }
    // Held until the job ends, so a piece must not start another multi-piece job on this pool: it
    // would deadlock.
    std::lock_guard<std::mutex> job(runMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        piece_ = &piece;
        count_ = count;
        next_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    // Every piece taken and every thread out of the job before `piece` goes.
    finished_.wait(lock, [this] { return next_ >= count_ && busy_ == 0; });
    piece_ = nullptr;
}

void WorkerPool::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Null for a thread that wakes after the job ended, but next_ has then reached count_, so it
    // is not called.
    const std::function<void(int)>* piece = piece_;
    while (next_ < count_) {
        const int index = next_++;
        // Counted before unlocking, so run() cannot return while this piece still executes.
        ++busy_;
        lock.unlock();
        (*piece)(index);
        lock.lock();
        --busy_;
    }
    if (busy_ == 0) finished_.notify_all();
}

void WorkerPool::work() {
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        lock.unlock();
        drain();
        lock.lock();
    }
}

void setRenderBands(int bands) { bandSetting() = std::max(0, bands); }
int renderBands() { return bandSetting(); }

}  // namespace bw
