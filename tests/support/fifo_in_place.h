#pragma once
// A FIFO made where a reader expects a file. A reader that opens it the
// blocking way waits for a writer for ever; so that such a fault fails its
// test instead of hanging it, a watchdog opens the write end once the reader
// has been stuck for a long while, and says that it had to.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace bw::test {

class FifoInPlace {
public:
    explicit FifoInPlace(std::string path);
    ~FifoInPlace();
    FifoInPlace(const FifoInPlace&) = delete;
    FifoInPlace& operator=(const FifoInPlace&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }
    // A reader was stuck in the FIFO and had to be let go.
    bool unblockedAReader() const { return unblocked_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> unblocked_{false};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watchdog_;
};

}  // namespace bw::test
