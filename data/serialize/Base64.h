#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BaseFramework {

/// Base64 with the standard alphabet, "=" padding and no line breaks.
class Base64 {
public:
    /// The text of the bytes.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// Appends the text of the bytes to out (which keeps its capacity between calls).
    static void EncodeTo(std::span<const std::uint8_t> bytes, std::string& out);

    /// The bytes of a canonical text; anything else (a length that is not a multiple of 4, a
    /// character outside the alphabet, misplaced padding, set padding bits) throws FormatError.
    static std::vector<std::uint8_t> Decode(std::string_view text);
    /// Replaces the contents of out with the bytes of the text; throws FormatError as Decode.
    static void DecodeTo(std::string_view text, std::vector<std::uint8_t>& out);
};

}  // namespace BaseFramework
