/*
 * Numbers, prunes and searches the copies of the player's store. The number in the file name is
 * the only order used, not the file's time, and List sorts by it, highest first. Make relies on
 * that order to find the next number and the files to delete, NewestWhole to stop at the first
 * backup that passes both checks.
 */
#include "data/player/SaveBackups.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/log/Log.h"
#include "data/player/PlayerData.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "SaveBackups";

// The number of "prefs-<n>.db", or 0 for any other name.
int NumberOf(const std::string& name) {
    // "prefs-12.db" gives 12, while "prefs-.db" is too short and "prefs-damaged-1.db" fails the
    // digit test.
    const std::string head = "prefs-", tail = ".db";
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Nine digits at most keep std::stoi within int: 999999999 still fits.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(digits);
}

}  // namespace

std::vector<SaveBackups::Backup> SaveBackups::List() const {
    std::vector<Backup> found;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(_folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (int n = NumberOf(entry.path().filename().string()); n > 0) found.push_back({n, entry.path()});
    }
    std::sort(found.begin(), found.end(), [](const Backup& a, const Backup& b) { return a.number > b.number; });
    return found;
}

std::optional<fs::path> SaveBackups::Make(const engine::KeyValueStore& store) const {
    const std::vector<Backup> existing = List();
    // One past the highest number rather than the count, so gaps are not filled and a new file is
    // always the newest.
    const int next = existing.empty() ? 1 : existing.front().number + 1;
    const fs::path file = _folder / ("prefs-" + std::to_string(next) + ".db");
    if (!store.BackupTo(file)) return std::nullopt;
    std::error_code ec;
    // Runs only after the copy succeeded, so a failed one costs no old backup. With 8 to 1 present
    // and 9 just made, index 7 is number 1; it goes, and eight files remain.
    for (std::size_t i = KEEP - 1; i < existing.size(); ++i) fs::remove(existing[i].file, ec);
    return file;
}

std::optional<SaveBackups::Whole> SaveBackups::NewestWhole() const {
    for (const Backup& backup : List()) {
        std::optional<engine::KeyValueStore::Entries> entries = engine::KeyValueStore::ReadFile(backup.file);
        if (!entries) {
            BaseFramework::Log::W(TAG, "{0} does not read whole; an older backup is tried", backup.file.string());
            continue;
        }
        // A database can be sound while a record's text in it does not decode, so the records are
        // tried as well.
        if (std::vector<std::string> bad = PlayerData::UnreadableRecords(*entries); !bad.empty()) {
            BaseFramework::Log::W(TAG, "{0} holds a record that cannot be read ({1}); an older backup is tried",
                                  backup.file.string(), bad.front());
            continue;
        }
        return Whole{backup, std::move(*entries)};
    }
    return std::nullopt;
}
