#pragma once
#include <functional>

/// Calls from the loading and settlement dialogs into screens built beside them. Each is one
/// named hook that the application wires (app/GameWiring.cpp); an unwired hook does nothing.
struct ScreenSeams {
    /// The main screen on dialog layer 0.
    static inline std::function<void()> OpenMainDialog;
    /// The guide looks at its step.
    static inline std::function<void()> GuideAnalysis;

    /// Unwires every hook.
    static void Clear() {
        OpenMainDialog = nullptr;
        GuideAnalysis = nullptr;
    }
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
