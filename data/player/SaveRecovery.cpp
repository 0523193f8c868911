#include "data/player/SaveRecovery.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "core/log/Log.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveBackups.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "SaveRecovery";

// "2024-05-01 14:03", the local time the backup was written.
std::string WrittenAt(const fs::path& file) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(file, ec);
    if (ec) return "an unknown time";
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // An older libc++ (the browser build's) has no file_clock::to_sys: the clocks' present
    // difference carries the time over, to well within the minute shown.
    const auto sys = std::chrono::system_clock::now() +
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(written - fs::file_time_type::clock::now());
#else
    const auto sys = std::chrono::file_clock::to_sys(written);
#endif
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string BackupName(const SaveBackups::Whole& whole) {
    return "the backup of " + WrittenAt(whole.backup.file) + " (backups/" + whole.backup.file.filename().string() + ")";
}

// Puts the backup's file in the store's place through a file beside it, so that a stop midway
// leaves either the old place empty or the whole copy.
bool PutInPlace(const fs::path& backup, const fs::path& file) {
    fs::path part = file;
    part += ".part";
    std::error_code ec;
    // Overwriting lets a ".part" left by an earlier stop be replaced. The rename stays inside one
    // folder, so the store's name never stands for a half-written file.
    fs::copy_file(backup, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, file, ec);
    if (ec) {
        // Logged before the clean-up, which reuses ec and would replace the message.
        BaseFramework::Log::E(TAG, "cannot copy {0} to {1} ({2})", backup.string(), file.string(), ec.message());
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

fs::path SaveRecovery::DamagedName(const fs::path& dataFolder) {
    for (int n = 1;; ++n) {
        // With 1 and 2 taken the answer is 3, so an earlier damaged file is not overwritten.
        fs::path candidate = dataFolder / ("prefs-damaged-" + std::to_string(n) + ".db");
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec) return candidate;
    }
}

SaveRecovery::Outcome SaveRecovery::OpenStore(engine::KeyValueStore& store, const fs::path& dataFolder) {
    Outcome outcome;
    const fs::path file = dataFolder / "prefs.db";
    const SaveBackups backups(dataFolder);
    // A damaged file is dealt with here, and said once; any other failure is the caller's to
    // tell (the store keeps its cause), in one line.
    if (!store.Open(file, false)) {
        if (store.LastOpenFailure() != engine::KeyValueStore::OpenFailure::Damaged) return outcome;
        const std::string cause = store.LastOpenCause();
        const std::optional<SaveBackups::Whole> whole = backups.NewestWhole();
        const fs::path aside = DamagedName(dataFolder);
        if (!engine::KeyValueStore::MoveFile(file, aside)) {
            engine::EngineLog::Error(store.LastOpenError());
            return outcome;
        }
        outcome.damagedFile = aside;
        const std::string what = "Your save could not be read: the file prefs.db is damaged (" + cause + ").\n";
        const std::string kept = "The damaged file is kept as " + aside.filename().string() + ".";
        if (!whole || !PutInPlace(whole->backup.file, file)) {
            BaseFramework::Log::E(TAG, "the save file {0} is damaged ({1}) and no backup reads whole; it is kept as {2} and the game starts afresh",
                                  file.string(), cause, aside.filename().string());
            if (store.Open(file)) outcome.notice = what + "No backup reads whole, so the game starts afresh.\n" + kept;
            return outcome;
        }
        if (!store.Open(file)) return outcome;
        outcome.notice = what + "The game goes on from " + BackupName(*whole) + ".\n" + kept;
        BaseFramework::Log::E(TAG, "the save file {0} is damaged ({1}); restored {2}, the damaged file is kept as {3}", file.string(),
                              cause, whole->backup.file.string(), aside.filename().string());
        return outcome;
    }

    // Only what does not read comes from the backup: the rest of the save is newer than any
    // backup, up to ten minutes of play.
    const std::vector<std::string> unreadable = PlayerData::UnreadableRecords(store.GetEntries());
    if (unreadable.empty()) return outcome;
    const std::optional<SaveBackups::Whole> whole = backups.NewestWhole();
    if (!whole) return outcome;  // each record starts from its defaults when first asked for
    std::string kept, names;
    for (const std::string& key : unreadable) {
        const std::string aside = PlayerDataInfo::UnreadableKey(key, store);
        store.Set(aside, store.GetEntries().at(key));
        if (auto there = whole->entries.find(key); there != whole->entries.end())
            store.Set(key, there->second);
        else
            store.DeleteKey(key);
        kept += (kept.empty() ? "" : ", ") + aside;
        names += (names.empty() ? "" : ", ") + key;
    }
    store.Save();
    outcome.notice = "Part of your save could not be read (" + names + ").\nThat part goes on from " + BackupName(*whole) +
                     ", the rest as it was.\nThe damaged text is kept under " + kept + ".";
    BaseFramework::Log::E(TAG, "{0} cannot be read; restored from {1}, the damaged text is kept under {2}", names,
                          whole->backup.file.string(), kept);
    return outcome;
}
