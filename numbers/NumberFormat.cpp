/*
 * Turns an unsigned digit text into display text: the one-argument Format reads the process-wide
 * notation once and passes it to the two-argument form, which picks the writer.
 */
#include "numbers/NumberFormat.h"

#include <atomic>

#include "numbers/BigInt.h"
#include "numbers/DigitGroups.h"

namespace {
std::atomic<int> g_notation{static_cast<int>(NumberFormat::Notation::Units)};

// The digits without the leading zeros a parsed text may keep ("007"); "0" for none.
std::string_view Trimmed(std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}
}  // namespace

NumberFormat::Notation NumberFormat::Current() { return static_cast<Notation>(g_notation.load(std::memory_order_relaxed)); }

void NumberFormat::Set(Notation notation) {
    const int n = static_cast<int>(notation);
    // Out-of-range values are stored as 0, so Current() casts back only declared enumerators.
    g_notation.store(n >= 0 && n <= 2 ? n : 0, std::memory_order_relaxed);
}

std::string NumberFormat::Format(std::string_view digits) { return Format(digits, Current()); }

std::string NumberFormat::Format(std::string_view digits, Notation notation) {
    switch (notation) {
        case Notation::Scientific: return Scientific(digits);
        case Notation::Digits: return Grouped(digits);
        case Notation::Units: break;
    }
    // A notation cast from outside the enum also lands here.
    return BigInt::BigInt2UnitFormat(digits);
}

std::string NumberFormat::Scientific(std::string_view digits) {
    const std::string_view d = Trimmed(digits);
    // Returning short numbers whole also guarantees two digits for substr(1, 2) below.
    if (d.size() < 4) return std::string(d);
    std::string out(1, d[0]);
    out += '.';
    out += d.substr(1, 2);
    out += 'e';
    // Leading zeros don't count: "0012345" trims to five digits and gives "1.23e4".
    out += std::to_string(d.size() - 1);
    return out;
}

std::string NumberFormat::Grouped(std::string_view digits) { return DigitGroups::Group(digits); }
