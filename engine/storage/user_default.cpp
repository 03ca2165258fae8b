/*
 * Keeps settings as one JSON object in memory and writes the whole object to a file in the
 * writable directory. Getters and setters take the mutex, make sure the current directory's file
 * is loaded, and then work on Impl. A set goes through store(), which writes at once unless a
 * batch is open; closing the outermost batch writes once for all its changes. A failed write keeps
 * the values and sets dirty, so a later set or flush() tries again. A file that cannot be used is
 * renamed out of the way, and if that fails nothing is written over it.
 */
#include "engine/storage/user_default.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/json_text.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/base/reset.h"
#include "engine/platform/file_utils.h"

namespace bw {
namespace {

// How many "<file>.damaged-<n>" names are tried before giving up.
constexpr int kMaxDamagedCopies = 1000;

std::string errnoText() { return std::strerror(errno); }

// lstat() does not follow links, so a dangling symlink also counts as taken and setAside() will
// not rename over it.
bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Keys and strings as they can be stored; logs what had to change.
std::string storable(const std::string& text, const char* what, const std::string& key) {
    if (isValidUtf8(text)) return text;
    log("UserDefault: the %s of key \"%s\" is not UTF-8; stored with U+FFFD for its invalid bytes", what,
        replaceInvalidUtf8(key).c_str());
    return replaceInvalidUtf8(text);
}

// Reads and writes both convert the key this way, so a key with invalid bytes still finds the
// entry it was stored under.
std::string storableKey(const std::string& key) { return isValidUtf8(key) ? key : storable(key, "name", key); }

}  // namespace

// Takes no lock itself; the UserDefault methods hold mutex_ around their use of it.
struct UserDefault::Impl {
    rapidjson::Document values;
    bool loaded = false;
    std::string loadedDir;
    // A write has failed since; flush() tries again.
    bool dirty = false;
    // The damaged file could not be set aside: keep values in memory only.
    bool memoryOnly = false;
    // Open batches, and whether a set inside them is still to be written.
    int batchDepth = 0;
    bool batchChanged = false;

    // A new rapidjson document is null, while member lookup and insertion need an object.
    Impl() { values.SetObject(); }

    std::string pathIn(const std::string& dir) const { return dir + kFileName; }

    // Loads on first use and again whenever the writable directory has changed. With the working
    // directory /home/app, a writable path of "data" becomes "data/" and then "/home/app/data/";
    // pathIn() relies on that final slash.
    void ensureLoaded() {
        std::string dir = FileUtils::getInstance()->getWritablePath();
        if (!dir.empty() && dir.back() != '/') dir += '/';
        // Absolute, so the path handed to FileUtils is not put under the
        // writable directory a second time.
        if (!dir.empty() && dir[0] != '/') {
            char cwd[PATH_MAX];
            if (::getcwd(cwd, sizeof cwd)) dir = std::string(cwd) + "/" + dir;
        }
        if (loaded && dir == loadedDir) return;
        load(dir);
    }

    // Replaces the values and the write state, but leaves batchDepth and batchChanged alone, so an
    // open batch survives a change of directory.
    void load(const std::string& dir) {
        // Set before reading, so a load that fails is not repeated by every later call.
        loaded = true;
        loadedDir = dir;
        dirty = false;
        memoryOnly = false;
        values.SetObject();
        if (dir.empty()) {
            log("UserDefault: no writable directory, settings are kept in memory only");
            memoryOnly = true;
            return;
        }
        const std::string path = pathIn(dir);
        // A write that never finished left only its temporary file; the real
        // file still holds the state before that write.
        FileUtils::getInstance()->removeUnfinishedWrites(path);
        std::string text;
        std::string error;
        switch (FileUtils::readRegularFile(path, kMaxFileBytes, text, error)) {
            case FileUtils::ReadStatus::kMissing:
                // Nothing stored yet: the store stays empty, and later sets write normally.
                return;
            case FileUtils::ReadStatus::kNotRegular:
            case FileUtils::ReadStatus::kFailed:
                setAside(path, "unreadable: " + error);
                return;
            case FileUtils::ReadStatus::kTooLarge:
                setAside(path, error);
                return;
            case FileUtils::ReadStatus::kOk:
                break;
        }
        // Iterative, and shallow enough for writing, comparing and copying
        // values, which recurse.
        rapidjson::Document parsed;
        if (std::string why = parseJsonText(text, kMaxDepth, parsed, true); !why.empty()) {
            setAside(path, why);
            return;
        }
        if (!parsed.IsObject()) {
            setAside(path, "not a JSON object");
            return;
        }
        // Swapping documents also swaps their allocators, so the parsed strings stay with the
        // memory that holds them and later additions use the same allocator.
        values.Swap(parsed);
    }

    // Renames the file to the first free name: if ".damaged-1" exists, it becomes ".damaged-2".
    // After a successful rename memoryOnly stays false, so the next write creates a new settings
    // file. If the rename fails, memoryOnly blocks writing, which keeps the file's contents from
    // being replaced by the nearly empty store.
    void setAside(const std::string& path, const std::string& reason) {
        for (int n = 1; n <= kMaxDamagedCopies; ++n) {
            std::string aside = path + ".damaged-" + std::to_string(n);
            if (pathExists(aside)) continue;
            if (::rename(path.c_str(), aside.c_str()) == 0) {
                log("UserDefault: settings file %s is damaged (%s); set aside as %s, starting empty", path.c_str(),
                    reason.c_str(), aside.c_str());
                return;
            }
            break;
        }
        log("UserDefault: settings file %s is damaged (%s) and could not be set aside (%s); "
            "settings are kept in memory only",
            path.c_str(), reason.c_str(), errnoText().c_str());
        memoryOnly = true;
    }

    std::string serialized() const {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        values.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // Writes the whole store through FileUtils' atomic write.
    bool save() { return memoryOnly ? false : write(serialized()); }

    bool write(const std::string& text) {
        // Checked here as well as in save(), because store() calls this directly with text it has
        // already serialised.
        if (memoryOnly) return false;
        const std::string path = pathIn(loadedDir);
        if (!FileUtils::getInstance()->writeStringToFile(text, path)) {
            log("UserDefault: could not write %s; the values stay in memory until a later write succeeds",
                path.c_str());
            dirty = true;
            return false;
        }
        dirty = false;
        return true;
    }

    // The lookup borrows the key's bytes with their length, without copying them. The result
    // points into the document, so it must be used before the store changes and while the lock is
    // held.
    const rapidjson::Value* find(const std::string& key) const {
        auto it = values.FindMember(rapidjson::StringRef(key.data(), key.size()));
        return it == values.MemberEnd() ? nullptr : &it->value;
    }

    // Stores the value (`key` already storable) and writes through when it
    // changed, unless a batch holds the write back. A value that would make
    // the file too large to read back is refused.
    void store(const std::string& key, rapidjson::Value&& value) {
        auto& allocator = values.GetAllocator();
        const auto name = rapidjson::StringRef(key.data(), key.size());
        auto it = values.FindMember(name);
        const bool existed = it != values.MemberEnd();
        rapidjson::Value previous;
        if (existed) {
            // Setting an equal value normally costs no write. After a failed write it goes on, so
            // setting 5 again retries the save that did not succeed the first time.
            if (it->value == value && !dirty) return;
            // The assignment below moves the new value in, so the old one is copied first in case
            // the size check has to bring it back.
            previous.CopyFrom(it->value, allocator);
            it->value = value;
        } else {
            // The name is copied into the document's allocator, since the caller's key string does
            // not outlive the call.
            values.AddMember(rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator),
                             value, allocator);
        }
        // Serialised even inside a batch, so the set that would cross the limit is the one
        // refused, not the whole batch at its end. load() reads with the same limit.
        std::string text = serialized();
        if (text.size() > kMaxFileBytes) {
            refuse(key);
            // Undoes the change in memory: an existing key gets its old value back and a new key
            // disappears. The store is then as before, so there is nothing to write.
            if (existed) {
                values.FindMember(name)->value = previous;
            } else {
                values.RemoveMember(name);
            }
            return;
        }
        if (batchDepth > 0) {
            batchChanged = true;
            return;
        }
        write(text);
    }

    static void refuse(const std::string& key) {
        log("UserDefault: the value of key \"%s\" is not stored: the settings file would be larger than %zu bytes",
            key.c_str(), kMaxFileBytes);
    }
};

UserDefault::UserDefault() : impl_(std::make_unique<Impl>()) {}
UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    // A static initialiser runs once, so repeated calls register the hook a single time, after the
    // instance has been constructed.
    static const bool hooked = [] {
        registerResetHook(85, &UserDefault::resetForTests);
        return true;
    }();
    (void)hooked;
    return &instance;
}

// Replaces only Impl, so pointers to the singleton and its mutex stay valid. The new Impl is not
// loaded, so the next access reads the file again; values that were never written are gone.
void UserDefault::resetForTests() {
    UserDefault* store = getInstance();
    std::lock_guard<std::mutex> lock(store->mutex_);
    store->impl_ = std::make_unique<Impl>();
}

// A value of another type counts as absent: a key holding the number 1 returns the default here.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const rapidjson::Value* v = impl_->find(storableKey(key));
    return v && v->IsBool() ? v->GetBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const rapidjson::Value* v = impl_->find(storableKey(key));
    // IsInt() also fails for numbers outside the int range and for those written with a fraction,
    // such as 1.0, so these give the default.
    return v && v->IsInt() ? v->GetInt() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const rapidjson::Value* v = impl_->find(storableKey(key));
    // Built with the stored length, so a string containing a zero byte comes back whole.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    impl_->store(storableKey(key), rapidjson::Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    impl_->store(storableKey(key), rapidjson::Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const std::string name = storableKey(key);
    // Refused before it is copied into the store's memory.
    if (name.size() + value.size() > kMaxFileBytes) {
        Impl::refuse(name);
        return;
    }
    const std::string text = storable(value, "value", key);
    impl_->store(name, rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()),
                                        impl_->values.GetAllocator()));
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    return impl_->find(storableKey(key)) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const std::string name = storableKey(key);
    // An absent key returns without a write. A removal can change the order of the remaining
    // entries, because rapidjson moves the last member into the gap.
    if (!impl_->values.RemoveMember(rapidjson::StringRef(name.data(), name.size()))) return;
    if (impl_->batchDepth > 0) {
        impl_->batchChanged = true;
    } else {
        impl_->save();
    }
}

// True means no failed write is outstanding; a store kept only in memory returns false.
bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    if (impl_->memoryOnly) return false;
    return impl_->dirty ? impl_->save() : true;
}

// Uses the store again on destruction, so it must be non-null and outlive the batch.
UserDefault::Batch::Batch(UserDefault* store) : store_(store) { store_->beginBatch(); }

// Runs on early returns and exceptions too, so a batch cannot be left open by leaving its scope.
UserDefault::Batch::~Batch() { store_->endBatch(); }

void UserDefault::beginBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++impl_->batchDepth;
}

void UserDefault::endBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A reset for tests in between leaves no batch open.
    if (impl_->batchDepth == 0 || --impl_->batchDepth > 0 || !impl_->batchChanged) return;
    // Cleared before saving; if the write fails, dirty carries the need to retry.
    impl_->batchChanged = false;
    impl_->save();
}

// Loads first, since loadedDir is empty until then. The path is returned even when the store is
// kept only in memory.
std::string UserDefault::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    return impl_->pathIn(impl_->loadedDir);
}

}  // namespace bw
