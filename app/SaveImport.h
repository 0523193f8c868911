#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/KeyValueStore.h"

/// The entries of an exported save text when it is whole (SaveText::Read, and every player
/// record reads back), else why it is refused ("its record X cannot be read"). Shared by the
/// command line's --import-save and the page's import.
std::variant<engine::KeyValueStore::Entries, std::string> ReadImportedSave(std::string_view text);
