/*
 * Reads and writes lists and 64-bit integers as plain text in the default key-value store. For
 * numbers the stored text is trimmed and converted by Parse, after Split has cut it in the case of
 * a list, and what cannot be converted is logged instead of thrown. GetStrings returns its pieces
 * untrimmed, exactly as stored.
 */
#include "platform/KeyValueUtil.h"

#include <charconv>

#include "core/log/Log.h"

namespace BaseFramework {
namespace {
constexpr const char* TAG = "KeyValueUtil";

std::vector<std::string> Split(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found again and again at the same position, so the loop below
    // would never end.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + separator.size();
    }
}

// The result is a view into the argument, so the underlying string must outlive its use.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
bool Parse(std::string_view text, T& value, std::string& why) {
    std::string_view digits = text;
    // from_chars accepts a minus sign but no plus, so "+12" is passed on as "12".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // For an int, "12x" stops at the x and counts as a format error, while "99999999999" goes on
    // to the range check.
    if (digits.empty() || (ec == std::errc() && end != digits.data() + digits.size()) || ec == std::errc::invalid_argument) {
        why = "the input string '" + std::string(text) + "' was not in a correct format";
        return false;
    }
    if (ec == std::errc::result_out_of_range) {
        why = "the value '" + std::string(text) + "' is out of range";
        return false;
    }
    return true;
}
}  // namespace

std::vector<std::string> KeyValueUtil::GetStrings(std::string_view key) {
    const std::string text = engine::KeyValueStore::Default().GetString(key);
    // Split would turn an empty text into one empty piece, not an empty list.
    if (text.empty()) return {};
    return Split(text, split);
}

std::vector<int> KeyValueUtil::GetInts(std::string_view key, std::string_view separator) {
    const std::string text = engine::KeyValueStore::Default().GetString(key);
    std::vector<int> values;
    if (text.empty()) return values;
    for (const std::string& piece : Split(text, separator)) {
        int value = 0;
        std::string why;
        // "1,,x,2" gives 1 and 2 with two error lines, so positions in the result need not match
        // those in the text.
        if (Parse(Trim(piece), value, why)) {
            values.push_back(value);
        } else {
            Log::E(TAG, piece + " can not parse to int, error:" + why);
        }
    }
    return values;
}

void KeyValueUtil::SetLong(std::string_view key, std::int64_t value) {
    engine::KeyValueStore::Default().SetString(key, std::to_string(value));
}

std::int64_t KeyValueUtil::GetLong(std::string_view key) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    if (!store.HasKey(key)) return 0;
    std::int64_t value = 0;
    std::string why;
    if (!Parse(Trim(store.GetString(key)), value, why)) {
        Log::W(TAG, "GetLong '{0}': {1}", key, why);
        return 0;
    }
    return value;
}

}  // namespace BaseFramework
