#pragma once
#include <filesystem>

namespace engine {

/// An advisory lock on a folder, held on the folder itself for as long as the object lives.
/// Nothing inside the folder can free it (no lock file to delete or replace), and the system drops
/// it when the process ends in any way (a kill included), so a stale lock never outlives its holder.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Held, Busy, Failed };
    /// Takes the lock on `folder` (made when missing) without waiting: Held on success, Busy when
    /// another holder has it, Failed when the folder cannot be made or opened. A lock already held
    /// by this object is released first.
    Result TryLock(const std::filesystem::path& folder);
    /// Releases the lock.
    void Unlock();
    bool IsHeld() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
