#include "core/app/GameSeams.h"

#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"

void GameSeams::Reset() {
    OpenLoadingDialog = nullptr;
    InitSound = nullptr;
    InitLanguage = [] { LocalizationManager::Instance().InitLanguage(); };
    SaveAllPlayerData = [] { PlayerData::SaveAll(); };
    PayOfflineIncome = nullptr;
}
