#include "numbers/BigInt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <system_error>

#include "engine/core/Log.h"
#include "numbers/DigitWords.h"
#include "numbers/NumberFormat.h"
#include "numbers/NumberHelper.h"
#include "numbers/UnitsHelper.h"

namespace {

void ReportBadNumber(std::string_view rest) {
    std::string line = "Error,数字不合法";
    line += rest;
    engine::EngineLog::Error(line);
}

/// Where a text's digits start and whether it is negative; an invalid text is reported and gets
/// no digits (so it becomes zero, negative zero after a "-").
struct ParsedText {
    bool negative = false;
    bool valid = true;
    size_t digitsFrom = 0;
};

ParsedText Classify(std::string_view text) {
    ParsedText parsed;
    if (text.empty()) {
        parsed.valid = false;  // zero, and no error: the empty text is the int 0
        return parsed;
    }
    if (text[0] == '-') {
        parsed.negative = true;
        parsed.digitsFrom = 1;
    }
    const std::string_view rest = text.substr(parsed.digitsFrom);
    if (!DigitWords::AllDigits(rest)) {
        ReportBadNumber(rest);
        parsed.valid = false;
    }
    return parsed;
}

constexpr uint64_t POW10[] = {1,         10,         100,         1000,         10000,         100000,
                              1000000,   10000000,   100000000,   1000000000,   10000000000};

/// The integer part of a single-precision value as the platform's fixed-point rendering with one
/// decimal shows it: rounded first to 7 significant digits, then to one decimal, halves away from
/// zero, digits past the seventh shown as zeros; a value that renders as zero loses its sign.
/// Non-finite values render as words, which callers then fail to parse as numbers.
std::string SingleIntegerText(float m) {
    if (std::isnan(m)) return "NaN";
    if (std::isinf(m)) return m < 0 ? "-Infinity" : "Infinity";
    const bool negative = m < 0;
    const double a = std::fabs(static_cast<double>(m));  // exact
    std::string digits;
    if (a >= 1e7) {
        // Above 2^23 every float is an integer; below 2^128 it fits exactly.
        unsigned __int128 n = static_cast<unsigned __int128>(a);
        char buf[40];
        char* p = buf + sizeof buf;
        while (n != 0) {
            *--p = static_cast<char>('0' + static_cast<int>(n % 10));
            n /= 10;
        }
        const std::string_view exact(p, static_cast<size_t>(buf + sizeof buf - p));
        uint64_t head = 0;
        for (size_t i = 0; i < 7; ++i) head = head * 10 + static_cast<uint64_t>(exact[i] - '0');
        if (exact.size() > 7 && exact[7] >= '5') ++head;
        digits = std::to_string(head);
        digits.append(exact.size() - 7, '0');
    } else {
        // e: 10^e <= a < 10^(e+1); below 0.01 both roundings give zero.
        int e;
        if (a >= 1.0) {
            e = 0;
            while (e < 6 && a >= static_cast<double>(POW10[e + 1])) ++e;
        } else if (a * 10.0 >= 1.0) {
            e = -1;
        } else if (a * 100.0 >= 1.0) {
            e = -2;
        } else {
            return "0";
        }
        // a × 10^(7−e) is exact in double (24-bit significand times at most 10^9) and has eight
        // integer digits: seven significant ones and the one that decides their rounding.
        const uint64_t eight = static_cast<uint64_t>(a * static_cast<double>(POW10[7 - e]));
        const uint64_t seven = (eight + 5) / 10;  // the value is seven × 10^(e−6)
        uint64_t tenths;
        if (e >= 5) {
            tenths = seven * POW10[e - 5];
        } else {
            const uint64_t div = POW10[5 - e];
            tenths = (seven + div / 2) / div;
        }
        if (tenths == 0) return "0";
        digits = std::to_string(tenths / 10);
    }
    return negative ? "-" + digits : digits;
}

/// A digit text as a float; texts beyond the float range (39 digits) come back as infinity.
float ParseFloat(std::string_view digits, bool& overflow) {
    float v = 0.0f;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) overflow = true;
    return v;
}

double ParseDouble(std::string_view digits) {
    double v = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

float Ratio(std::string_view x, std::string_view y) {
    bool overflow = false;
    const float fx = ParseFloat(x, overflow);
    const float fy = ParseFloat(y, overflow);
    // A 39-digit text can exceed the float range; dividing two infinities would give NaN for a
    // perfectly ordinary ratio, so such pairs are divided in double and the ratio narrowed.
    if (overflow) return static_cast<float>(ParseDouble(x) / ParseDouble(y));
    return fx / fy;
}

std::optional<std::string_view> UnitFor(size_t index) {
    if (index >= static_cast<size_t>(UnitsHelper::RowNum)) return std::nullopt;
    return UnitsHelper::GetInstace().GetUnit(static_cast<int>(index));
}

/// Sign of a − b for <, >, <= and >=: the sign flags decide first, then the digits.
int Order(bool aNegative, std::string_view a, bool bNegative, std::string_view b) {
    if (aNegative != bNegative) return aNegative ? -1 : 1;
    const int c = NumberHelper::CompareTwoStringNum(a, b);
    return aNegative ? -c : c;
}

}  // namespace

BigInt::BigInt(const char* text) : BigInt(text ? std::string_view(text) : std::string_view()) {}

BigInt::BigInt(const std::string& text) : BigInt(std::string_view(text)) {}

BigInt::BigInt(std::string_view text) {
    const ParsedText parsed = Classify(text);
    isNegative = parsed.negative;
    if (parsed.valid) {
        value.emplace(text.substr(parsed.digitsFrom));
    } else {
        value.emplace("0");
    }
}

BigInt::BigInt(std::string&& text) {
    const ParsedText parsed = Classify(text);
    isNegative = parsed.negative;
    if (!parsed.valid) {
        value.emplace("0");
        return;
    }
    if (parsed.digitsFrom != 0) text.erase(0, parsed.digitsFrom);
    value.emplace(std::move(text));
}

BigInt::BigInt(int number)
    : value(std::to_string(std::llabs(static_cast<long long>(number)))), isNegative(number < 0) {}

BigInt BigInt::FromDigits(std::string&& digits, bool negative) {
    BigInt result;
    if (digits.empty()) digits = "0";
    result.value = std::move(digits);
    result.isNegative = negative;
    return result;
}

std::string BigInt::ToString() const {
    std::string out;
    ToStringTo(out);
    return out;
}

void BigInt::ToStringTo(std::string& out) const {
    out.clear();
    if (isNegative) out += '-';
    out += Digits();
}

std::string BigInt::ToUnitFormat() const { return NumberFormat::Format(Digits()); }

std::string BigInt::BigInt2UnitFormat(std::string_view text) {
    const size_t length = text.size();
    if (length == 0) return "0";
    if (length < 4) return std::string(text);
    const size_t groups = (length - 1) / 3;  // whole thousands after the head
    // Past the last unit the head alone would read as a small number ("1.2" for 10^1575): the
    // scientific form stays short and keeps the size.
    const auto unit = UnitFor(groups);
    if (!unit) return NumberFormat::Scientific(text);
    const size_t head = length - 3 * groups;  // 1, 2 or 3 digits
    std::string out(text.substr(0, head));
    const char next = text[head];
    if (next != '0') {
        out += '.';
        out += next;
    }
    out += *unit;
    return out;
}

std::string BigInt::BigInt2UnitFormat2(std::string_view text) {
    const size_t length = text.size();
    if (length == 0) return "0";
    if (length < 4) return std::string(text);
    const size_t groups = (length - 1) / 3;
    const auto unit = UnitFor(groups - 1);
    if (!unit) return NumberFormat::Scientific(text);
    const size_t head = length - 3 * groups;
    std::string out(text.substr(0, head));
    out += ',';
    out += text.substr(head, 3);
    out += *unit;
    return out;
}

bool BigInt::Equals(const BigInt& other) const {
    return value == other.value && isNegative == other.isNegative;
}

int BigInt::GetHashCode() const { return static_cast<int>(std::hash<std::string_view>{}(Digits())); }

long double BigInt::Approx() const {
    if (!value || value->empty()) return 0;
    const long double magnitude = std::strtold(value->c_str(), nullptr);
    return isNegative ? -magnitude : magnitude;
}

float BigInt::DivFloat(const BigInt& a, const BigInt& b) {
    const std::string_view x = a.Digits();
    const std::string_view y = b.Digits();
    const size_t la = x.size();
    const size_t lb = y.size();
    float result;
    if (la < 40 && lb < 40) {
        result = Ratio(x, y);
    } else if (la > lb + 10 || lb > la + 10) {
        result = la > lb ? 1.0f : 0.0f;
    } else {
        // Lengths within ten digits: the shorter number keeps exactly one digit and the longer
        // one its extra digits, which is enough for a float.
        const size_t n = std::min(la, lb);
        result = Ratio(x.substr(0, la - n + 1), y.substr(0, lb - n + 1));
    }
    return a.isNegative != b.isNegative ? -result : result;
}

BigInt operator+(const BigInt& a, const BigInt& b) {
    if (a.isNegative == b.isNegative) {
        return BigInt::FromDigits(NumberHelper::Add(a.Digits(), b.Digits()), a.isNegative);
    }
    bool negative = false;
    std::string digits = a.isNegative ? NumberHelper::Sub(b.Digits(), a.Digits(), negative)
                                      : NumberHelper::Sub(a.Digits(), b.Digits(), negative);
    return BigInt::FromDigits(std::move(digits), negative);
}

BigInt operator-(const BigInt& a, const BigInt& b) {
    if (a.isNegative != b.isNegative) {
        return BigInt::FromDigits(NumberHelper::Add(a.Digits(), b.Digits()), a.isNegative);
    }
    bool negative = false;
    std::string digits = a.isNegative ? NumberHelper::Sub(b.Digits(), a.Digits(), negative)
                                      : NumberHelper::Sub(a.Digits(), b.Digits(), negative);
    return BigInt::FromDigits(std::move(digits), negative);
}

BigInt& BigInt::operator+=(const BigInt& b) {
    if (isNull || !value || isNegative || b.isNegative || this == &b) return *this = *this + b;
    NumberHelper::AddTo(*value, b.Digits());
    if (value->empty()) value->assign("0");
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& b) {
    if (isNull || !value || isNegative || b.isNegative || this == &b) return *this = *this - b;
    const int c = NumberHelper::CompareTwoStringNum(*value, b.Digits());
    if (c < 0) return *this = *this - b;
    if (c == 0) {
        value->assign("0");
        return *this;
    }
    NumberHelper::SubFrom(*value, b.Digits());
    if (value->empty()) value->assign("0");
    return *this;
}

BigInt operator*(const BigInt& a, const BigInt& b) {
    return BigInt::FromDigits(NumberHelper::Mut(a.Digits(), b.Digits()), a.isNegative != b.isNegative);
}

BigInt operator/(const BigInt& a, const BigInt& b) {
    return BigInt::FromDigits(NumberHelper::Div(a.Digits(), b.Digits()), a.isNegative != b.isNegative);
}

BigInt operator*(const BigInt& a, float f) {
    const float millionths = f * 1000000.0f;
    BigInt product = a * BigInt(SingleIntegerText(millionths));
    std::string& digits = *product.value;
    if (digits.size() <= 6) {
        digits = "0";
    } else {
        digits.resize(digits.size() - 6);
    }
    return product;
}

BigInt operator*(float f, const BigInt& a) { return a * f; }

BigInt operator*(const BigInt& a, int b) { return a * BigInt(b); }

bool operator<(const BigInt& a, const BigInt& b) {
    return Order(a.isNegative, a.Digits(), b.isNegative, b.Digits()) < 0;
}

bool operator>(const BigInt& a, const BigInt& b) {
    return Order(a.isNegative, a.Digits(), b.isNegative, b.Digits()) > 0;
}

bool operator<=(const BigInt& a, const BigInt& b) {
    return Order(a.isNegative, a.Digits(), b.isNegative, b.Digits()) <= 0;
}

bool operator>=(const BigInt& a, const BigInt& b) {
    if (!a.value || !b.value) return false;
    return Order(a.isNegative, a.Digits(), b.isNegative, b.Digits()) >= 0;
}

bool operator==(const BigInt& a, const BigInt& b) {
    return Order(a.isNegative, a.Digits(), b.isNegative, b.Digits()) == 0;
}

bool operator!=(const BigInt& a, const BigInt& b) { return !(a == b); }
