/*
 * Points two hooks at their defaults, the version refresh and the nickname generator, and restores
 * them on Reset, which leaves BuildingProgress as it is.
 */
#include "data/player/PlayerDataSeams.h"

#include "data/player/AccountInfo.h"
#include "data/player/VersionInfo.h"

std::function<void(VersionInfo&)> PlayerDataSeams::RefreshVersion = [](VersionInfo& version) { version.Refresh(); };
std::function<std::string()> PlayerDataSeams::NewNickname = [] { return AccountInfo::GenNickname(); };

void PlayerDataSeams::Reset() {
    RefreshVersion = [](VersionInfo& version) { version.Refresh(); };
    NewNickname = [] { return AccountInfo::GenNickname(); };
}
