#pragma once
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

/// Opens the player's store ("prefs.db" of the data folder) at start and, when the file is
/// damaged or one of its player records cannot be read, starts from the newest backup that reads
/// whole (SaveBackups). What is damaged is kept aside under a name of its own, never over an
/// earlier one: a file as "prefs-damaged-<n>.db" beside the store, a record's text under its
/// PlayerDataInfo::UnreadableKey in the restored store.
class SaveRecovery {
public:
    /// What happened at the opening.
    struct Outcome {
        /// For the player, when a backup was restored: what was wrong, what was restored and
        /// where the damaged part is kept. Empty when nothing was restored.
        std::string notice;
        /// Where a damaged file was moved to (empty when none was).
        std::filesystem::path damagedFile;
    };

    /// Opens `store` on the data folder's "prefs.db", restoring as above. A file another program
    /// holds, or one that cannot be opened at all, is left as it is (the store stays in memory).
    /// Without a backup that reads whole, a damaged file is moved aside and the game starts
    /// afresh with one log line; an unreadable record is left to PlayerDataInfo::Load.
    static Outcome OpenStore(engine::KeyValueStore& store, const std::filesystem::path& dataFolder);

    /// The first free "prefs-damaged-<n>.db" in the data folder.
    static std::filesystem::path DamagedName(const std::filesystem::path& dataFolder);
};
