#pragma once

#include "data/player/PlayerDataInfo.h"

/// The automation switches the player has turned on: an auto-buy per upgrade ladder and the
/// auto-bomb. All off in a new record; a switch works only once its achievement is earned.
class AutomationInfo final : public PlayerDataInfoOf<AutomationInfo> {
public:
    /// The switches, in the order of Switch.
    enum Switch { POWER = 0, SPEED = 1, CATAPULTS = 2, BOMB = 3, COUNT = 4 };

    bool autoPower = false;      ///< buys attack-power levels
    bool autoSpeed = false;      ///< buys attack-speed levels
    bool autoCatapults = false;  ///< buys catapults
    bool autoBomb = false;       ///< sets the bomb off when its bar is full

    /// The switch s (false for one outside Switch).
    bool IsOn(int s) const {
        switch (s) {
            case POWER: return autoPower;
            case SPEED: return autoSpeed;
            case CATAPULTS: return autoCatapults;
            case BOMB: return autoBomb;
            default: return false;
        }
    }
    /// Sets switch s (nothing for one outside Switch).
    void Set(int s, bool on) {
        switch (s) {
            case POWER: autoPower = on; break;
            case SPEED: autoSpeed = on; break;
            case CATAPULTS: autoCatapults = on; break;
            case BOMB: autoBomb = on; break;
            default: break;
        }
    }

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AutomationInfo>& c) {
        c.Name("AutomationInfo")
            .Field("autoPower", &AutomationInfo::autoPower)
            .Field("autoSpeed", &AutomationInfo::autoSpeed)
            .Field("autoCatapults", &AutomationInfo::autoCatapults)
            .Field("autoBomb", &AutomationInfo::autoBomb)
            .InheritedField("prefsKey", &AutomationInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
