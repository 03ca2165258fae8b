#include "engine/storage/user_default.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/platform/file_utils.h"

namespace bw {
namespace {

// How many "<file>.damaged-<n>" names are tried before giving up.
constexpr int kMaxDamagedCopies = 1000;

std::string errnoText() { return std::strerror(errno); }

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

enum class ReadResult { kOk, kMissing, kUnreadable };

ReadResult readWholeFile(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: part of the directory path is not a directory yet.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::kMissing;
        error = errnoText();
        return ReadResult::kUnreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::kUnreadable;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText();
            ::close(fd);
            return ReadResult::kUnreadable;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::kOk;
}

}  // namespace

struct UserDefault::Impl {
    rapidjson::Document values;
    bool loaded = false;
    std::string loadedDir;
    // A write has failed since; flush() tries again.
    bool dirty = false;
    // The damaged file could not be set aside: keep values in memory only.
    bool memoryOnly = false;

    Impl() { values.SetObject(); }

    std::string pathIn(const std::string& dir) const { return dir + kFileName; }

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

    void load(const std::string& dir) {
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
        switch (readWholeFile(path, text, error)) {
            case ReadResult::kMissing:
                return;
            case ReadResult::kUnreadable:
                setAside(path, "unreadable: " + error);
                return;
            case ReadResult::kOk:
                break;
        }
        rapidjson::Document parsed;
        parsed.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
        if (parsed.HasParseError()) {
            setAside(path, format("not valid JSON at offset %zu: %s", parsed.GetErrorOffset(),
                                  rapidjson::GetParseError_En(parsed.GetParseError())));
            return;
        }
        if (!parsed.IsObject()) {
            setAside(path, "not a JSON object");
            return;
        }
        values.Swap(parsed);
    }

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

    // Writes the whole store through FileUtils' atomic write.
    bool save() {
        if (memoryOnly) return false;
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        values.Accept(writer);
        const std::string path = pathIn(loadedDir);
        if (!FileUtils::getInstance()->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), path)) {
            log("UserDefault: could not write %s; the values stay in memory until a later write succeeds",
                path.c_str());
            dirty = true;
            return false;
        }
        dirty = false;
        return true;
    }

    const rapidjson::Value* find(const std::string& key) const {
        auto it = values.FindMember(rapidjson::StringRef(key.data(), key.size()));
        return it == values.MemberEnd() ? nullptr : &it->value;
    }

    // Stores the value and writes through when it changed.
    void store(const std::string& key, rapidjson::Value&& value) {
        auto& allocator = values.GetAllocator();
        auto it = values.FindMember(rapidjson::StringRef(key.data(), key.size()));
        if (it != values.MemberEnd()) {
            if (it->value == value && !dirty) return;
            it->value = value;
        } else {
            values.AddMember(rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator),
                             value, allocator);
        }
        save();
    }
};

UserDefault::UserDefault() : impl_(std::make_unique<Impl>()) {}
UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    static const bool hooked = [] {
        registerResetHook(85, &UserDefault::resetForTests);
        return true;
    }();
    (void)hooked;
    return &instance;
}

void UserDefault::resetForTests() {
    UserDefault* store = getInstance();
    std::lock_guard<std::mutex> lock(store->mutex_);
    store->impl_ = std::make_unique<Impl>();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const rapidjson::Value* v = impl_->find(key);
    return v && v->IsBool() ? v->GetBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const rapidjson::Value* v = impl_->find(key);
    return v && v->IsInt() ? v->GetInt() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    const rapidjson::Value* v = impl_->find(key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    impl_->store(key, rapidjson::Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    impl_->store(key, rapidjson::Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    rapidjson::Value text(value.data(), static_cast<rapidjson::SizeType>(value.size()),
                          impl_->values.GetAllocator());
    impl_->store(key, std::move(text));
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    return impl_->find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    if (impl_->values.RemoveMember(rapidjson::StringRef(key.data(), key.size()))) impl_->save();
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    if (impl_->memoryOnly) return false;
    return impl_->dirty ? impl_->save() : true;
}

std::string UserDefault::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->ensureLoaded();
    return impl_->pathIn(impl_->loadedDir);
}

}  // namespace bw
