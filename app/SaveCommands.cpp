#include "app/SaveCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "app/SaveImport.h"
#include "data/player/SaveBackups.h"
#include "data/player/SaveRecovery.h"
#include "data/player/SaveText.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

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
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refuse("cannot read " + file.string() + "; the save is unchanged");
    std::ostringstream text;
    text << in.rdbuf();
    auto read = ReadImportedSave(text.str());
    if (const std::string* why = std::get_if<std::string>(&read))
        return Refuse(file.string() + " is refused: " + *why + "; the save is unchanged");
    const engine::KeyValueStore::Entries& entries = std::get<engine::KeyValueStore::Entries>(read);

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
