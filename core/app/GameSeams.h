#pragma once

/// Calls from the root object into parts of the game that later work builds. Each is one named
/// function, so wiring the real entry point is a one-line change here; until then each does
/// nothing.
namespace GameSeams {
void OpenLoadingDialog();   ///< the loading dialog on dialog layer 0
void InitSound();           ///< the sound manager's set-up
void InitLanguage();        ///< the language selection
void SaveAllPlayerData();   ///< the player records, at most once per 3 s
void PayOfflineIncome();    ///< the offline-income step
}  // namespace GameSeams
