#include "app/SaveCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/SaveImport.h"
#include "data/player/SaveBackups.h"
#include "data/player/SaveRecovery.h"
#include "data/player/SaveText.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// The largest save file an import reads; a whole save is a few kilobytes.
constexpr std::size_t MAX_IMPORT_BYTES = 16u << 20;

int Refuse(const std::string& line) {
    std::fprintf(stderr, "siegeworks: %s\n", line.c_str());
    return 1;
}

}  // namespace

int ExportSave(const AppOptions& options) {
    const fs::path data = engine::KeyValueStore::DataFolder(options.dataDir);
    const fs::path prefs = data / "prefs.db";
    std::error_code ec;
    if (!fs::exists(prefs, ec)) return Refuse("there is no save to export in " + data.string());
    const std::optional<engine::KeyValueStore::Entries> entries = engine::KeyValueStore::ReadFile(prefs);
    if (!entries) return Refuse("the save " + prefs.string() + " cannot be read; nothing was exported");
    const fs::path file = options.exportSave;
    // The text is written beside the target and renamed over it, which would put a plain file in
    // the place of a device, a FIFO or a folder (run as root, `--export-save /dev/null` replaced
    // the machine's /dev/null): only a plain file, or a name not yet taken, is written.
    const fs::file_status target = fs::status(file, ec);
    if (fs::exists(target) && !fs::is_regular_file(target))
        return Refuse("cannot write " + file.string() + " (it is not a plain file); nothing was exported");
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << SaveText::Write(*entries);
        out.close();
        if (!out) {
            fs::remove(part, ec);
            return Refuse("cannot write " + file.string());
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return Refuse("cannot write " + file.string() + " (" + ec.message() + ")");
    }
    std::printf("siegeworks: wrote the save (%zu entries) to %s\n", entries->size(), file.string().c_str());
    return 0;
}

int ImportSave(const AppOptions& options) {
    const fs::path file = options.importSave;
    // Only a plain file is read, and only so much of it: a device never ends (/dev/zero ran out
    // of memory) and a FIFO blocks until someone writes to it.
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return Refuse("cannot read " + file.string() + "; the save is unchanged");
    if (!fs::is_regular_file(status))
        return Refuse(file.string() + " is refused: it is not a plain file; the save is unchanged");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refuse("cannot read " + file.string() + "; the save is unchanged");
    std::string text(MAX_IMPORT_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_IMPORT_BYTES)
        return Refuse(file.string() + " is refused: it is larger than 16 MiB; the save is unchanged");
    auto read = ReadImportedSave(text);
    if (const std::string* why = std::get_if<std::string>(&read))
        return Refuse(file.string() + " is refused: " + *why + "; the save is unchanged");
    engine::KeyValueStore::Entries& entries = std::get<engine::KeyValueStore::Entries>(read);

    const fs::path data = engine::KeyValueStore::DataFolder(options.dataDir);
    // A running game would write its own save over the imported one at its next save.
    engine::FolderLock lock;
    if (lock.TryLock(data) == engine::FolderLock::Result::Busy)
        return Refuse("a game is running on the save in " + data.string() + "; close it first; the save is unchanged");
    engine::KeyValueStore store;
    const SaveRecovery::Outcome opened = SaveRecovery::OpenStore(store, data);
    if (!store.IsPersistent())
        return Refuse("the save in " + data.string() + " cannot be opened (" + store.LastOpenCause() + "); nothing was imported");
    if (!opened.notice.empty()) std::fprintf(stderr, "siegeworks: %s\n", opened.notice.c_str());
    // An empty save (a first start) has nothing to back up.
    const bool hadSave = store.Count() > 0;
    const std::optional<fs::path> backup = SaveBackups(data).Make(store);
    if (hadSave && !backup) return Refuse("the save could not be backed up first; nothing was imported");
    store.DeleteAll();
    for (const auto& [key, value] : entries) store.Set(key, value);
    if (!store.Save())
        return Refuse("the save could not be written (" + store.LastSaveCause() + "); it is as it was" +
                      (backup ? " (a copy is in " + backup->string() + ")" : ""));
    std::printf("siegeworks: the save now holds the %zu entries of %s; %s\n", entries.size(), file.string().c_str(),
                backup ? ("the one before is kept as " + backup->string()).c_str() : "there was no save before");
    return 0;
}
