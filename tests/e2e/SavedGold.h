// The gold a save file holds, read from the file as the game would read it at its next start.
#pragma once
#include <filesystem>
#include <string>

#include "data/player/UserInfo.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"

namespace e2e {

/// The wallet's gold in the store `file`, or "(does not read)" / "(no wallet)".
inline std::string GoldIn(const std::filesystem::path& file) {
    const std::optional<engine::KeyValueStore::Entries> entries = engine::KeyValueStore::ReadFile(file);
    if (!entries) return "(does not read)";
    const auto wallet = entries->find(UserInfo::Key());
    if (wallet == entries->end()) return "(no wallet)";
    return BaseFramework::SerializeUtil::Deserialize<UserInfo>(std::get<std::string>(wallet->second)).Gold.ToString();
}

}  // namespace e2e
