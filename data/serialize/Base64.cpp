/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Encoding
 * appends to the caller's string. Decoding runs through all groups but the last with shifted
 * lookup tables and a single test at the end, then takes the last group character by character,
 * since padding may stand there. The tables are built at compile time from ALPHABET.
 */
#include "data/serialize/Base64.h"

#include <array>

#include "data/serialize/FormatError.h"

namespace BaseFramework {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t INVALID = 0xFF;

// Starts from INVALID in every place, because 0 is a real value, that of 'A'.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = INVALID;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
    return table;
}
constexpr std::array<std::uint8_t, 256> DECODE = MakeDecodeTable();

// The sextet of a character already shifted to its place in a group of four, with bit 31 set
// for anything outside the alphabet: a group is decoded with four lookups and one test.
constexpr std::uint32_t BAD = 0x80000000u;
constexpr std::array<std::uint32_t, 256> MakeShiftedTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = DECODE[c] == INVALID ? BAD : std::uint32_t(DECODE[c]) << shift;
    return table;
}
constexpr std::array<std::uint32_t, 256> DECODE0 = MakeShiftedTable(18);
constexpr std::array<std::uint32_t, 256> DECODE1 = MakeShiftedTable(12);
constexpr std::array<std::uint32_t, 256> DECODE2 = MakeShiftedTable(6);
constexpr std::array<std::uint32_t, 256> DECODE3 = MakeShiftedTable(0);

[[noreturn]] void Fail(std::size_t position, const char* what) {
    throw FormatError("Base64: " + std::string(what) + " at character " + std::to_string(position));
}

// The slower lookup, which knows the position for the message. An '=' reaches it where the padding
// count did not allow for one, as in "A===", whose second character is refused.
std::uint32_t Sextet(std::string_view text, std::size_t position) {
    std::uint8_t value = DECODE[static_cast<unsigned char>(text[position])];
    if (value == INVALID) {
        Fail(position, text[position] == '=' ? "padding before the end" : "character outside the alphabet");
    }
    return value;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    EncodeTo(bytes, out);
    return out;
}

void Base64::EncodeTo(std::span<const std::uint8_t> bytes, std::string& out) {
    const std::size_t start = out.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. The pointer into out
    // is taken after this, since resizing may move the text.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* dst = out.data() + start;
    const std::uint8_t* src = bytes.data();
    std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        // Three bytes make one 24-bit number that is cut into four sextets: 4D 61 6E gives 19, 22,
        // 5, 46, which is "TWFu".
        std::uint32_t v = (std::uint32_t(src[i]) << 16) | (std::uint32_t(src[i + 1]) << 8) | src[i + 2];
        dst[0] = ALPHABET[v >> 18];
        dst[1] = ALPHABET[(v >> 12) & 63];
        dst[2] = ALPHABET[(v >> 6) & 63];
        dst[3] = ALPHABET[v & 63];
        dst += 4;
    }
    std::size_t rest = bytes.size() - whole;
    if (rest > 0) {
        // The missing bytes count as zero bits and their characters become '=': 4D alone gives
        // "TQ==", 4D 61 gives "TWE=".
        std::uint32_t v = std::uint32_t(src[whole]) << 16;
        if (rest == 2) v |= std::uint32_t(src[whole + 1]) << 8;
        dst[0] = ALPHABET[v >> 18];
        dst[1] = ALPHABET[(v >> 12) & 63];
        dst[2] = rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        dst[3] = '=';
    }
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    DecodeTo(text, out);
    return out;
}

void Base64::DecodeTo(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) {
        throw FormatError("Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    if (text.empty()) return;
    // The length is at least 4 here, so looking at the second last character stays inside the
    // text.
    std::size_t padding = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    // Eight characters with two '=' give 8 / 4 * 3 - 2 = 4 bytes.
    out.resize(text.size() / 4 * 3 - padding);
    std::uint8_t* dst = out.data();
    const std::size_t lastQuad = text.size() - 4;
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < lastQuad; i += 4) {
        std::uint32_t v = DECODE0[src[i]] | DECODE1[src[i + 1]] | DECODE2[src[i + 2]] | DECODE3[src[i + 3]];
        // Bad characters do not stop the loop; their mark in bit 31 is gathered here. Bytes
        // already written to out are then worthless, and the scan after the loop throws.
        seen |= v;
        dst[0] = static_cast<std::uint8_t>(v >> 16);
        dst[1] = static_cast<std::uint8_t>(v >> 8);
        dst[2] = static_cast<std::uint8_t>(v);
        dst += 3;
    }
    if (seen & BAD) {
        // Rare: find the first bad character for the message.
        for (std::size_t i = 0; i < lastQuad; ++i) Sextet(text, i);
    }
    // The last quad may carry padding; the bits that padding leaves over must be zero, so that
    // every byte string has exactly one accepted text.
    std::uint32_t v = (Sextet(text, lastQuad) << 18) | (Sextet(text, lastQuad + 1) << 12);
    if (padding < 2) v |= Sextet(text, lastQuad + 2) << 6;
    if (padding < 1) v |= Sextet(text, lastQuad + 3);
    // With one '=' the lowest 8 of the 24 bits belong to no byte, with two the lowest 16. "TQ=="
    // passes, while "TR==" would give the same byte 4D with a bit left over and is refused.
    if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0)) {
        Fail(lastQuad, "padding bits set in the last group");
    }
    dst[0] = static_cast<std::uint8_t>(v >> 16);
    if (padding < 2) dst[1] = static_cast<std::uint8_t>(v >> 8);
    if (padding < 1) dst[2] = static_cast<std::uint8_t>(v);
}

}  // namespace BaseFramework
