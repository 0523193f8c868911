#include "core/app/GameSeams.h"

namespace GameSeams {
void OpenLoadingDialog() {}
void InitSound() {}
void InitLanguage() {}
void SaveAllPlayerData() {}
void PayOfflineIncome() {}
}  // namespace GameSeams
