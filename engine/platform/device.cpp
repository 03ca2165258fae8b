/*
 * Records message boxes and passes them on to a host handler, with both the record and the handler
 * in one mutex-guarded state object. messageBox stores the text and title, logs them, then calls
 * the handler if there is one. The reset hook drops both the record and the handler.
 */
#include "engine/platform/device.h"

#include <mutex>

#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace bw {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::function<void(const std::string&, const std::string&)> handler;
    std::vector<Device::MessageBox> boxes;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

const bool registered = [] {
    registerResetHook(800, [] {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().handler = nullptr;
        state().boxes.clear();
    });
    return true;
}();

}  // namespace

void Device::messageBox(const std::string& text, const std::string& title) {
    std::function<void(const std::string&, const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().boxes.push_back({text, title});
        // The local copy stays callable even if another thread replaces the handler meanwhile, and
        // lets the handler show another message box without deadlocking on the mutex.
        handler = state().handler;
    }
    log("Message box \"%s\": %s", title.c_str(), text.c_str());
    if (handler) handler(text, title);
}

void Device::setMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().handler = std::move(handler);
}

std::vector<Device::MessageBox> Device::recordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().boxes;
}

}  // namespace bw
