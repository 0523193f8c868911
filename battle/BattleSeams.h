#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "battle/OfflineIncomeReport.h"
#include "engine/math/Math.h"
#include "numbers/BigInt.h"

/// Calls from the battle into the screens that later work builds. Each is one named hook that the
/// application wires (app/GameWiring.cpp); tests may replace a hook to watch the call. An unwired
/// hook does nothing.
struct BattleSeams {
    /// The floating-text layer on layer 0.
    static inline std::function<void()> OpenHudDialog;
    /// The settlement dialog on layer 0.
    static inline std::function<void()> OpenSettleDialog;
    /// The open main screen's collection target (its bar fills at collectNum landed fragments).
    static inline std::function<void(std::int32_t collectNum)> SetTaskNum;
    /// A floating gold text for the price, rising from the world position.
    static inline std::function<void(const BigInt& price, engine::Vec3 worldPos)> ShowGoldHud;

    /// A short toast with the text (an upgrade at its top level or short of gold).
    static inline std::function<void(const std::string& text)> ShowToast;
    /// The offline income just paid (more than zero) and how it was reckoned, for the screens.
    static inline std::function<void(const OfflineIncomeReport& income)> ShowOfflineIncome;
    /// The ending's dialog: the last location of the last map has fallen for the first time.
    static inline std::function<void()> ShowEnding;

    /// An achievement earned (or the summary of those granted at the start): a toast and its sound.
    static inline std::function<void(const std::string& text)> AnnounceAchievement;

    /// Unwires every hook.
    static void Clear() {
        OpenHudDialog = nullptr;
        OpenSettleDialog = nullptr;
        SetTaskNum = nullptr;
        ShowGoldHud = nullptr;
        ShowToast = nullptr;
        ShowOfflineIncome = nullptr;
        ShowEnding = nullptr;
        AnnounceAchievement = nullptr;
    }
};
