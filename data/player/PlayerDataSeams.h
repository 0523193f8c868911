#pragma once
#include <functional>
#include <string>

class VersionInfo;

/// Where the player records reach parts of the game that later work builds. Each is one named
/// hook; until it is set, the records do without it as described.
struct PlayerDataSeams {
    /// The building's progress entry: the key its owner reads it back under, and the text.
    struct ProgressEntry {
        std::string key;
        std::string text;
    };
    /// Fills the entry (reusing its texts) with the serialized progress record
    /// (BuildingSerialData) of the building under attack under the building's own key; false
    /// while no building is held. Written by CounterInfo::Save. Unset: no entry is written.
    static inline std::function<bool(ProgressEntry& out)> BuildingProgress;
    /// The version refresh, run once per run on the version record when PlayerData is first
    /// used; it saves the record when the version changed. VersionInfo::Refresh from the start;
    /// unset: the record is only loaded.
    static std::function<void(VersionInfo&)> RefreshVersion;
    /// The nickname of a new account record. AccountInfo::GenNickname from the start; unset:
    /// the nickname stays empty.
    static std::function<std::string()> NewNickname;

    /// Puts back the hooks this folder sets itself (RefreshVersion, NewNickname).
    static void Reset();
};
