#include "numbers/NumberHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "numbers/DigitWords.h"

// The digit texts are the storage format of BigInt, but doing the arithmetic one decimal digit at
// a time is only sensible for the linear routines (add, subtract, compare), and those take eight
// digits per step. Multiplication and division convert to limbs of a power-of-ten base (10^9 and
// 10^18), work there and print the result back: a limb prints as exactly nine or eighteen digits,
// so the round trip is cheap and exact. Results are written from their right end into a string
// whose length is known beforehand.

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
    std::vector<uint64_t> wideX, wideY, wideResult;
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
    while (end - start >= BASE_DIGITS) {
        const size_t begin = end - BASE_DIGITS;
        out.push_back(Digit(text[begin]) * 100000000u + DigitWords::Value(DigitWords::Load(text.data() + begin + 1)));
        end = begin;
    }
    if (end > start) {
        uint32_t limb = 0;
        for (size_t i = start; i < end; ++i) limb = limb * 10 + Digit(text[i]);
        out.push_back(limb);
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

constexpr uint64_t POWERS_OF_TEN[] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

/// Number of decimal digits of v (1 for 0).
int DigitCount(uint64_t v) {
    // The bit length gives the digit count or one more; the table settles which.
    const int bits = 64 - __builtin_clzll(v | 1);
    const int guess = (bits * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
    return guess + 1 - ((v | 1) < POWERS_OF_TEN[guess] ? 1 : 0);
}

/// Writes the digits of v (no leading zeros, `digits` of them) ending just before `end`.
inline void WriteTop(char* end, uint64_t v, int digits) {
    for (; digits >= 2; digits -= 2) {
        const uint64_t rest = v / 100;
        end -= 2;
        std::memcpy(end, PAIRS + 2 * (v - rest * 100), 2);
        v = rest;
    }
    if (digits == 1) *--end = static_cast<char>('0' + v);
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
    WriteTop(p, top, topDigits);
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

/// row[0..m) += xi * y[0..m), without carries: 32x32->64-bit multiplies, two per instruction
/// where the target has them.
inline void AddRowProduct(uint64_t* row, const uint32_t* y, size_t m, uint32_t xi) {
    size_t j = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi64x(xi);
    const __m128i zero = _mm_setzero_si128();
    for (; j + 4 <= m; j += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + j));
        const __m128i p0 = _mm_mul_epu32(_mm_unpacklo_epi32(four, zero), factor);
        const __m128i p1 = _mm_mul_epu32(_mm_unpackhi_epi32(four, zero), factor);
        __m128i* r = reinterpret_cast<__m128i*>(row + j);
        _mm_storeu_si128(r, _mm_add_epi64(_mm_loadu_si128(r), p0));
        _mm_storeu_si128(r + 1, _mm_add_epi64(_mm_loadu_si128(r + 1), p1));
    }
#endif
    for (; j < m; ++j) row[j] += static_cast<uint64_t>(xi) * y[j];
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
        AddRowProduct(col + i, yl, m, x[i]);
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

// ---- division, in base 10^18 --------------------------------------------------------------
// Long division is bound by its multiply-subtract rows; with 18-digit limbs there are a quarter as
// many of them, and each product (128 bits) is split by 10^18 with a precomputed reciprocal.

using u128 = unsigned __int128;

constexpr uint64_t WIDE_BASE = 1000000000000000000ull;
constexpr int WIDE_DIGITS = 18;

/// Divides 128-bit numbers whose quotient fits in 64 bits by one fixed divisor, by multiplying
/// with a reciprocal (Möller and Granlund, "Improved division by invariant integers", 2011).
class InvariantDivider {
public:
    explicit InvariantDivider(uint64_t divisor)
        : _shift(__builtin_clzll(divisor)),
          _d(divisor << _shift),
          _reciprocal(static_cast<uint64_t>(~u128(0) / _d - (u128(1) << 64))) {}

    /// n / divisor and n % divisor, for n < divisor · 2^64.
    uint64_t DivRem(u128 n, uint64_t& remainder) const {
        n <<= _shift;
        const uint64_t n1 = static_cast<uint64_t>(n >> 64);
        const uint64_t n0 = static_cast<uint64_t>(n);
        const u128 q = u128(_reciprocal) * n1 + n;
        uint64_t q1 = static_cast<uint64_t>(q >> 64) + 1;
        uint64_t r = n0 - q1 * _d;
        if (r > static_cast<uint64_t>(q)) {
            --q1;
            r += _d;
        }
        if (r >= _d) {
            ++q1;
            r -= _d;
        }
        remainder = r >> _shift;
        return q1;
    }

private:
    int _shift;
    uint64_t _d;
    uint64_t _reciprocal;
};

const InvariantDivider& WideBaseDivider() {
    static const InvariantDivider divider(WIDE_BASE);
    return divider;
}

/// Little-endian base-10^18 limbs of a digit text, without zero limbs at the top (zero: none).
void ToWideLimbs(std::string_view text, std::vector<uint64_t>& out) {
    out.clear();
    const size_t start = LeadingZeros(text);
    size_t end = text.size();
    out.reserve((end - start) / WIDE_DIGITS + 1);
    const char* p = text.data();
    while (end - start >= WIDE_DIGITS) {
        const size_t begin = end - WIDE_DIGITS;
        const uint64_t high = Digit(p[begin]) * 100000000ull + DigitWords::Value(DigitWords::Load(p + begin + 1));
        const uint64_t low = Digit(p[begin + 9]) * 100000000ull + DigitWords::Value(DigitWords::Load(p + begin + 10));
        out.push_back(high * BASE + low);
        end = begin;
    }
    if (end > start) {
        uint64_t limb = 0;
        for (size_t i = start; i < end; ++i) limb = limb * 10 + Digit(p[i]);
        out.push_back(limb);
    }
}

/// The value of at most 18 digits.
uint64_t SmallValue(std::string_view digits) {
    uint64_t v = 0;
    for (char c : digits) v = v * 10 + Digit(c);
    return v;
}

/// Decimal text of base-10^18 limbs[0..count) (count ≥ 1, top limb not zero).
std::string WideLimbsToText(const uint64_t* limbs, size_t count) {
    const uint64_t top = limbs[count - 1];
    const int topDigits = DigitCount(top);
    std::string out(static_cast<size_t>(topDigits) + WIDE_DIGITS * (count - 1), '0');
    char* p = out.data() + out.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        const uint64_t high = limbs[i] / BASE;
        WriteNine(p, static_cast<uint32_t>(limbs[i] - high * BASE));
        WriteNine(p - BASE_DIGITS, static_cast<uint32_t>(high));
        p -= WIDE_DIGITS;
    }
    WriteTop(p, top, topDigits);
    return out;
}

/// Multiplies limbs in place by a factor below 10^18, appending a top limb when it carries.
void ScaleWideLimbs(std::vector<uint64_t>& limbs, uint64_t factor) {
    const InvariantDivider& base = WideBaseDivider();
    uint64_t carry = 0;
    for (uint64_t& limb : limbs) carry = base.DivRem(u128(limb) * factor + carry, limb);
    if (carry != 0) limbs.push_back(carry);
}

/// Quotient of u by a one-limb divisor, into q (same length as u, untrimmed).
void DivideBySmall(const std::vector<uint64_t>& u, uint64_t divisor, std::vector<uint64_t>& q) {
    q.assign(u.size(), 0);
    const InvariantDivider by(divisor);
    uint64_t rem = 0;
    for (size_t i = u.size(); i-- > 0;) q[i] = by.DivRem(u128(rem) * WIDE_BASE + u[i], rem);
}

/// Long division of u by v (v ≥ 2 limbs, top limb of v not zero, u ≥ v) in base 10^18: each
/// quotient limb is estimated from the top two limbs of the remainder and the top limb of the
/// normalised divisor, corrected with the divisor's second limb and, rarely, by adding back once.
/// Both operands are overwritten; q receives the quotient (untrimmed).
void DivideLimbs(std::vector<uint64_t>& u, std::vector<uint64_t>& v, std::vector<uint64_t>& q) {
    const size_t n = v.size();
    const size_t m = u.size() - n;
    const int64_t B = static_cast<int64_t>(WIDE_BASE);
    // Scaling both by d makes the divisor's top limb at least half the base, which bounds the
    // estimate's error to two; the quotient is unchanged.
    const uint64_t d = WIDE_BASE / (v[n - 1] + 1);
    if (d > 1) {
        ScaleWideLimbs(v, d);
        ScaleWideLimbs(u, d);
    }
    if (u.size() == m + n) u.push_back(0);
    q.assign(m + 1, 0);
    const uint64_t vTop = v[n - 1];
    const uint64_t vNext = v[n - 2];
    const InvariantDivider byTop(vTop);
    const InvariantDivider& base = WideBaseDivider();
    for (size_t j = m + 1; j-- > 0;) {
        // The remainder's top limb never exceeds vTop, so the estimate fits in 64 bits.
        uint64_t rhat;
        uint64_t qhat = byTop.DivRem(u128(u[j + n]) * WIDE_BASE + u[j + n - 1], rhat);
        while (qhat >= WIDE_BASE || u128(qhat) * vNext > u128(rhat) * WIDE_BASE + u[j + n - 2]) {
            --qhat;
            rhat += vTop;
            if (rhat >= WIDE_BASE) break;
        }
        // u[j .. j+n] -= qhat * v
        int64_t owed = 0;  // high part of the previous product plus borrows, at most the base + 1
        for (size_t i = 0; i < n; ++i) {
            uint64_t lo;
            const uint64_t hi = base.DivRem(u128(qhat) * v[i], lo);
            int64_t t = static_cast<int64_t>(u[i + j]) - static_cast<int64_t>(lo) - owed;
            const int64_t borrow = static_cast<int64_t>(t < 0) + static_cast<int64_t>(t < -B);
            t += borrow * B;
            u[i + j] = static_cast<uint64_t>(t);
            owed = static_cast<int64_t>(hi) + borrow;
        }
        int64_t top = static_cast<int64_t>(u[j + n]) - owed;
        if (top < 0) {
            // The estimate was one too large: add the divisor back once.
            --qhat;
            uint64_t c = 0;
            for (size_t i = 0; i < n; ++i) {
                uint64_t sum = u[i + j] + v[i] + c;
                c = sum >= WIDE_BASE;
                if (c) sum -= WIDE_BASE;
                u[i + j] = sum;
            }
            top += static_cast<int64_t>(c);
        }
        u[j + n] = static_cast<uint64_t>(top);
        q[j] = qhat;
    }
}

/// The right-aligned digit walk of addition and subtraction over a (len digits) and b (lenB ≤ len
/// digits), given by their end pointers, writing len digits that end at `out`. Subtraction adds the
/// nines' complement of b with a carry in, a carry then meaning "no borrow". Returns the carry out.
template <bool SUBTRACT>
unsigned WalkDigits(const char* a, const char* b, size_t len, size_t lenB, char* out) {
    constexpr unsigned COMPLEMENT = SUBTRACT ? 9u : 0u;
    constexpr unsigned SETTLED = SUBTRACT ? 1u : 0u;  // the carry that leaves the digits above b as they are
    unsigned carry = SETTLED;
    size_t k = 0;
    for (; k + 8 <= lenB; k += 8) {
        a -= 8;
        b -= 8;
        out -= 8;
        uint64_t y = DigitWords::Load(b);
        if constexpr (SUBTRACT) y = 0x09 * DigitWords::ONES - y;
        DigitWords::Store(out, DigitWords::Add(DigitWords::Load(a), y, carry));
    }
    for (; k < lenB; ++k) {
        const unsigned y = Digit(*--b);
        const unsigned s = Digit(*--a) + (SUBTRACT ? COMPLEMENT - y : y) + carry;
        carry = s > 9;
        *--out = static_cast<char>('0' + s - (carry ? 10 : 0));
    }
    // Above b the digits of a are copied once the carry has settled.
    for (; k < len && carry != SETTLED; ++k) {
        const unsigned s = Digit(*--a) + COMPLEMENT + carry;
        carry = s > 9;
        *--out = static_cast<char>('0' + s - (carry ? 10 : 0));
    }
    const size_t rest = len - k;
    // An empty operand has no digits to point at (a null pointer, which memcpy may not take even
    // for nothing).
    if (rest > 0) std::memcpy(out - rest, a - rest, rest);
    return carry;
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
    WalkDigits<false>(num1.data() + len, num2.data() + lenB, len, lenB, out.data() + out.size());
    if (carryOut) out[0] = '1';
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
    WalkDigits<true>(num1.data() + len, num2.data() + lenB, len, lenB, out.data() + len);
    // A borrow out of the top (num1 < num2) is dropped, as the digit walk over num1 alone does.
    out.erase(0, LeadingZeros(out));
    return out;
}

// Gold is added to at every landing fragment: the running total keeps its text and only the
// digits that change are rewritten, from the right, until the carry stops.
void NumberHelper::AddTo(std::string& sum, std::string_view num) {
    if (num.size() > sum.size()) sum.insert(0, num.size() - sum.size(), '0');
    unsigned carry = 0;
    size_t j = num.size();
    for (size_t i = sum.size(); i-- > 0;) {
        if (j == 0 && carry == 0) break;
        const unsigned s = Digit(sum[i]) + carry + (j > 0 ? Digit(num[--j]) : 0u);
        carry = s > 9 ? 1u : 0u;
        sum[i] = static_cast<char>('0' + (s - 10 * carry));
    }
    if (carry) sum.insert(0, 1, '1');
}

void NumberHelper::SubFrom(std::string& diff, std::string_view num) {
    num.remove_prefix(std::min(num.size(), LeadingZeros(num)));
    unsigned borrow = 0;
    size_t j = num.size();
    for (size_t i = diff.size(); i-- > 0;) {
        if (j == 0 && borrow == 0) break;
        const unsigned take = borrow + (j > 0 ? Digit(num[--j]) : 0u);
        const unsigned have = Digit(diff[i]);
        borrow = have < take ? 1u : 0u;
        diff[i] = static_cast<char>('0' + (have + 10 * borrow - take));
    }
    diff.erase(0, LeadingZeros(diff));
}

std::string NumberHelper::Mut(std::string_view num1, std::string_view num2) {
    num1.remove_prefix(LeadingZeros(num1));
    num2.remove_prefix(LeadingZeros(num2));
    if (num1.empty() || num2.empty()) return std::string();
    if (num1.size() <= WIDE_DIGITS && num2.size() <= WIDE_DIGITS) {
        // The common case in play: both fit one wide limb and the product one 128-bit multiply.
        uint64_t limbs[2];
        limbs[1] = WideBaseDivider().DivRem(u128(SmallValue(num1)) * SmallValue(num2), limbs[0]);
        return WideLimbsToText(limbs, limbs[1] != 0 ? 2 : 1);
    }
    Scratch& s = LocalScratch();
    ToLimbs(num1, s.x);
    ToLimbs(num2, s.y);
    if (s.x.empty() || s.y.empty()) return std::string();
    // The shorter operand gives the rows, so the wide inner loop runs over the longer one.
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
    ToWideLimbs(num1, s.wideX);
    ToWideLimbs(num2, s.wideY);
    if (s.wideY.size() == 1) {
        if (s.wideX.size() == 1) return std::to_string(s.wideX[0] / s.wideY[0]);
        DivideBySmall(s.wideX, s.wideY[0], s.wideResult);
    } else {
        DivideLimbs(s.wideX, s.wideY, s.wideResult);
    }
    size_t len = s.wideResult.size();
    while (len > 0 && s.wideResult[len - 1] == 0) --len;
    return WideLimbsToText(s.wideResult.data(), len);  // num1 > num2, so the quotient is at least 1
}
