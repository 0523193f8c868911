#include "data/player/PlayerData.h"

#include "data/player/PlayerDataSeams.h"
#include "engine/scene/Clock.h"

void PlayerData::EnsureStarted() {
    if (_started) return;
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

void PlayerData::SaveAll() {
    EnsureStarted();
    if (engine::Time::time() - lastTime < 3.0f) return;
    WriteBatch();
}

void PlayerData::SaveAllNow() {
    EnsureStarted();
    WriteBatch();
}

void PlayerData::WriteBatch() {
    lastTime = engine::Time::time();
    settingInfo().Save();
    timeInfo().Save();
    counterInfo().Save();
    deviceInfo().Save();
    userInfo().Save();
    if (OptionsInfo::IsLoaded()) OptionsInfo::instance().Save();
    statsInfo().Save();
    engine::KeyValueStore::Default().Save();
}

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
    _started = false;
    lastTime = 0;
}
