#include "battle/BuildingStore.h"

#include <charconv>

#include "core/app/GameConfig.h"
#include "core/log/Log.h"
#include "core/log/Text.h"

using BaseFramework::Format;

std::string BuildingStore::FlagKey(std::int32_t scene) { return Format("{0}_Key_{1}", GameConfig::PLAYERSTR, scene); }
std::string BuildingStore::DataKey(std::int32_t scene) {
    std::string key;
    DataKeyTo(key, scene);
    return key;
}

namespace {
void AppendNumber(std::string& out, std::int32_t n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out += '_';
    out.append(digits, end);
}
}  // namespace

void BuildingStore::DataKeyTo(std::string& out, std::int32_t scene) {
    out.assign(GameConfig::PLAYERSTR);
    AppendNumber(out, scene);
}
std::string BuildingStore::FragmentKey(std::int32_t scene, std::int32_t partID, std::int32_t index) {
    std::string key;
    FragmentKeyTo(key, scene, partID, index);
    return key;
}

// "{player}_{scene}_{part}_{index}", written in place: a fragment writes its key at every hit.
void BuildingStore::FragmentKeyTo(std::string& out, std::int32_t scene, std::int32_t partID, std::int32_t index) {
    DataKeyTo(out, scene);
    AppendNumber(out, partID);
    AppendNumber(out, index);
}

// A damaged entry must not stop the game at every start: the building starts over, and the old
// text stays in the store for recovery by hand, as the player records do.
void BuildingStore::KeepUnreadable(const std::string& key, const char* why) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string backup = key + BACKUP_SUFFIX;
    const std::string text = store.GetString(key);
    if (!text.empty()) store.SetString(backup, text);
    BaseFramework::Log::E("BuildingModule", "{0} cannot be read ({1}); its text is kept under {2}, the building starts afresh",
                          key, why, backup);
}
