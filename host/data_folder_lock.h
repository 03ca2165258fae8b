#pragma once
// One running game per data folder: two instances writing one settings file
// would each write their own state over the other's. A lock file in the
// folder is held (flock) for the whole run; the kernel lets it go when the
// process ends, however it ends.
#include <string>

class DataFolderLock {
public:
    static constexpr const char* kFileName = "brimwhisk.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False, with the sentence to show in `error`, when another process
    // holds the folder or the lock cannot be taken.
    bool acquire(const std::string& dataDir, std::string& error);

private:
    int fd_ = -1;
};
