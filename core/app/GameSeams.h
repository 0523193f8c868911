#pragma once
#include <functional>

/// Calls from the root object into the rest of the game, which sits above it. Each is one named
/// hook that the application wires (app/GameWiring.cpp); tests may replace a hook to watch the
/// call. An unwired hook does nothing.
struct GameSeams {
    static inline std::function<void()> OpenLoadingDialog;  ///< the loading dialog on dialog layer 0
    static inline std::function<void()> InitSound;          ///< the sound manager's set-up
    static inline std::function<void()> StartMusic;         ///< the music loop, once the first frame is shown
    static inline std::function<void()> InitLanguage;       ///< the language selection
    static inline std::function<void()> SaveAllPlayerData;  ///< the player records, at most once per 3 s
    static inline std::function<void()> QuitSavePlayerData; ///< the player records, always (on quit)
    static inline std::function<void()> PayOfflineIncome;   ///< the offline-income step

    /// Unwires every hook.
    static void Clear();
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
