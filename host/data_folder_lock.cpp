/*
 * Holds an exclusive flock on a file in the data folder from a successful acquire until the object
 * is destroyed, since closing the descriptor drops the lock.
 */
#include "host/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::acquire(const std::string& dataDir, std::string& error) {
    const std::string path = dataDir + "/" + kFileName;
    // O_CLOEXEC keeps an exec'd program from inheriting the descriptor, which would hold the lock
    // past this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot lock the data folder " + dataDir + " (" + path + ": " + std::strerror(errno) + ")";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "the data folder " + dataDir +
                    " is in use by another running Brimwhisk; close that one first, or give another --data folder";
        } else {
            error = "cannot lock the data folder " + dataDir + ": " + std::strerror(why);
        }
        return false;
    }
    fd_ = fd;
    return true;
}
