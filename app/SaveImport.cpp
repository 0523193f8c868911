#include "app/SaveImport.h"

#include <vector>

#include "data/player/PlayerData.h"
#include "data/player/SaveText.h"

std::variant<engine::KeyValueStore::Entries, std::string> ReadImportedSave(std::string_view text) {
    auto read = SaveText::Read(text);
    if (std::holds_alternative<std::string>(read)) return read;
    // A text that checks out may still hold a record this version cannot read; taking it would
    // break the game at its next start, so it is refused whole.
    auto& entries = std::get<engine::KeyValueStore::Entries>(read);
    if (std::vector<std::string> bad = PlayerData::UnreadableRecords(entries); !bad.empty())
        return "its record " + bad.front() + " cannot be read";
    // The records go in as the game would read them: the same checks, before anything is replaced.
    PlayerData::CheckRecords(entries);
    return read;
}
