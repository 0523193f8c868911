#include "data/player/PlayerData.h"

#include "data/player/PlayerDataSeams.h"
#include "engine/scene/Clock.h"

void PlayerData::EnsureStarted() {
    if (_started) return;
    _started = true;
    VersionInfo& version = VersionInfo::instance();
    if (PlayerDataSeams::RefreshVersion) PlayerDataSeams::RefreshVersion(version);
}

SettingInfo& PlayerData::settingInfo() {
    EnsureStarted();
    return SettingInfo::instance();
}
TimeInfo& PlayerData::timeInfo() {
    EnsureStarted();
    return TimeInfo::instance();
}
CounterInfo& PlayerData::counterInfo() {
    EnsureStarted();
    return CounterInfo::instance();
}
UserInfo& PlayerData::userInfo() {
    EnsureStarted();
    return UserInfo::instance();
}
DeviceInfo& PlayerData::deviceInfo() {
    EnsureStarted();
    return DeviceInfo::instance();
}
VersionInfo& PlayerData::versionInfo() {
    EnsureStarted();
    return VersionInfo::instance();
}
AccountInfo& PlayerData::accountInfo() {
    EnsureStarted();
    return AccountInfo::instance();
}

void PlayerData::SaveAll() {
    EnsureStarted();
    const float now = engine::Time::time();
    if (now - lastTime < 3.0f) return;
    lastTime = now;
    settingInfo().Save();
    timeInfo().Save();
    counterInfo().Save();
    deviceInfo().Save();
    userInfo().Save();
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
    _started = false;
    lastTime = 0;
}
