/*
 * Holds a folder for one process through a non-blocking flock on an open descriptor; _fd is the
 * only state, and -1 means nothing is held.
 */
#include "app/DataFolderLock.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace app {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    // Dropping an earlier lock first keeps a second Acquire from leaking its descriptor.
    Release();
    const std::filesystem::path file = folder / FileName;
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
        error = fmt::format("cannot create the lock file {} ({})", file.string(), std::strerror(errno));
        return false;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied before Release, because close may overwrite errno.
        const int code = errno;
        Release();
        error = code == EWOULDBLOCK
                    ? fmt::format("another Mowland is already running on the data folder {}", folder.string())
                    : fmt::format("cannot lock {} ({})", file.string(), std::strerror(code));
        return false;
    }
    return true;
}

void DataFolderLock::Release() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

}  // namespace app
