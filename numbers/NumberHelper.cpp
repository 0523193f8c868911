#include "numbers/NumberHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

// The digit texts are the storage format of BigInt, but doing the arithmetic one decimal digit at
// a time is only sensible for the linear routines (add, subtract, compare). Multiplication and
// division convert to base-10^9 limbs, work there and print the result back: each limb product
// fits in 64 bits and a limb prints as exactly nine digits, so the round trip is cheap and exact.
// Results are written from their right end into a string whose length is known beforehand.

namespace {

constexpr uint32_t BASE = 1000000000u;
constexpr int BASE_DIGITS = 9;
// Limb products are added into 64-bit columns without carrying; after this many rows the columns
// must be carried: 18 * (10^9 - 1)^2 plus a carried column still stays below 2^64.
constexpr size_t ROWS_PER_CARRY = 18;

inline unsigned Digit(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

size_t LeadingZeros(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == '0') ++i;
    return i;
}

/// Reused per thread so that the hot paths allocate nothing but their result string.
struct Scratch {
    std::vector<uint32_t> x, y, result;
    std::vector<uint64_t> columns;
};

Scratch& LocalScratch() {
    thread_local Scratch scratch;
    return scratch;
}

/// Little-endian base-10^9 limbs of a digit text, without zero limbs at the top (zero: none).
void ToLimbs(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    const size_t start = LeadingZeros(text);
    size_t end = text.size();
    out.reserve((end - start) / BASE_DIGITS + 1);
    while (end > start) {
        const size_t begin = end - start >= BASE_DIGITS ? end - BASE_DIGITS : start;
        uint32_t limb = 0;
        for (size_t i = begin; i < end; ++i) limb = limb * 10 + Digit(text[i]);
        out.push_back(limb);
        end = begin;
    }
}

constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// Writes the nine digits of a limb (with its leading zeros) ending just before `end`.
inline void WriteNine(char* end, uint32_t limb) {
    for (int k = 0; k < 4; ++k) {
        const uint32_t pair = limb % 100;
        limb /= 100;
        end -= 2;
        std::memcpy(end, PAIRS + 2 * pair, 2);
    }
    *--end = static_cast<char>('0' + limb);
}

int DigitCount(uint32_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

/// Decimal text of limbs[0..count) (little-endian, count ≥ 1, top limb not zero).
std::string LimbsToText(const uint32_t* limbs, size_t count) {
    const uint32_t top = limbs[count - 1];
    const int topDigits = DigitCount(top);
    std::string out(static_cast<size_t>(topDigits) + BASE_DIGITS * (count - 1), '0');
    char* p = out.data() + out.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        WriteNine(p, limbs[i]);
        p -= BASE_DIGITS;
    }
    uint32_t v = top;
    for (int k = 0; k < topDigits; ++k) {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return out;
}

/// Carries columns [from, to) so that each holds one limb, adding the last carry into column `to`.
void CarryColumns(uint64_t* columns, size_t from, size_t to) {
    uint64_t carry = 0;
    for (size_t k = from; k < to; ++k) {
        const uint64_t v = columns[k] + carry;
        carry = v / BASE;
        columns[k] = v - carry * BASE;
    }
    columns[to] += carry;
}

/// Schoolbook product of x (rows) and y; leaves the limbs of the product in `out`, trimmed.
void MultiplyLimbs(const std::vector<uint32_t>& x, const std::vector<uint32_t>& y, std::vector<uint64_t>& columns,
                   std::vector<uint32_t>& out) {
    const size_t n = x.size();
    const size_t m = y.size();
    columns.assign(n + m, 0);
    uint64_t* col = columns.data();
    const uint32_t* yl = y.data();
    size_t pendingFrom = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t xi = x[i];
        uint64_t* row = col + i;
        // Kept free of carries so that it vectorises into 32x32->64 multiplies.
        for (size_t j = 0; j < m; ++j) row[j] += xi * static_cast<uint64_t>(yl[j]);
        if ((i + 1 - pendingFrom) == ROWS_PER_CARRY) {
            CarryColumns(col, pendingFrom, i + m);
            pendingFrom = i + 1;
        }
    }
    CarryColumns(col, pendingFrom, n + m - 1);
    size_t len = n + m;
    while (len > 0 && columns[len - 1] == 0) --len;
    out.resize(len);
    for (size_t k = 0; k < len; ++k) out[k] = static_cast<uint32_t>(columns[k]);
}

/// Multiplies limbs in place by a small factor, appending a top limb when it carries.
void ScaleLimbs(std::vector<uint32_t>& limbs, uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
        const uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
        carry = v / BASE;
        limb = static_cast<uint32_t>(v - carry * BASE);
    }
    if (carry != 0) limbs.push_back(static_cast<uint32_t>(carry));
}

/// Quotient of u by a one-limb divisor, into q (same length as u, untrimmed).
void DivideBySmall(const std::vector<uint32_t>& u, uint32_t divisor, std::vector<uint32_t>& q) {
    q.assign(u.size(), 0);
    uint64_t rem = 0;
    for (size_t i = u.size(); i-- > 0;) {
        const uint64_t cur = rem * BASE + u[i];
        q[i] = static_cast<uint32_t>(cur / divisor);
        rem = cur % divisor;
    }
}

/// Long division of u by v (v ≥ 2 limbs, top limb of v not zero, u ≥ v) in base 10^9: each
/// quotient limb is estimated from the top two limbs of the remainder and the top limb of the
/// normalised divisor, corrected with the divisor's second limb and, rarely, by adding back once.
/// Both operands are overwritten; q receives the quotient (untrimmed).
void DivideLimbs(std::vector<uint32_t>& u, std::vector<uint32_t>& v, std::vector<uint32_t>& q) {
    const size_t n = v.size();
    const size_t m = u.size() - n;
    // Scaling both by d makes the divisor's top limb at least BASE / 2, which bounds the estimate
    // error to two; the quotient is unchanged.
    const uint32_t d = BASE / (v[n - 1] + 1);
    if (d > 1) {
        ScaleLimbs(v, d);
        ScaleLimbs(u, d);
    }
    if (u.size() == m + n) u.push_back(0);
    q.assign(m + 1, 0);
    const uint64_t vTop = v[n - 1];
    const uint64_t vNext = v[n - 2];
    for (size_t j = m + 1; j-- > 0;) {
        const uint64_t num = static_cast<uint64_t>(u[j + n]) * BASE + u[j + n - 1];
        uint64_t qhat = num / vTop;
        uint64_t rhat = num - qhat * vTop;
        while (qhat >= BASE || qhat * vNext > rhat * BASE + u[j + n - 2]) {
            --qhat;
            rhat += vTop;
            if (rhat >= BASE) break;
        }
        // u[j .. j+n] -= qhat * v
        uint64_t carry = 0;
        int64_t borrow = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t p = qhat * v[i] + carry;
            carry = p / BASE;
            int64_t t = static_cast<int64_t>(u[i + j]) - static_cast<int64_t>(p - carry * BASE) - borrow;
            borrow = t < 0;
            if (borrow) t += BASE;
            u[i + j] = static_cast<uint32_t>(t);
        }
        int64_t top = static_cast<int64_t>(u[j + n]) - static_cast<int64_t>(carry) - borrow;
        if (top < 0) {
            // The estimate was one too large: add the divisor back once.
            --qhat;
            uint32_t c = 0;
            for (size_t i = 0; i < n; ++i) {
                uint32_t s = u[i + j] + v[i] + c;
                c = s >= BASE;
                if (c) s -= BASE;
                u[i + j] = s;
            }
            top += c;
        }
        u[j + n] = static_cast<uint32_t>(top);
        q[j] = static_cast<uint32_t>(qhat);
    }
}

}  // namespace

int NumberHelper::CompareTwoStringNum(std::string_view num1, std::string_view num2) {
    num1.remove_prefix(LeadingZeros(num1));
    num2.remove_prefix(LeadingZeros(num2));
    if (num1.size() != num2.size()) return num1.size() > num2.size() ? 1 : -1;
    // Digits of equal count order like their characters.
    const int c = num1.empty() ? 0 : std::memcmp(num1.data(), num2.data(), num1.size());
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

std::string NumberHelper::Add(std::string_view num1, std::string_view num2) {
    return num1.size() > num2.size() ? _add(num1, num2) : _add(num2, num1);
}

std::string NumberHelper::_add(std::string_view num1, std::string_view num2) {
    const size_t len = num1.size();
    // Only the right-aligned digits of num2 that lie under num1 take part.
    if (num2.size() > len) num2.remove_prefix(num2.size() - len);
    const size_t lenB = num2.size();
    const size_t offset = len - lenB;
    // Whether the top position carries out is decided by the first position, from the top, whose
    // digit sum is not 9; knowing it up front lets the result be written once, right to left.
    bool carryOut = false;
    for (size_t i = 0; i < len; ++i) {
        const unsigned s = Digit(num1[i]) + (i >= offset ? Digit(num2[i - offset]) : 0u);
        if (s != 9) {
            carryOut = s > 9;
            break;
        }
    }
    std::string out(len + (carryOut ? 1 : 0), '0');
    char* o = out.data() + out.size();
    const char* a = num1.data() + len;
    const char* b = num2.data() + lenB;
    unsigned carry = 0;
    for (size_t k = 0; k < lenB; ++k) {
        const unsigned s = Digit(*--a) + Digit(*--b) + carry;
        carry = s > 9;
        *--o = static_cast<char>('0' + s - (carry ? 10 : 0));
    }
    for (size_t k = lenB; k < len; ++k) {
        const unsigned s = Digit(*--a) + carry;
        carry = s > 9;
        *--o = static_cast<char>('0' + s - (carry ? 10 : 0));
    }
    if (o != out.data()) *--o = '1';
    return out;
}

std::string NumberHelper::Sub(std::string_view num1, std::string_view num2, bool& isnegative) {
    isnegative = false;
    const int c = CompareTwoStringNum(num1, num2);
    if (c == 0) return "0";
    if (c > 0) return Sub(num1, num2);
    isnegative = true;
    return Sub(num2, num1);
}

std::string NumberHelper::Sub(std::string_view num1, std::string_view num2) {
    const size_t len = num1.size();
    if (num2.size() > len) num2.remove_prefix(num2.size() - len);
    const size_t lenB = num2.size();
    std::string out(len, '0');
    char* o = out.data() + len;
    const char* a = num1.data() + len;
    const char* b = num2.data() + lenB;
    int borrow = 0;
    for (size_t k = 0; k < lenB; ++k) {
        int d = static_cast<int>(Digit(*--a)) - static_cast<int>(Digit(*--b)) - borrow;
        borrow = d < 0;
        *--o = static_cast<char>('0' + d + (borrow ? 10 : 0));
    }
    for (size_t k = lenB; k < len; ++k) {
        int d = static_cast<int>(Digit(*--a)) - borrow;
        borrow = d < 0;
        *--o = static_cast<char>('0' + d + (borrow ? 10 : 0));
    }
    // A borrow out of the top (num1 < num2) is dropped, as the digit walk over num1 alone does.
    out.erase(0, LeadingZeros(out));
    return out;
}

std::string NumberHelper::Mut(std::string_view num1, std::string_view num2) {
    Scratch& s = LocalScratch();
    ToLimbs(num1, s.x);
    ToLimbs(num2, s.y);
    if (s.x.empty() || s.y.empty()) return std::string();
    // The shorter operand gives the rows, so the vectorised inner loop runs over the longer one.
    if (s.x.size() > s.y.size()) s.x.swap(s.y);
    MultiplyLimbs(s.x, s.y, s.columns, s.result);
    return LimbsToText(s.result.data(), s.result.size());
}

std::string NumberHelper::Div(std::string_view num1, std::string_view num2) {
    if (LeadingZeros(num2) == num2.size()) {
        engine::EngineLog::Error("除数不能为0");
        return "0";
    }
    const int c = CompareTwoStringNum(num1, num2);
    if (c < 0) return "0";
    if (c == 0) return "1";
    Scratch& s = LocalScratch();
    ToLimbs(num1, s.x);
    ToLimbs(num2, s.y);
    if (s.y.size() == 1) {
        DivideBySmall(s.x, s.y[0], s.result);
    } else {
        DivideLimbs(s.x, s.y, s.result);
    }
    size_t len = s.result.size();
    while (len > 0 && s.result[len - 1] == 0) --len;
    return LimbsToText(s.result.data(), len);  // num1 > num2, so the quotient is at least 1
}
