#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/Text.h"
#include "engine/store/KeyValueStore.h"

namespace BaseFramework {

/// Lists and 64-bit integers as text entries of the key-value store.
class KeyValueUtil {
public:
    static constexpr const char* split = ",";

    /// Stores the items' texts joined with `separator`.
    template <class Collection>
    static void SetStrings(std::string_view key, const Collection& datas, std::string_view separator = split) {
        std::string text;
        bool first = true;
        for (const auto& item : datas) {
            if (!first) text += separator;
            text += ToText(item);
            first = false;
        }
        engine::KeyValueStore::Default().SetString(key, text);
    }
    /// The stored text split at every "," (empty pieces kept); empty for a missing or empty entry.
    static std::vector<std::string> GetStrings(std::string_view key);
    /// The stored text split at `separator`, each piece trimmed and read as a decimal int; a
    /// piece that is not one is skipped with an error line.
    static std::vector<int> GetInts(std::string_view key, std::string_view separator = split);
    static void SetLong(std::string_view key, std::int64_t value);
    /// The stored 64-bit integer; 0 for a missing key (or, with a warning, an unreadable one).
    static std::int64_t GetLong(std::string_view key);
};

}  // namespace BaseFramework
