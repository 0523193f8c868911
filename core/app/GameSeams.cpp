#include "core/app/GameSeams.h"

#include "data/language/LocalizationManager.h"

void GameSeams::Reset() {
    OpenLoadingDialog = nullptr;
    InitSound = nullptr;
    InitLanguage = [] { LocalizationManager::Instance().InitLanguage(); };
    SaveAllPlayerData = nullptr;
    PayOfflineIncome = nullptr;
}
