/*
 * Finds and reads files through an ordered list of search directories, and writes them under one
 * writable directory. Reads resolve a name to a full path first and then go through
 * readRegularFile, which enforces the type and size limits. Writes all end in writeBytesToFile,
 * which prepares the folder, fills a locked temporary file and renames it into place.
 * removeUnfinishedWrites relies on the same name pattern and the same lock to tell abandoned
 * temporaries from live ones.
 */
#include "engine/platform/file_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// A write goes to "<target>.tmp.XXXXXX" first (mkstemp fills the X's).
constexpr const char* kTempInfix = ".tmp.";
// Used both to build the mkostemp template, which must end in six X's, and to recognise leftovers
// by their length, so the two stay in step.
constexpr std::size_t kTempSuffixLength = 6;

std::string withTrailingSlash(std::string dir) {
    // An empty directory stays empty; adding a slash would turn it into the root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Stops at one character, so "/" survives, while "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// "/d/a.dat" gives "/d", "/a.dat" gives "/" and a bare "a.dat" gives ".", so the result is never
// empty.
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
        // Searching from pos + 1 skips a leading slash: "/a/b" makes "/a", then find returns npos
        // and substr yields the whole "/a/b", which ends the loop.
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        // EEXIST is also reported when a plain file has the name, so the final isDirectory check
        // decides whether the path is usable.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(dir);
}

std::string defaultWritablePath() {
    // The second test in each condition makes a variable that is set but empty count as unset.
    if (const char* dir = std::getenv("BW_WRITABLE_DIR"); dir && *dir) return withTrailingSlash(dir);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return withTrailingSlash(data) + "brimwhisk/";
    if (const char* home = std::getenv("HOME"); home && *home) return withTrailingSlash(home) + ".local/share/brimwhisk/";
    return "/tmp/brimwhisk/";
}

// A new temporary file next to `target`, locked for as long as it is open so
// that a clean-up of unfinished writes (in this process or another) leaves
// it alone. -1 on failure, errno set.
int createLockedTemporary(const std::string& target, std::string& temp) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Rebuilt on each attempt because mkostemp overwrites the X's with the name it chose. On
        // success the caller gets that name in `temp` and owns the returned descriptor.
        temp = target + kTempInfix + std::string(kTempSuffixLength, 'X');
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A link count of zero means the file was unlinked before the lock was obtained. Data
        // written to it would have no name to rename, so another attempt is made.
        struct stat st;
        // A clean-up may have taken it between its creation and the lock.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may accept only part of the data: if 4096 of 10000 bytes go through, the pointer
        // advances by 4096 and the loop continues with 5904. A call interrupted by a signal is
        // repeated.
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

FileUtils::ReadStatus FileUtils::readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                                                 std::string& error) {
    // Cleared first and again on a failure midway, so `out` holds content only when the status is
    // kOk.
    out.clear();
    // Non-blocking, so that a FIFO without a writer cannot hold the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: part of the path is not a directory.
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::kMissing;
        error = std::strerror(errno);
        return ReadStatus::kFailed;
    }
    struct stat st;
    // Checked on the open descriptor, not on the path, so the file examined is the very one read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadStatus::kNotRegular;
    }
    // Rejects an oversized file before any memory is reserved for it; a file of exactly maxBytes
    // is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadStatus::kTooLarge;
    }
    out.reserve(std::size_t(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            out.clear();
            return ReadStatus::kFailed;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + std::size_t(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return ReadStatus::kTooLarge;
        }
        out.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return ReadStatus::kOk;
}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    // A function-local static, so the hook is registered once, on the first call. The hook assigns
    // over the instance instead of replacing it, which keeps pointers from earlier calls valid.
    static bool hooked = [] {
        // The writable directory stays: a test's folder is the test's until
        // its fixture sets another, so a reset in the middle of a test
        // never aims writes at the user's data folder.
        registerResetHook(90, [] {
            // Saved before the assignment, which would otherwise overwrite it with the default.
            // Setting it again also refreshes writableSeen_ for that directory.
            const std::string writable = instance.writablePath_;
            instance = FileUtils();
            instance.setWritablePath(writable);
        });
        return true;
    }();
    (void)hooked;
    return &instance;
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()), searchPaths_{BW_SOURCE_DIR "/assets/"} {
    writableSeen_ = isDirectory(writablePath_);
}

// Written by hand because std::atomic cannot be copied; the flag's value is loaded and stored
// instead.
FileUtils::FileUtils(const FileUtils& other)
    : writablePath_(other.writablePath_), searchPaths_(other.searchPaths_), writableSeen_(other.writableSeen_.load()) {}

FileUtils& FileUtils::operator=(const FileUtils& other) {
    writablePath_ = other.writablePath_;
    searchPaths_ = other.searchPaths_;
    writableSeen_ = other.writableSeen_.load();
    return *this;
}

std::string FileUtils::getWritablePath() const { return writablePath_; }

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withTrailingSlash(dir);
    // Judged afresh for each directory: one that does not exist yet may be created by the first
    // write, while one that exists now must not vanish later.
    writableSeen_ = isDirectory(writablePath_);
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    // Normalised before the comparison, so "a" and "a/" count as the same entry. A directory
    // already listed keeps its position, even when `front` is true.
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
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    // List order is priority: the first directory holding the name wins, and the writable
    // directory is consulted last, so a search path file hides a written one of the same name.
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
    // Goes through the string reader to share its limits and logging. Zero bytes survive because
    // the string carries its own length.
    std::string text = getStringFromFile(name);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    std::string path = fullPathForFilename(name);
    if (path.empty()) return text;
    std::string error;
    // A file can still vanish between the lookup and the open; that counts as missing and is not
    // logged.
    switch (readRegularFile(path, kMaxReadBytes, text, error)) {
        case ReadStatus::kOk:
        case ReadStatus::kMissing:
            break;
        case ReadStatus::kNotRegular:
        case ReadStatus::kTooLarge:
        case ReadStatus::kFailed:
            log("FileUtils: cannot read %s: %s", path.c_str(), error.c_str());
            break;
    }
    return text;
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
    // A trailing slash leaves no file name to rename onto, so such a path is refused like an empty
    // one.
    if (target.empty() || target.back() == '/') {
        log("FileUtils: cannot write to an empty file name");
        return false;
    }
    if (!prepareDirectoryFor(target)) return false;
    const std::string dir = parentDirectory(target);
    std::string temp;
    int fd = createLockedTemporary(target, temp);
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file for %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept now because the unlink and close below may change errno before the failure is logged.
    int savedErrno = errno;
    // Renamed while still open, so the lock covers the file until it has
    // its real name.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) {
        log("FileUtils: writing %s failed: %s", target.c_str(), std::strerror(savedErrno));
        return false;
    }
    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // The new content is already in place here, so failing to open the directory does not turn the
    // write into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Works in two stages, the writable directory first and then the target's own folder. With "/d/"
// writable and "/d/save/a.dat" as target, "/d" is checked before "/d/save" is made; otherwise
// makeDirectories would quietly recreate a deleted "/d". Absolute targets elsewhere skip the first
// stage.
bool FileUtils::prepareDirectoryFor(const std::string& target) const {
    const std::string dir = parentDirectory(target);
    const std::string writable = withoutTrailingSlash(writablePath_);
    const bool underWritable =
        !writablePath_.empty() && target.compare(0, writablePath_.size(), writablePath_) == 0;
    if (underWritable) {
        if (!isDirectory(writable)) {
            // Deleted while in use (data cleared, a test's folder removed):
            // making it again would bring back a partial state.
            if (writableSeen_) {
                log("FileUtils: the writable directory %s has gone; %s is not written", writable.c_str(),
                    target.c_str());
                return false;
            }
            if (!makeDirectories(writable)) {
                log("FileUtils: cannot create directory %s: %s", writable.c_str(), std::strerror(errno));
                return false;
            }
        }
        // Set whether the directory was found or just created, so from now on its absence makes
        // writes under it fail.
        writableSeen_ = true;
    }
    if (!makeDirectories(dir)) {
        log("FileUtils: cannot create directory %s: %s", dir.c_str(), std::strerror(errno));
        return false;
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
    // Names are gathered first and deleted after the listing is closed, so the directory is not
    // changed while it is being walked.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        // For "save.dat" the prefix "save.dat.tmp." has 13 characters, so only names of 19
        // characters starting with it match; "save.dat" itself never does.
        if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0)
            leftovers.push_back(dir + "/" + name);
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& leftover : leftovers) {
        int fd = ::open(leftover.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // `held` describes the opened file and `named` whatever has the name once the lock is
        // taken. If a writer finished in between, the name is gone or belongs to another file, and
        // the differing device or inode number prevents its deletion.
        struct stat held, named;
        // A writer holds its temporary file's lock until the rename.
        const bool unfinished = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                                ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(leftover.c_str(), &named) == 0 &&
                                named.st_ino == held.st_ino && named.st_dev == held.st_dev;
        if (unfinished && ::unlink(leftover.c_str()) == 0) {
            log("FileUtils: removed unfinished write %s", leftover.c_str());
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace bw
