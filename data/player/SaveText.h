#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/KeyValueStore.h"

/// The whole save as one text, for moving it between machines or keeping it by hand:
///
///     siegeworks-save 1
///     sha256 <64 hex digits of everything below this line>
///     entries <count>
///     i <key> <integer>
///     f <key> <float, 9 significant digits>
///     s <key> <text>
///
/// one entry a line in key order. Keys and texts are written with every byte outside the
/// printable ASCII range, the space and '%' as %XX, so a line holds exactly one entry.
class SaveText {
public:
    static constexpr std::string_view MAGIC = "siegeworks-save";
    static constexpr int VERSION = 1;
    /// The longest key and the longest text of an entry that Read takes.
    static constexpr std::size_t MAX_KEY_BYTES = 256;
    static constexpr std::size_t MAX_ENTRY_BYTES = 1 << 20;

    static std::string Write(const engine::KeyValueStore::Entries& entries);
    /// The entries of `text`, or one line saying why it is refused: not a save of this game,
    /// another version, a checksum that does not match (a changed or cut-off file), an entry
    /// that does not read, a key longer than MAX_KEY_BYTES or a text longer than MAX_ENTRY_BYTES.
    static std::variant<engine::KeyValueStore::Entries, std::string> Read(std::string_view text);
};
