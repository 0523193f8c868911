#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "data/serialize/BigIntSerial.h"
#include "data/serialize/FormatError.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"

/// The building's entries in the key-value store: their keys, and reading them so that a
/// damaged entry is kept aside instead of stopping the game.
class BuildingStore {
public:
    /// "BePVID_Key_{scene}": 1 once the scene's building record exists.
    static std::string FlagKey(std::int32_t scene);
    /// "BePVID_{scene}": the scene's building record (the location's key in the counters' save).
    static std::string DataKey(std::int32_t scene);
    /// The same into out, reusing its storage.
    static void DataKeyTo(std::string& out, std::int32_t scene);
    /// "BePVID_{scene}_{part}_{index}": a fragment's hit points.
    static std::string FragmentKey(std::int32_t scene, std::int32_t partID, std::int32_t index);
    /// The same into out, reusing its storage.
    static void FragmentKeyTo(std::string& out, std::int32_t scene, std::int32_t partID, std::int32_t index);

    /// Appended to a key to keep the text of an entry that could not be read.
    static constexpr const char* BACKUP_SUFFIX = "_unreadable";
    enum class EntryState { Absent, Read, Unreadable };
    /// Reads the serialized T under key. An unreadable entry is logged and its text kept under
    /// key + BACKUP_SUFFIX; out is then left as it was.
    template <class T>
    static EntryState ReadEntry(const std::string& key, T& out) {
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        if (!store.HasKey(key)) return EntryState::Absent;
        try {
            const std::string text = store.GetString(key);
            if (text.empty()) throw BaseFramework::FormatError("the entry holds no text");
            out = BaseFramework::SerializeUtil::Deserialize<T>(text);
            return EntryState::Read;
        } catch (const std::exception& e) {
            KeepUnreadable(key, e.what());
            return EntryState::Unreadable;
        }
    }

    /// Thrown while restoring a building whose entry under key cannot be read.
    struct UnreadableEntry : std::runtime_error {
        explicit UnreadableEntry(const std::string& key) : std::runtime_error(key + " cannot be read") {}
    };

private:
    static void KeepUnreadable(const std::string& key, const char* why);
};
