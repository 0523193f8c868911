#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/store/KeyValueStore.h"

/// The copies of the player's store in "backups/prefs-<n>.db" of the data folder, numbered up
/// from 1; only the newest KEEP are kept.
class SaveBackups {
public:
    static constexpr int KEEP = 8;

    struct Backup {
        int number = 0;
        std::filesystem::path file;
    };
    /// A backup that reads whole, with its entries.
    struct Whole {
        Backup backup;
        engine::KeyValueStore::Entries entries;
    };

    explicit SaveBackups(std::filesystem::path dataFolder) : _folder(std::move(dataFolder) / "backups") {}

    const std::filesystem::path& Folder() const { return _folder; }
    /// The backups there, newest (highest number) first; other files are not looked at.
    std::vector<Backup> List() const;
    /// Copies the store's saved database to the next number and deletes all but the newest KEEP.
    /// The new file, or nothing (logged) when the store has no file or the copy failed.
    std::optional<std::filesystem::path> Make(const engine::KeyValueStore& store) const;
    /// The newest backup whose file passes SQLite's check and whose player records all read back.
    std::optional<Whole> NewestWhole() const;

private:
    std::filesystem::path _folder;
};
