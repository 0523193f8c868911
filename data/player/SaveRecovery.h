#pragma once
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

/// Opens the player's store ("prefs.db" of the data folder) at start. When the file is damaged
/// (not a database, pages that do not read, empty, no table of entries) the game starts from the
/// newest backup that reads whole (SaveBackups); when one of its player records cannot be read,
/// only that record is taken from the backup. What is damaged is kept aside under a name of its
/// own, never over an earlier one: a file as "prefs-damaged-<n>.db" beside the store, a record's
/// text under its PlayerDataInfo::UnreadableKey in the store.
class SaveRecovery {
public:
    /// What happened at the opening.
    struct Outcome {
        /// For the player, when something was damaged: what was wrong, what the game goes on
        /// from and where the damaged part is kept. Empty when nothing was.
        std::string notice;
        /// Where a damaged file was moved to (empty when none was).
        std::filesystem::path damagedFile;
    };

    /// Opens `store` on the data folder's "prefs.db", restoring as above. A file another program
    /// holds, or one that cannot be opened or written, is left as it is, unlogged: the store stays
    /// in memory, and its LastOpenCause says why for the caller's own line.
    /// Without a backup that reads whole, a damaged file is moved aside and the game starts
    /// afresh (one log line, and the notice says so); an unreadable record is left to
    /// PlayerDataInfo::Load.
    static Outcome OpenStore(engine::KeyValueStore& store, const std::filesystem::path& dataFolder);

    /// The first free "prefs-damaged-<n>.db" in the data folder.
    static std::filesystem::path DamagedName(const std::filesystem::path& dataFolder);
};
