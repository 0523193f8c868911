#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

/// Eight decimal digits at a time in one 64-bit word, one digit value (0..9) per byte, the most
/// significant digit in the top byte. Internal to the digit routines of numbers/.
namespace DigitWords {

constexpr uint64_t ONES = 0x0101010101010101ull;
constexpr uint64_t ASCII_ZEROS = 0x30 * ONES;

/// True when the text is not empty and holds only '0'..'9'.
inline bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    const char* p = text.data();
    size_t n = text.size();
    uint64_t bad = 0;
    // A byte is a digit when its high nibble is 3 both as it is and after adding 6 (0x3A..0x3F
    // step into 0x40..). Adding 6 cannot carry into the next byte unless the first test failed.
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        bad |= ((w & (0xF0 * ONES)) ^ ASCII_ZEROS) | (((w + 0x06 * ONES) & (0xF0 * ONES)) ^ ASCII_ZEROS);
    }
    for (; n > 0; --n, ++p) bad |= static_cast<unsigned char>(*p - '0') > 9 ? 1u : 0u;
    return bad == 0;
}

/// The eight digits at p[0..8) (p[0] most significant, into the top byte).
inline uint64_t Load(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w - ASCII_ZEROS;
}

/// Writes eight digits as characters to p[0..8).
inline void Store(char* p, uint64_t digits) {
    uint64_t w = digits + ASCII_ZEROS;
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    std::memcpy(p, &w, 8);
}

/// x + y + carry as eight decimal digits; carry (0 or 1) comes in and goes out.
inline uint64_t Add(uint64_t x, uint64_t y, unsigned& carry) {
    // With 246 added to each byte, a byte overflows exactly when its decimal sum reaches 10, and
    // the overflow is the decimal carry into the next byte. Bytes that did not overflow are left
    // at 246 + digit (top bit set) and get the 246 taken back out.
    uint64_t s;
    carry = __builtin_add_overflow(x + y + carry, 0xF6 * ONES, &s) ? 1u : 0u;
    const uint64_t kept = (s >> 7) & ONES;
    return s - kept * 0xF6;
}

/// The value of the eight digits of a loaded word.
inline uint32_t Value(uint64_t w) {
    constexpr uint64_t LOW_BYTES = 0x00FF00FF00FF00FFull;
    constexpr uint64_t LOW_HALVES = 0x0000FFFF0000FFFFull;
    w = ((w >> 8) & LOW_BYTES) * 10 + (w & LOW_BYTES);      // four two-digit values
    w = ((w >> 16) & LOW_HALVES) * 100 + (w & LOW_HALVES);  // two four-digit values
    return static_cast<uint32_t>((w >> 32) * 10000 + (w & 0xFFFFFFFFull));
}

}  // namespace DigitWords
