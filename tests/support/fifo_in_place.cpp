#include "support/fifo_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace bw::test {
namespace {

// Far longer than any non-blocking read takes, even sanitized on a loaded
// machine; only a stuck reader ever meets it.
constexpr std::chrono::seconds kStuckAfter{20};

}  // namespace

FifoInPlace::FifoInPlace(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (!made_) return;
    watchdog_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stop_.wait_for(lock, kStuckAfter, [this] { return stopping_; })) return;
        // Opening the write end lets a blocked open go on; closing it gives
        // the reader an end of file. Fails (ENXIO) while no reader waits.
        while (!stopping_) {
            int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                unblocked_ = true;
                ::close(fd);
            }
            stop_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopping_; });
        }
    });
}

FifoInPlace::~FifoInPlace() {
    if (watchdog_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        watchdog_.join();
    }
    ::unlink(path_.c_str());
}

}  // namespace bw::test
