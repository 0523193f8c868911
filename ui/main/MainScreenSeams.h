#pragma once
#include <functional>

/// The purchases the main screen asks of the battle. Each hook returns true when the upgrade was
/// bought; the application wires them to the battle module's level-up operations
/// (app/GameWiring.cpp), tests may replace them. An unwired hook buys nothing.
struct MainScreenSeams {
    static inline std::function<bool()> AtkPowerLevelUp;  ///< one attack-power level
    static inline std::function<bool()> AtkSpeedLevelUp;  ///< one attack-speed level
    static inline std::function<bool()> AtkNumLevelUp;    ///< one more catapult

    /// Unwires every hook.
    static void Clear() {
        AtkPowerLevelUp = nullptr;
        AtkSpeedLevelUp = nullptr;
        AtkNumLevelUp = nullptr;
    }
};
