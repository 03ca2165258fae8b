#pragma once
// Files: asset search paths for reading, one writable directory for writing.
// Writes are atomic (temporary file, flush, rename), so a crash leaves the
// old file or the new one, never a torn one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Ends with '/'. Defaults to $BW_WRITABLE_DIR, else the user's data
    // directory; created on the first write.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const;

    // Absolute paths are kept; otherwise the first search path (then the
    // writable directory) that has the file; empty when none has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;  // missing: empty
    std::string getStringFromFile(const std::string& name) const;              // missing: empty
    // Relative paths are under the writable directory.
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeBytesToFile(const std::uint8_t* data, std::size_t size, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Deletes the temporary files that writes of `path` killed before their
    // rename left behind (the file itself still holds the state before such
    // a write); one log line per file. Returns how many went.
    int removeUnfinishedWrites(const std::string& path) const;

    FileUtils();

private:
    // Relative paths under the writable directory; empty for an empty name.
    std::string resolveWritePath(const std::string& path) const;

    std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

}  // namespace bw
