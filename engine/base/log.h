#pragma once
// The engine's log: one printf-style function; tests capture the lines.
#include <functional>
#include <string>
#include <vector>

namespace bw {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every line goes to the sink (stderr by default) and, while capturing, into
// a list that tests read.
void setLogSink(std::function<void(const std::string&)> sink);
void startLogCapture();
std::vector<std::string> capturedLog();
bool logContains(const std::string& fragment);
void stopLogCapture();

// printf into a std::string (the engine's string formatting).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bw
