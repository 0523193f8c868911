/*
 * Holds three on/off switches, all on until changed, and describes them by name for the
 * serializer.
 */
#pragma once
#include "data/player/PlayerDataInfo.h"

/// The player's switches (plain get and set; no event, no save).
class SettingInfo final : public PlayerDataInfoOf<SettingInfo> {
public:
    bool isMusicOn() const { return _isMusicOn; }
    void isMusicOn(bool on) { _isMusicOn = on; }
    bool isSoundOn() const { return _isSoundOn; }
    void isSoundOn(bool on) { _isSoundOn = on; }
    bool isVibratorOn() const { return _isVibratorOn; }
    void isVibratorOn(bool on) { _isVibratorOn = on; }

    // The quoted names are what stored members are matched by: under a changed name, a value saved
    // earlier is no longer found and the switch keeps its default.
    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<SettingInfo>& c) {
        c.Name("SettingInfo")
            .Field("_isMusicOn", &SettingInfo::_isMusicOn)
            .Field("_isSoundOn", &SettingInfo::_isSoundOn)
            .Field("_isVibratorOn", &SettingInfo::_isVibratorOn)
            .InheritedField("prefsKey", &SettingInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

private:
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    bool _isVibratorOn = true;
};
