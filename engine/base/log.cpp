/*
 * Formats printf-style lines and sends each to the sink, or to stderr when none is set, and also
 * to a list while capturing. One mutex guards the sink, the capture flag and the list, so lines
 * from several threads do not mix.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace bw {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
bool capturing = false;
std::vector<std::string>& captured() {
    static std::vector<std::string> lines;
    return lines;
}

std::string vformat(const char* fmt, va_list args) {
    // Formatting may take two passes and the first uses up its va_list, so that pass works on a
    // copy.
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // vsnprintf returns the length without the terminator: 255 characters fit in small, while 256
    // need the second pass.
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(logMutex());
    if (capturing) captured().push_back(line);
    if (sink()) {
        // The sink runs with the mutex held, and std::mutex is not recursive, so a sink must not
        // call log() or the capture functions.
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

void setLogSink(std::function<void(const std::string&)> s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

void startLogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    capturing = true;
    captured().clear();
}

std::vector<std::string> capturedLog() {
    std::lock_guard<std::mutex> lock(logMutex());
    return captured();
}

bool logContains(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(logMutex());
    for (const auto& line : captured())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// Also discards the captured lines, so read them before stopping.
void stopLogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    capturing = false;
    captured().clear();
}

}  // namespace bw
