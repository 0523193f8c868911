#include "data/player/PlayerDataInfo.h"

void PlayerDataInfo::Save() { engine::KeyValueStore::Default().SetString(prefsKey, Serialized()); }

// A damaged or foreign entry must not keep the game from starting: the record starts over, and
// the old text stays in the store (and reaches the file at the next flush) for recovery by hand.
void PlayerDataInfo::KeepUnreadable(const std::string& key, const char* why) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string backup = UnreadableKey(key);
    const std::string text = store.GetString(key);
    if (!text.empty()) store.SetString(backup, text);
    BaseFramework::Log::E("PlayerData", "{0} cannot be read ({1}); its text is kept under {2}, the record starts from its defaults",
                          key, why, backup);
}

std::string PlayerDataInfo::UnreadableKey(const std::string& key, const engine::KeyValueStore& store) {
    const std::string first = key + BACKUP_SUFFIX;
    if (!store.HasKey(first)) return first;
    for (int n = 2;; ++n)
        if (std::string next = first + std::to_string(n); !store.HasKey(next)) return next;
}
