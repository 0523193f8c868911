#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/store/KeyValueStore.h"

/// The copies of the player's store in "backups/prefs-<n>.db" of the data folder, numbered up
/// from 1; only the newest KEEP are kept, and one older that holds more entries than all of them.
class SaveBackups {
public:
    static constexpr int KEEP = 8;
    /// A backup is only made while it leaves at least this many times the store's size free.
    static constexpr std::uintmax_t SPARE_SPACE_FACTOR = 4;
    /// The bytes free to the game on the file system of a folder; nothing when it cannot be told.
    using FreeSpace = std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)>;

    struct Backup {
        int number = 0;
        std::filesystem::path file;
    };
    /// A backup that reads whole, with its entries.
    struct Whole {
        Backup backup;
        engine::KeyValueStore::Entries entries;
    };

    /// `freeSpace` empty: the file system's own count.
    explicit SaveBackups(std::filesystem::path dataFolder, FreeSpace freeSpace = {});

    const std::filesystem::path& Folder() const { return _folder; }
    /// The backups there, newest (highest number) first; other files are not looked at.
    std::vector<Backup> List() const;
    /// Copies the store's saved database to the next number and deletes all but the newest KEEP;
    /// of the ones it would delete, the one with the most entries stays while none kept holds as
    /// many. The new file, or nothing (logged) when the store has no file or no entries, when the
    /// copy would leave less than SPARE_SPACE_FACTOR times the store's size free (the saves need
    /// it more), or when the copy failed.
    std::optional<std::filesystem::path> Make(const engine::KeyValueStore& store) const;
    /// The newest backup whose file passes SQLite's check and whose player records all read back.
    std::optional<Whole> NewestWhole() const;

private:
    std::filesystem::path _dataFolder;
    std::filesystem::path _folder;
    FreeSpace _freeSpace;
};
