#include "engine/platform/file_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace bw {
namespace {

// Larger files are refused rather than read into memory.
constexpr long long kMaxReadBytes = 256LL * 1024 * 1024;
// A write goes to "<target>.tmp.XXXXXX" first (mkstemp fills the X's).
constexpr const char* kTempInfix = ".tmp.";
constexpr std::size_t kTempSuffixLength = 6;

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string parentDirectory(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath() {
    if (const char* dir = std::getenv("BW_WRITABLE_DIR"); dir && *dir) return withTrailingSlash(dir);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return withTrailingSlash(data) + "brimwhisk/";
    if (const char* home = std::getenv("HOME"); home && *home) return withTrailingSlash(home) + ".local/share/brimwhisk/";
    return "/tmp/brimwhisk/";
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    static bool hooked = [] {
        registerResetHook(90, [] { instance = FileUtils(); });
        return true;
    }();
    (void)hooked;
    return &instance;
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()), searchPaths_{BW_SOURCE_DIR "/assets/"} {}

std::string FileUtils::getWritablePath() const { return writablePath_; }

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withTrailingSlash(dir); }

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::string path = withTrailingSlash(dir);
    for (const auto& existing : searchPaths_)
        if (existing == path) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_.clear();
    for (const auto& dir : dirs) addSearchPath(dir);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return std::string();
    if (isAbsolute(name)) return name;
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string writable = writablePath_ + name;
    if (isRegularFile(writable)) return writable;
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    return !path.empty() && isRegularFile(path);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<std::uint8_t> data;
    std::string path = fullPathForFilename(name);
    if (path.empty()) return data;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return data;
    struct stat st;
    if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        return data;
    }
    if (st.st_size > kMaxReadBytes) {
        log("FileUtils: %s is too large to read (%lld bytes)", path.c_str(), static_cast<long long>(st.st_size));
        std::fclose(file);
        return data;
    }
    data.resize(std::size_t(st.st_size));
    std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file);
    if (std::ferror(file)) {
        log("FileUtils: read error on %s", path.c_str());
        data.clear();
    } else {
        data.resize(got);
    }
    std::fclose(file);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<std::uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::resolveWritePath(const std::string& path) const {
    if (path.empty()) return std::string();
    return isAbsolute(path) ? path : writablePath_ + path;
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeBytesToFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
}

// The new content goes to a temporary file in the target's directory (so
// the rename cannot cross file systems), is flushed to disk and then renamed
// over the target: readers see the old file or the new one, never a mix.
bool FileUtils::writeBytesToFile(const std::uint8_t* data, std::size_t size, const std::string& path) const {
    std::string target = resolveWritePath(path);
    if (target.empty() || target.back() == '/') {
        log("FileUtils: cannot write to an empty file name");
        return false;
    }
    std::string dir = parentDirectory(target);
    if (!makeDirectories(dir)) {
        log("FileUtils: cannot create directory %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    std::string temp = target + kTempInfix + std::string(kTempSuffixLength, 'X');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file for %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("FileUtils: writing %s failed: %s", target.c_str(), std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string target = resolveWritePath(path);
    if (target.empty()) return false;
    return ::unlink(target.c_str()) == 0;
}

int FileUtils::removeUnfinishedWrites(const std::string& path) const {
    std::string target = resolveWritePath(path);
    if (target.empty() || target.back() == '/') return 0;
    std::string dir = parentDirectory(target);
    std::string prefix = target.substr(target.find_last_of('/') + 1) + kTempInfix;
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return 0;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0)
            leftovers.push_back(dir + "/" + name);
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& leftover : leftovers) {
        if (!isRegularFile(leftover) || ::unlink(leftover.c_str()) != 0) continue;
        log("FileUtils: removed unfinished write %s", leftover.c_str());
        ++removed;
    }
    return removed;
}

}  // namespace bw
