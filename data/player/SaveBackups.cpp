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

// The bytes of the store's file and its log: what a copy of it takes.
std::uintmax_t StoreSize(const fs::path& file) {
    std::uintmax_t total = 0;
    for (const char* side : {"", "-wal"}) {
        fs::path part = file;
        part += side;
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(part, ec);
        if (!ec) total += size;
    }
    return total;
}

std::optional<std::uintmax_t> FileSystemFree(const fs::path& folder) {
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    if (ec) return std::nullopt;
    return space.available;
}

std::size_t EntriesIn(const fs::path& file) {
    const std::optional<engine::KeyValueStore::Entries> entries = engine::KeyValueStore::ReadFile(file);
    return entries ? entries->size() : 0;
}

}  // namespace

SaveBackups::SaveBackups(fs::path dataFolder, FreeSpace freeSpace)
    : _dataFolder(std::move(dataFolder)), _folder(_dataFolder / "backups"), _freeSpace(std::move(freeSpace)) {
    if (!_freeSpace) _freeSpace = FileSystemFree;
}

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
    // An empty save (a first start) has nothing to keep, and its copy would push a fuller one out.
    if (!store.IsPersistent() || store.Count() == 0) return std::nullopt;
    // A full disk fails the saves, which matter more than one more copy: the copy waits while it
    // would leave too little room.
    const std::uintmax_t size = StoreSize(store.GetFile());
    if (const std::optional<std::uintmax_t> free = _freeSpace(_dataFolder);
        free && (*free < size || *free - size < SPARE_SPACE_FACTOR * size)) {
        BaseFramework::Log::W(TAG, "only {0} bytes are free beside a save of {1} bytes; no backup is made, to leave the room to the saves",
                              *free, size);
        return std::nullopt;
    }
    const std::vector<Backup> existing = List();
    const int next = existing.empty() ? 1 : existing.front().number + 1;
    const fs::path file = _folder / ("prefs-" + std::to_string(next) + ".db");
    if (!store.BackupTo(file)) return std::nullopt;
    if (existing.size() < static_cast<std::size_t>(KEEP)) return file;
    // A save that lost most of its entries would otherwise push every fuller backup out, one
    // start at a time: the fullest of the pushed-out ones stays while no kept one is as full.
    std::size_t keptMost = EntriesIn(file);
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(KEEP); ++i) keptMost = std::max(keptMost, EntriesIn(existing[i].file));
    std::size_t spared = existing.size(), sparedEntries = keptMost;
    for (std::size_t i = KEEP - 1; i < existing.size(); ++i)
        if (const std::size_t n = EntriesIn(existing[i].file); n > sparedEntries) spared = i, sparedEntries = n;
    std::error_code ec;
    for (std::size_t i = KEEP - 1; i < existing.size(); ++i)
        if (i != spared) fs::remove(existing[i].file, ec);
    if (spared < existing.size())
        BaseFramework::Log::W(TAG, "{0} holds more entries ({1}) than the newer backups; it is kept beside them",
                              existing[spared].file.string(), sparedEntries);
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
