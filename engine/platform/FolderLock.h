#pragma once
#include <filesystem>

namespace engine {

/// An advisory lock on a folder, held through a lock file inside it for as long as the object
/// lives. The system drops it when the process ends in any way (a kill included), so a stale
/// lock never outlives its holder.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Held, Busy, Failed };
    /// Takes the lock on `folder` (made when missing) through the file `name` in it, without
    /// waiting: Held on success, Busy when another holder has it, Failed when the file cannot be
    /// made. A lock already held by this object is released first.
    Result TryLock(const std::filesystem::path& folder, const char* name = ".lock");
    /// Releases the lock (the file stays).
    void Unlock();
    bool IsHeld() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
