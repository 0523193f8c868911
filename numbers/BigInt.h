#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

/// The game's unbounded integer for gold, prices, hit points and attack power: a decimal digit
/// text with a sign flag. A value type; operations never modify their operands. The three fields
/// are the saved form of the type (in this order, under these names).
struct BigInt {
    /// The magnitude as digits '0'..'9', most significant first; leading zeros of a parsed text
    /// are kept ("007"). Absent only in the null value and in defaultVal.
    std::optional<std::string> value;
    bool isNegative = false;  ///< below zero (a negative zero, "-0", exists and orders below zero)
    bool isNull = false;      ///< true only for the null value made from a truth value

    /// A shared value with no text and both flags false.
    static const BigInt defaultVal;

    /// No text, both flags false (the same as defaultVal).
    BigInt() = default;
    /// Parses a decimal text: "" gives 0; an optional single "-" and then digits only; anything
    /// else writes "Error,数字不合法<text>" to the engine's error log and gives 0 (negative
    /// zero after a "-"). A null pointer counts as the empty text.
    BigInt(const char* text);
    BigInt(std::string_view text);
    BigInt(const std::string& text);
    BigInt(std::string&& text);
    /// The decimal digits of the int's magnitude and its sign.
    BigInt(int number);
    /// The null value, whatever the argument (only an actual bool converts this way).
    template <std::same_as<bool> B>
    BigInt(B) : isNull(true) {}

    /// "-" and the digits when negative, the digits alone otherwise; "" when there is no text.
    std::string ToString() const;
    /// ToString written over `out`, whose room is kept: nothing is allocated while it fits.
    void ToStringTo(std::string& out) const;
    /// The digits (no sign) in the player's notation (NumberFormat): by default the unit-suffix
    /// short form; "0" when there is no text.
    std::string ToUnitFormat() const;
    /// Short form: head digits, at most one decimal and the unit ("1.2K", "7aj "); past the last
    /// unit the scientific form ("1.20e1575").
    static std::string BigInt2UnitFormat(std::string_view text);
    /// Grouped form: head digits, "," and the next three, one unit lower ("1,234K"); past the
    /// last unit the scientific form.
    static std::string BigInt2UnitFormat2(std::string_view text);

    /// Same digit text character for character (leading zeros count) and same sign; isNull is
    /// not compared. Unlike ==, "007" does not equal "7".
    bool Equals(const BigInt& other) const;
    /// Hash of the digit text, consistent with Equals.
    int GetHashCode() const;

    /// The value to a long double's precision (0 without text): for weighing and thresholds, never
    /// for paying.
    long double Approx() const;
    /// Approximate a / b: exact float division below 40 digits, otherwise from leading digits.
    static float DivFloat(const BigInt& a, const BigInt& b);
    /// True only for the null value.
    static bool IsNullOrEmpty(const BigInt& a) { return a.isNull; }

    friend BigInt operator+(const BigInt& a, const BigInt& b);
    friend BigInt operator-(const BigInt& a, const BigInt& b);
    /// The same values as *this = *this + b and *this = *this - b; for the common cases (both
    /// non-negative, and for - the result too) the digits are written into this value's own text.
    BigInt& operator+=(const BigInt& b);
    BigInt& operator-=(const BigInt& b);
    /// Product; the sign is the exclusive or of the signs (so 0 × −5 is "-0").
    friend BigInt operator*(const BigInt& a, const BigInt& b);
    /// Truncated quotient, remainder dropped; dividing by zero logs "除数不能为0" and gives 0.
    friend BigInt operator/(const BigInt& a, const BigInt& b);
    /// The float counts millionths (f × 10^6 in single precision, rendered to 7 significant
    /// digits); the product is truncated toward zero: 10 × 1.5 = 15, 5 × 1.5 = 7.
    friend BigInt operator*(const BigInt& a, float f);
    friend BigInt operator*(float f, const BigInt& a);
    friend BigInt operator*(const BigInt& a, int b);

    /// Ordering: a negative operand is below a non-negative one whatever the digits.
    friend bool operator<(const BigInt& a, const BigInt& b);
    friend bool operator>(const BigInt& a, const BigInt& b);
    friend bool operator<=(const BigInt& a, const BigInt& b);
    /// As the others, but false when either operand has no text (the null value).
    friend bool operator>=(const BigInt& a, const BigInt& b);
    /// Same sign and same numeric digits: leading zeros do not matter ("007" == "7"), the sign does.
    friend bool operator==(const BigInt& a, const BigInt& b);
    friend bool operator!=(const BigInt& a, const BigInt& b);

private:
    /// A routine's result digits with a chosen sign; an empty text becomes "0".
    static BigInt FromDigits(std::string&& digits, bool negative);
    std::string_view Digits() const { return value ? std::string_view(*value) : std::string_view(); }
};

inline const BigInt BigInt::defaultVal{};
