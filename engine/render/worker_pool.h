#pragma once
// The engine's worker threads: a small pool, started on first use, that
// runs the pieces of one job in parallel and sleeps between jobs. The
// renderer draws a frame's bands on it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bw {

class WorkerPool {
public:
    // The process-wide pool: one thread per core beside the caller's, kept
    // until the process ends.
    static WorkerPool& shared();

    explicit WorkerPool(int threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Threads beside the caller's.
    int threads() const { return int(threads_.size()); }
    // Runs piece(0) .. piece(count - 1) on the pool and the calling thread,
    // each once, in no set order; returns when all have run. One job at a
    // time: concurrent callers wait their turn.
    void run(int count, const std::function<void(int)>& piece);

private:
    void work();
    // Takes pieces of the current job until none are left.
    void drain();

    std::vector<std::thread> threads_;
    std::mutex runMutex_;  // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* piece_ = nullptr;
    int count_ = 0, next_ = 0, busy_ = 0;
    unsigned long long generation_ = 0;
    bool stopping_ = false;
};

// Horizontal bands a frame is cut into; 0 (the default) picks a number for
// the pool's threads, 1 draws on the calling thread alone. Any number gives
// the same pixels.
void setRenderBands(int bands);
int renderBands();

}  // namespace bw
