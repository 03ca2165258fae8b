#pragma once
// Device services: the message box. Calls are recorded (tests read them),
// logged, and handed to the host, which shows them if it can. Safe from any
// thread: the Java side's callbacks show message boxes from their own.
#include <functional>
#include <string>
#include <vector>

namespace bw {

class Device {
public:
    struct MessageBox {
        std::string text, title;
    };
    static void messageBox(const std::string& text, const std::string& title);

    // Host hook; called outside the record's lock, on the caller's thread.
    static void setMessageBoxHandler(std::function<void(const std::string& text, const std::string& title)> handler);
    static std::vector<MessageBox> recordedMessageBoxes();
};

}  // namespace bw
