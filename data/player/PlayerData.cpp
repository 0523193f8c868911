/*
 * Hands out the shared player records and moves them as a batch into the key-value store. A record
 * is loaded or created at its first access, after a once-per-run version refresh, and then lives
 * in memory until Forget. The three save calls share one batch writer and one timestamp, and
 * differ in how they treat the 3-second rule and the flush. The two checks on a set of entries
 * work on temporary copies decoded from the text, so the shared records stay untouched.
 */
#include "data/player/PlayerData.h"

#include "data/player/PlayerDataSeams.h"
#include "engine/scene/Clock.h"

void PlayerData::EnsureStarted() {
    if (_started) return;
    // Set before the hook runs, so a hook that comes back through PlayerData returns above instead
    // of recursing. For the same reason the record is taken from instance() directly.
    _started = true;
    VersionInfo& version = VersionInfo::instance();
    if (PlayerDataSeams::RefreshVersion) PlayerDataSeams::RefreshVersion(version);
}

SettingInfo& PlayerData::settingInfo() { return Shared<SettingInfo>(); }
TimeInfo& PlayerData::timeInfo() { return Shared<TimeInfo>(); }
CounterInfo& PlayerData::counterInfo() { return Shared<CounterInfo>(); }
UserInfo& PlayerData::userInfo() { return Shared<UserInfo>(); }
DeviceInfo& PlayerData::deviceInfo() { return Shared<DeviceInfo>(); }
VersionInfo& PlayerData::versionInfo() { return Shared<VersionInfo>(); }
AccountInfo& PlayerData::accountInfo() { return Shared<AccountInfo>(); }
OptionsInfo& PlayerData::optionsInfo() { return Shared<OptionsInfo>(); }
StatsInfo& PlayerData::statsInfo() { return Shared<StatsInfo>(); }
MapsInfo& PlayerData::mapsInfo() { return Shared<MapsInfo>(); }
AchievementInfo& PlayerData::achievementInfo() { return Shared<AchievementInfo>(); }
AutomationInfo& PlayerData::automationInfo() { return Shared<AutomationInfo>(); }

void PlayerData::SaveAll() {
    EnsureStarted();
    // With a batch at 10.0 s, a call at 12.5 s is skipped and one at 13.0 s writes.
    if (engine::Time::time() - lastTime < 3.0f) return;
    WriteBatch();
}

void PlayerData::SaveAllNow() {
    EnsureStarted();
    WriteBatch();
}

bool PlayerData::Autosave() {
    EnsureStarted();
    const float kept = lastTime;
    const bool written = WriteBatch(true);
    // WriteBatch has moved the clock, so it is put back: after a batch at 10 s and an autosave at
    // 14 s, a pause at 15 s still measures 5 s and writes.
    lastTime = kept;
    return written;
}

bool PlayerData::WriteBatch(bool beside) {
    lastTime = engine::Time::time();
    settingInfo().Save();
    timeInfo().Save();
    counterInfo().Save();
    deviceInfo().Save();
    userInfo().Save();
    // Going through optionsInfo() here would load or create the record just to save it; one not
    // loaded has no changes to write.
    if (OptionsInfo::IsLoaded()) OptionsInfo::instance().Save();
    statsInfo().Save();
    mapsInfo().Save();
    achievementInfo().Save();
    automationInfo().Save();
    // The saves above only put text in the store, so the flush has to come last.
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    return beside ? store.SaveBeside() : store.Save();
}

namespace {
template <class T>
void CheckRecord(const engine::KeyValueStore::Entries& entries, std::vector<std::string>& unreadable) {
    const std::string key = T::Key();
    auto it = entries.find(key);
    if (it == entries.end()) return;
    const std::string* text = std::get_if<std::string>(&it->second);
    try {
        // Empty text counts as unreadable, as in DoLoad, because it would decode as an empty graph
        // without an error.
        if (text && !text->empty()) {
            (void)BaseFramework::SerializeUtil::Deserialize<T>(*text);
            return;
        }
    } catch (const std::exception&) {
    }
    // Reached by an entry of another kind, an empty text or a failed decode.
    unreadable.push_back(key);
}
}  // namespace

std::vector<std::string> PlayerData::UnreadableRecords(const engine::KeyValueStore::Entries& entries) {
    std::vector<std::string> unreadable;
    CheckRecord<SettingInfo>(entries, unreadable);
    CheckRecord<TimeInfo>(entries, unreadable);
    CheckRecord<CounterInfo>(entries, unreadable);
    CheckRecord<UserInfo>(entries, unreadable);
    CheckRecord<DeviceInfo>(entries, unreadable);
    CheckRecord<VersionInfo>(entries, unreadable);
    CheckRecord<AccountInfo>(entries, unreadable);
    CheckRecord<OptionsInfo>(entries, unreadable);
    CheckRecord<StatsInfo>(entries, unreadable);
    CheckRecord<MapsInfo>(entries, unreadable);
    CheckRecord<AchievementInfo>(entries, unreadable);
    CheckRecord<AutomationInfo>(entries, unreadable);
    return unreadable;
}

namespace {
template <class T>
void CheckStored(engine::KeyValueStore::Entries& entries) {
    auto it = entries.find(T::Key());
    if (it == entries.end()) return;
    std::string* text = std::get_if<std::string>(&it->second);
    if (!text || text->empty()) return;
    try {
        T record = BaseFramework::SerializeUtil::Deserialize<T>(*text);
        // The text is replaced only once checking and serializing have succeeded; an exception in
        // either leaves the stored text as it was.
        record.CheckValue();
        *text = BaseFramework::SerializeUtil::SerializeToString(record);
    } catch (const std::exception&) {
    }
}
}  // namespace

void PlayerData::CheckRecords(engine::KeyValueStore::Entries& entries) {
    CheckStored<SettingInfo>(entries);
    CheckStored<TimeInfo>(entries);
    CheckStored<CounterInfo>(entries);
    CheckStored<UserInfo>(entries);
    CheckStored<DeviceInfo>(entries);
    CheckStored<VersionInfo>(entries);
    CheckStored<AccountInfo>(entries);
    CheckStored<OptionsInfo>(entries);
    CheckStored<StatsInfo>(entries);
}

// Changes not yet saved are lost, and references handed out earlier dangle afterwards.
void PlayerData::Forget() {
    SettingInfo::Forget();
    TimeInfo::Forget();
    CounterInfo::Forget();
    UserInfo::Forget();
    DeviceInfo::Forget();
    VersionInfo::Forget();
    AccountInfo::Forget();
    OptionsInfo::Forget();
    StatsInfo::Forget();
    MapsInfo::Forget();
    AchievementInfo::Forget();
    AutomationInfo::Forget();
    _started = false;
    lastTime = 0;
}
