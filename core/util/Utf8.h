#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace BaseFramework::Utf8 {

/// The replacement character U+FFFD, encoded.
inline constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

/// One unit of a text: a well-formed character, or a maximal ill-formed subsequence.
struct Unit {
    std::size_t length = 0;   ///< bytes (1 or more while text remains, 0 at the end)
    bool valid = false;       ///< a well-formed character
    char32_t codePoint = 0;   ///< the character; U+FFFD for an ill-formed unit
};

/// The unit that starts at byte `at` of text.
Unit UnitAt(std::string_view text, std::size_t at);
/// Whether the whole text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValid(std::string_view text);
/// The text with each maximal ill-formed subsequence replaced by one U+FFFD; a well-formed
/// text comes back byte for byte.
std::string Repair(std::string_view text);
/// Appends the encoding of a code point (at most U+10FFFF, surrogates excluded).
void Append(std::string& out, char32_t codePoint);
/// The number of units in text (characters of a well-formed text).
std::size_t Count(std::string_view text);
/// The byte offset of unit `index` (text.size() when index reaches the end).
std::size_t OffsetOf(std::string_view text, std::size_t index);

/// Simple one-to-one case mapping of a character (culture-independent).
char32_t ToUpper(char32_t codePoint);
char32_t ToLower(char32_t codePoint);
/// The text with every well-formed character case-mapped; ill-formed bytes are kept.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace BaseFramework::Utf8
