#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::~FolderLock() { Unlock(); }

// The lock lies on the folder's own inode: a lock file could be deleted or replaced by a folder
// of its name while held, and the next holder would lock a different file.
FolderLock::Result FolderLock::TryLock(const std::filesystem::path& folder) {
    Unlock();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::Busy : Result::Failed;
    }
    _fd = fd;
    return Result::Held;
}

void FolderLock::Unlock() {
    if (_fd < 0) return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
