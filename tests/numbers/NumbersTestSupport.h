#pragma once
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/ErrorLines.h"  // ErrorLines: the engine's error lines while alive
#include "numbers/BigInt.h"

/// Lets failure messages show the number rather than its bytes.
inline void PrintTo(const BigInt& v, std::ostream* os) {
    if (v.isNull) *os << "<null>";
    *os << (v.value ? v.ToString() : std::string("<no text>"));
}

/// Digit routines written the plain way, one decimal digit at a time, straight from the rules
/// (each result is built least significant digit first and reversed at the end). Slow but obvious,
/// they are the yardstick for the fast routines.
namespace reference {

inline int Digit(char c) { return c - '0'; }

inline int Compare(std::string_view a, std::string_view b) {
    while (!a.empty() && a.front() == '0') a.remove_prefix(1);
    while (!b.empty() && b.front() == '0') b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() > b.size() ? 1 : -1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

/// Walks a (the longer) from its last digit; b is right-aligned, missing positions are 0.
inline std::string AddLonger(std::string_view a, std::string_view b) {
    std::string reversed;
    int carry = 0;
    const size_t la = a.size(), lb = b.size();
    for (size_t k = 0; k < la; ++k) {
        int s = Digit(a[la - 1 - k]) + (k < lb ? Digit(b[lb - 1 - k]) : 0) + carry;
        reversed += static_cast<char>('0' + (s < 10 ? s : s - 10));
        carry = s > 9;
    }
    if (carry) reversed += '1';
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

inline std::string Add(std::string_view a, std::string_view b) {
    return a.size() > b.size() ? AddLonger(a, b) : AddLonger(b, a);
}

/// a − b for a ≥ b; zeros are held back until a non-zero digit comes, so none lead.
inline std::string SubLarger(std::string_view a, std::string_view b) {
    std::string reversed;
    int borrow = 0, pendingZeros = 0;
    const size_t la = a.size(), lb = b.size();
    for (size_t k = 0; k < la; ++k) {
        int d = Digit(a[la - 1 - k]) - (k < lb ? Digit(b[lb - 1 - k]) : 0) - borrow;
        borrow = d < 0;
        if (borrow) d += 10;
        if (d == 0) {
            ++pendingZeros;
        } else {
            reversed.append(static_cast<size_t>(pendingZeros), '0');
            pendingZeros = 0;
            reversed += static_cast<char>('0' + d);
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

inline std::string Sub(std::string_view a, std::string_view b, bool& negative) {
    negative = false;
    const int c = Compare(a, b);
    if (c == 0) return "0";
    if (c > 0) return SubLarger(a, b);
    negative = true;
    return SubLarger(b, a);
}

inline std::string Mul(std::string_view a, std::string_view b) {
    std::vector<int> p(a.size() + b.size(), 0);
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t k = b.size(); k-- > 0;) {
            const int s = p[i + k + 1] + Digit(a[i]) * Digit(b[k]);
            p[i + k] += s / 10;
            p[i + k + 1] = s % 10;
        }
    }
    std::string out;
    size_t i = 0;
    while (i < p.size() && p[i] == 0) ++i;
    for (; i < p.size(); ++i) out += std::to_string(p[i]);
    return out;
}

/// Long division by repeated subtraction; assumes a divisor that is not zero.
inline std::string Div(std::string_view a, std::string_view b) {
    const int c = Compare(a, b);
    if (c < 0) return "0";
    if (c == 0) return "1";
    std::string r, quotient;
    for (size_t i = 0; i < a.size(); ++i) {
        r += a[i];
        if (i + 1 < b.size()) continue;
        int q = 0;
        while (Compare(r, b) >= 0) {
            r = SubLarger(r, b);
            ++q;
        }
        if (!(quotient.empty() && q == 0)) quotient += std::to_string(q);
    }
    return quotient;
}

}  // namespace reference
