#pragma once
#include <functional>

/// Calls from the root object into parts of the game that later work builds. Each is one named
/// hook, so wiring the real entry point is a one-line change in GameSeams.cpp; tests may replace
/// a hook to watch the call. Until wired, a hook does nothing.
struct GameSeams {
    static inline std::function<void()> OpenLoadingDialog;  ///< the loading dialog on dialog layer 0
    static inline std::function<void()> InitSound;          ///< the sound manager's set-up
    static inline std::function<void()> InitLanguage;       ///< the language selection
    static inline std::function<void()> SaveAllPlayerData;  ///< the player records, at most once per 3 s
    static inline std::function<void()> QuitSavePlayerData; ///< the player records, always (on quit)
    static inline std::function<void()> PayOfflineIncome;   ///< the offline-income step

    /// Puts back the real entry points (or nothing where none exists yet).
    static void Reset();
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
