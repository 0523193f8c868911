#pragma once
#include <string>

/// Start-up configuration shared by several parts of the game; set once, at first use.
struct GameConfig {
    /// The install-attribution developer key (a build setting, never written in code).
    static const std::string& AttributionKey();
    /// The layer mask with only the "Fragment" layer's bit, from the layer's name.
    static int Bomb_Detect_Layer();
    /// Prefix of every storage key of the player data and the battle's saved state.
    static inline const std::string PLAYERSTR = "BePVID";
};

/// Build constants of the game.
struct Const {
    static constexpr bool isAndroid = true;
    static constexpr bool isIOS = false;
    static constexpr bool isEditor = false;
    static constexpr bool isDebug = false;
};
