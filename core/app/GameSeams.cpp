/*
 * Empties the process-wide hooks one by one, so a newly added hook needs its own line here.
 */
#include "core/app/GameSeams.h"

void GameSeams::Clear() {
    OpenLoadingDialog = nullptr;
    InitSound = nullptr;
    StartMusic = nullptr;
    InitLanguage = nullptr;
    SaveAllPlayerData = nullptr;
    QuitSavePlayerData = nullptr;
    PayOfflineIncome = nullptr;
}
