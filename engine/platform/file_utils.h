#pragma once
// Files: asset search paths for reading, one writable directory for writing.
// Writes are atomic (temporary file, flush, rename), so a crash leaves the
// old file or the new one, never a torn one. Reads open without blocking and
// take regular files only: a FIFO or a device in a file's place reads as
// missing instead of stalling the game.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Ends with '/'. Defaults to $BW_WRITABLE_DIR, else the user's data
    // directory (a reset for tests keeps the one set); created on the first
    // write. Once it has existed, a write
    // that finds it gone (deleted while in use) fails with a log line
    // instead of making it again.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const;

    // An absolute path is kept when it names a regular file; otherwise the
    // first search path (then the writable directory) that has the name as
    // a regular file; empty when none has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Missing, not a regular file, over kMaxReadBytes or unreadable: empty
    // (the last three with a log line).
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    enum class ReadStatus { kOk, kMissing, kNotRegular, kTooLarge, kFailed };
    // Reads the file at `path` (no search) into `out` when it is a regular
    // file of at most `maxBytes`; `error` says why not.
    static ReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                                      std::string& error);
    static constexpr std::size_t kMaxReadBytes = 256u * 1024u * 1024u;

    // Relative paths are under the writable directory.
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeBytesToFile(const std::uint8_t* data, std::size_t size, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Deletes the temporary files that writes of `path` killed before their
    // rename left behind (the file itself still holds the state before such
    // a write); one log line per file. A temporary file that a live writer
    // (of this process or another) still holds is left alone. Returns how
    // many went.
    int removeUnfinishedWrites(const std::string& path) const;

    FileUtils();
    FileUtils(const FileUtils& other);
    FileUtils& operator=(const FileUtils& other);

private:
    // Relative paths under the writable directory; empty for an empty name.
    std::string resolveWritePath(const std::string& path) const;
    // Makes the folder that `target` goes in; false (logged) when it cannot,
    // or when it is the writable directory and that has gone.
    bool prepareDirectoryFor(const std::string& target) const;

    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    // The writable directory has existed since it was set.
    mutable std::atomic<bool> writableSeen_{false};
};

}  // namespace bw
