#pragma once

/// The event identifiers of the game; each value is its own name.
struct EventID {
    static constexpr const char* ON_UPDATE = "ON_UPDATE";
    static constexpr const char* BATTLE_STATE_UPDATE = "BATTLE_STATE_UPDATE";
    static constexpr const char* GOLD_CHANGED = "GOLD_CHANGED";
    static constexpr const char* ATKPOWER_CHANGED = "ATKPOWER_CHANGED";
    static constexpr const char* ATKSPD_CHANGED = "ATKSPD_CHANGED";
    static constexpr const char* ATKNUM_CHANGED = "ATKNUM_CHANGED";
    static constexpr const char* COLLECTEDNUM_CHANGED = "COLLECTEDNUM_CHANGED";
    static constexpr const char* GUIDE_MOVE = "GUIDE_MOVE";
    static constexpr const char* ACHIEVEMENT_EARNED = "ACHIEVEMENT_EARNED";  ///< payload: the achievement's id
};
