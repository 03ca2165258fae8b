#pragma once
// The persistent key-value store: booleans, integers and strings by key,
// kept as one JSON object in "UserDefault.json" in the writable directory.
//
// - A missing key (or one that holds another type) reads as false, 0 or "".
// - Every set that changes a value writes the file through at once (inside
//   a Batch: when the batch ends): a temporary file is written, flushed and fsynced, then renamed over the
//   old one, so a crash leaves the old file or the new one, never a torn
//   one. A set that stores the value already held writes nothing. A failed
//   write is logged, the value stays in memory and the next set or flush()
//   tries again.
// - A damaged or unreadable file (also one over kMaxFileBytes, one nested
//   deeper than kMaxDepth, or a FIFO or device in its place) is renamed to
//   "UserDefault.json.damaged-<n>" (never deleted), logged, and the store
//   starts empty. If it cannot be set aside the store keeps its values in
//   memory only, so the damaged file is not overwritten.
// - What is written always reads back: keys and strings that are not
//   well-formed UTF-8 are stored with U+FFFD in place of each bad sequence
//   (logged), and a set that would make the file larger than
//   kMaxFileBytes is refused (logged; the old value stays).
// - Safe from any thread: one mutex guards the values and the file. The Java
//   side's callbacks write it from their own thread.
// - The file is read lazily, on first use and again whenever the writable
//   directory has changed since it was read. The directory is set once at
//   start (and by tests), not while another thread uses the store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace bw {

class UserDefault {
public:
    static UserDefault* getInstance();

    static constexpr const char* kFileName = "UserDefault.json";
    // A settings file is small; anything larger is damage.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 32;

    // While one lives, the sets made (on any thread) change the values at
    // once but reach the file in one write, when the outermost batch ends:
    // the defaults of a launch cost one write, not one each.
    class Batch {
    public:
        explicit Batch(UserDefault* store = UserDefault::getInstance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefault* store_;
    };

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the file if a previous write failed; otherwise it is current.
    // True when the file on disk holds every value.
    bool flush();

    // Full path of the store's file in the current writable directory.
    std::string filePath();

    // Test support: forgets the values held in memory; the next use reads
    // the file again. Registered as a reset hook.
    static void resetForTests();

    ~UserDefault();

private:
    UserDefault();
    void beginBatch();
    void endBatch();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
};

}  // namespace bw
