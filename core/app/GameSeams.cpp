#include "core/app/GameSeams.h"

#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "res/SoundManager.h"

void GameSeams::Reset() {
    OpenLoadingDialog = nullptr;
    InitSound = [] { BaseFramework::SoundManager::Init(); };
    InitLanguage = [] { LocalizationManager::Instance().InitLanguage(); };
    SaveAllPlayerData = [] { PlayerData::SaveAll(); };
    QuitSavePlayerData = [] { PlayerData::SaveAllNow(); };
    PayOfflineIncome = nullptr;
}
