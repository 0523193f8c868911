/*
 * Inserts separators in one left-to-right pass over the trimmed digits, adding any sign
 * afterwards.
 */
#include "numbers/DigitGroups.h"

std::string DigitGroups::Group(std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return "0";
    digits.remove_prefix(first);
    const size_t n = digits.size();
    std::string out;
    out.reserve(n + n / 3);
    for (size_t i = 0; i < n; ++i) {
        // n - i digits remain, so "1234567" gets separators before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out += SEPARATOR;
        out += digits[i];
    }
    return out;
}

std::string DigitGroups::Of(const BigInt& value) {
    std::string grouped = Group(value.value ? std::string_view(*value.value) : std::string_view());
    // Negative zero loses its sign: "-0" gives "0".
    if (value.isNegative && grouped != "0") grouped.insert(grouped.begin(), '-');
    return grouped;
}
