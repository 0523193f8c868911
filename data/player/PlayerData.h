#pragma once
#include <string>
#include <vector>

#include "data/player/AccountInfo.h"
#include "data/player/AchievementInfo.h"
#include "data/player/AutomationInfo.h"
#include "data/player/CounterInfo.h"
#include "data/player/DeviceInfo.h"
#include "data/player/MapsInfo.h"
#include "data/player/OptionsInfo.h"
#include "data/player/SettingInfo.h"
#include "data/player/StatsInfo.h"
#include "data/player/TimeInfo.h"
#include "data/player/UserInfo.h"
#include "data/player/VersionInfo.h"

/// The player records in one place, and their batch save. The first use of any of its
/// operations runs the version refresh first (see PlayerDataSeams::RefreshVersion).
class PlayerData {
public:
    static SettingInfo& settingInfo();
    static TimeInfo& timeInfo();
    static CounterInfo& counterInfo();
    static UserInfo& userInfo();
    static DeviceInfo& deviceInfo();
    static VersionInfo& versionInfo();
    static AccountInfo& accountInfo();
    /// The comfort settings (notation, motion, UI scale, autosave interval).
    static OptionsInfo& optionsInfo();
    /// The lifetime statistics (play time, fragments, gold, buildings, best gold per minute).
    static StatsInfo& statsInfo();
    /// The maps cleared and reached, and whether the ending was shown.
    static MapsInfo& mapsInfo();
    /// The achievements earned and what they count.
    static AchievementInfo& achievementInfo();
    /// The automation switches.
    static AutomationInfo& automationInfo();

    /// Writes SettingInfo, TimeInfo, CounterInfo (with the building entry), DeviceInfo and
    /// UserInfo, in that order, then OptionsInfo when it has been loaded, then StatsInfo, MapsInfo,
    /// AchievementInfo and AutomationInfo, and flushes the store; does nothing within 3 s of game
    /// time of the last batch (or of the start). Called on focus loss and pause.
    static void SaveAll();
    /// The same batch without the 3-second rule (the quit save); restarts the rule's clock.
    static void SaveAllNow();
    /// The same batch for the autosave: written whatever the rule says, and the rule's clock is
    /// left alone, so a focus loss or pause just after still writes. The records are put in the
    /// store at once and the store writes them to disk beside the game (SaveBeside): false when
    /// the autosave's write before this one failed.
    static bool Autosave();

    /// The keys of the stored records in `entries` that cannot be read back (a text that does not
    /// decode, or an entry of another kind); records that are absent are not counted.
    static std::vector<std::string> UnreadableRecords(const engine::KeyValueStore::Entries& entries);

    /// Runs the load checks (CheckValue) on each stored record in `entries` and writes it back
    /// checked; records that are absent or cannot be read are left as they are.
    static void CheckRecords(engine::KeyValueStore::Entries& entries);

    /// Drops every shared record and restarts the batch clock and the version refresh, so that
    /// the next use loads from the store again (tests, fresh games in one process).
    static void Forget();

private:
    static void EnsureStarted();
    /// Puts every record in the store and saves it: on the writer thread when `beside`.
    static bool WriteBatch(bool beside = false);
    template <class T>
    static T& Shared() {
        EnsureStarted();
        return T::instance();
    }
    static inline bool _started = false;
    static inline float lastTime = 0;  // game time of the last completed batch
};
