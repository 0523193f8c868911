/*
 * Empties all six hooks; Call then skips each one until it is wired again.
 */
#include "core/app/GameSeams.h"

void GameSeams::Clear() {
    OpenLoadingDialog = nullptr;
    InitSound = nullptr;
    InitLanguage = nullptr;
    SaveAllPlayerData = nullptr;
    QuitSavePlayerData = nullptr;
    PayOfflineIncome = nullptr;
}
