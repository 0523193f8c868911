/*
 * Checks BigInt, a decimal number held as optional digit text with separate sign and null flags,
 * so leading zeros and negative zero are part of what is tested. Most checks are tables: a struct
 * describes a row, a TestWithParam fixture carries it, a TEST_P body judges it and an
 * instantiation supplies the rows. Bad input is reported through the log rather than by
 * exceptions, so tests that care open an ErrorLines collector before the operation and read its
 * lines afterwards. Where the exact text matters, results are compared by ToString() or Equals,
 * because == treats "007" and "7" as the same number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numbers/BigInt.h"
#include "numbers/StringExtension.h"
#include "numbers/NumbersTestSupport.h"

namespace {

// ---- conversion from text -------------------------------------------------------------------

struct ParseCase {
    const char* text;
    // Expected digit text without the sign; a refused text is expected to leave "0" here.
    const char* digits;
    // Expected even for refused texts: "-12a" loses its digits but keeps its minus.
    bool negative;
    const char* errorLine;  // nullptr: no error expected
};

class BigIntParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BigIntParse, DigitsSignAndErrorLine) {
    const ParseCase& c = GetParam();
    // Must be constructed before v, because the parse logs from inside BigInt's constructor.
    ErrorLines errors;
    const BigInt v(c.text);
    // ASSERT rather than EXPECT: the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(v.value.has_value());
    EXPECT_EQ(*v.value, c.digits);
    EXPECT_EQ(v.isNegative, c.negative);
    EXPECT_FALSE(v.isNull);
    if (c.errorLine) {
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0], c.errorLine);
    } else {
        EXPECT_TRUE(errors.lines.empty());
    }
}

// One leading minus is taken off before the digits are checked, so the logged text lacks it: "--5"
// reports "-5", and "-12a" reports "12a". A lone "-" leaves nothing behind the sign and is an
// error, while a wholly empty text is a silent zero. Leading zeros are kept as written.
INSTANTIATE_TEST_SUITE_P(Texts, BigIntParse, ::testing::Values(
    ParseCase{"", "0", false, nullptr},
    ParseCase{"0", "0", false, nullptr},
    ParseCase{"007", "007", false, nullptr},
    ParseCase{"-12", "12", true, nullptr},
    ParseCase{"-0", "0", true, nullptr},
    ParseCase{"-", "0", true, "Error,数字不合法"},
    ParseCase{"12a", "0", false, "Error,数字不合法12a"},
    ParseCase{"-12a", "0", true, "Error,数字不合法12a"},
    ParseCase{"--5", "0", true, "Error,数字不合法-5"},
    ParseCase{"+5", "0", false, "Error,数字不合法+5"},
    ParseCase{" 5", "0", false, "Error,数字不合法 5"},
    ParseCase{"5\n", "0", false, "Error,数字不合法5\n"},
    ParseCase{"1.5", "0", false, "Error,数字不合法1.5"},
    ParseCase{"9:", "0", false, "Error,数字不合法9:"},    // the characters on either side of '0'..'9'
    ParseCase{"/1", "0", false, "Error,数字不合法/1"},
    ParseCase{"1234567:", "0", false, "Error,数字不合法1234567:"},  // the same, eight at a time
    ParseCase{"/2345678", "0", false, "Error,数字不合法/2345678"},
    ParseCase{"-12345678901234567890x23", "0", true, "Error,数字不合法12345678901234567890x23"},
    ParseCase{"12345678901234567890123", "12345678901234567890123", false, nullptr},
    ParseCase{"１２", "0", false, "Error,数字不合法１２"}));  // only ASCII digits are digits

TEST(BigIntConvert, AllTextFormsParseAlike) {
    const std::string owned = "-0042";
    EXPECT_TRUE(BigInt(owned).Equals(BigInt("-0042")));
    EXPECT_TRUE(BigInt(std::string("-0042")).Equals(BigInt("-0042")));
    EXPECT_TRUE(BigInt(std::string_view(owned)).Equals(BigInt("-0042")));
    EXPECT_TRUE(StringExtension::ToBigInt(owned).Equals(BigInt("-0042")));
    // The cast selects the C string form with a null pointer, which reads as zero instead of being
    // dereferenced.
    EXPECT_EQ(*BigInt(static_cast<const char*>(nullptr)).value, "0");
}

TEST(BigIntConvert, FromInt) {
    const BigInt minus7(-7);
    EXPECT_EQ(*minus7.value, "7");
    EXPECT_TRUE(minus7.isNegative);
    EXPECT_EQ(BigInt(0).ToString(), "0");
    // The magnitude 2147483648 does not fit in an int, so a conversion that simply negated the
    // argument would overflow here.
    EXPECT_EQ(BigInt(std::numeric_limits<int>::min()).ToString(), "-2147483648");
    EXPECT_EQ(BigInt(std::numeric_limits<int>::max()).ToString(), "2147483647");
}

TEST(BigIntConvert, TruthValuesGiveTheNullValue) {
    for (bool b : {true, false}) {
        // Both truth values give the same null value. Without its own conversion a bool would
        // promote to int and become 1 or 0, so this pins that it does not.
        const BigInt v = b;
        EXPECT_TRUE(v.isNull);
        EXPECT_FALSE(v.value.has_value());
        EXPECT_FALSE(v.isNegative);
        EXPECT_TRUE(BigInt::IsNullOrEmpty(v));
        EXPECT_EQ(v.ToString(), "");
        EXPECT_EQ(v.ToUnitFormat(), "0");
    }
    // Being null is a matter of the flag, not of absent digits: defaultVal has no text either, yet
    // does not count as null or empty.
    EXPECT_FALSE(BigInt::IsNullOrEmpty(BigInt::defaultVal));
    EXPECT_FALSE(BigInt::IsNullOrEmpty(BigInt("")));
    EXPECT_FALSE(BigInt::defaultVal.value.has_value());
    EXPECT_FALSE(BigInt::defaultVal.isNegative);
}

// Equals compares sign and digit text, so "007" differs from "7" although == calls them equal.
// Code that swaps one for the other changes its answer whenever leading zeros are present.
TEST(BigIntConvert, EqualsIsTextualWhileEqualityIsNumeric) {
    EXPECT_TRUE(BigInt("007") == BigInt("7"));
    EXPECT_FALSE(BigInt("007").Equals(BigInt("7")));
    EXPECT_TRUE(BigInt("7").Equals(BigInt(7)));
    EXPECT_FALSE(BigInt("-7").Equals(BigInt("7")));
    EXPECT_TRUE(BigInt::defaultVal.Equals(BigInt(true)));  // the null flag is not compared
    // Values that are Equal must hash alike however they were built, here from text and from an
    // int.
    EXPECT_EQ(BigInt("123").GetHashCode(), BigInt(123).GetHashCode());
    EXPECT_EQ(BigInt("-0").ToString(), "-0");
}

// ---- arithmetic -----------------------------------------------------------------------------

enum class Op { Add, Sub, Mul, Div };

struct ArithCase {
    const char* a;
    Op op;
    const char* b;
    const char* result;  // by ToString(), so the sign shows
};

class BigIntArithmetic : public ::testing::TestWithParam<ArithCase> {};

// The binary operator's result is checked against the table and then serves as the reference for
// += and -=. That comparison uses Equals, so a compound form giving "12" where the binary one
// gives "012" fails, though the two are numerically equal.
TEST_P(BigIntArithmetic, MatchesRules) {
    const ArithCase& c = GetParam();
    const BigInt a(c.a), b(c.b);
    BigInt r;
    switch (c.op) {
        case Op::Add: r = a + b; break;
        case Op::Sub: r = a - b; break;
        case Op::Mul: r = a * b; break;
        case Op::Div: r = a / b; break;
    }
    EXPECT_EQ(r.ToString(), c.result) << c.a << " op " << c.b;
    EXPECT_FALSE(r.isNull);
    // The compound forms give the same text, digit for digit (leading zeros and signs too).
    if (c.op == Op::Add || c.op == Op::Sub) {
        BigInt x = a;
        if (c.op == Op::Add) x += b;
        else x -= b;
        EXPECT_TRUE(x.Equals(r)) << c.a << " op= " << c.b << " gave " << x.ToString();
        EXPECT_FALSE(x.isNull);
    }
}

// Addition keeps the width of the longer operand, so "007" + "5" is "012", while subtraction
// strips zeros, so "0010" - "3" is "7". Products and quotients take the exclusive or of the signs
// even when the digits are zero: "-5" / "7" truncates to 0 and shows as "-0". Division drops the
// remainder: 123 / 45 is 2, with 33 left over.
INSTANTIATE_TEST_SUITE_P(Rules, BigIntArithmetic, ::testing::Values(
    ArithCase{"999", Op::Add, "1", "1000"},
    ArithCase{"007", Op::Add, "5", "012"},      // the longer operand's zeros survive
    ArithCase{"5", Op::Add, "007", "012"},
    ArithCase{"0099", Op::Add, "1", "0100"},
    ArithCase{"1000", Op::Sub, "1", "999"},
    ArithCase{"5", Op::Sub, "5", "0"},
    ArithCase{"3", Op::Sub, "5", "-2"},
    ArithCase{"007", Op::Sub, "7", "0"},
    ArithCase{"0010", Op::Sub, "3", "7"},       // subtraction never leaves leading zeros
    ArithCase{"1000", Op::Sub, "0999", "1"},
    ArithCase{"12", Op::Sub, "0000012", "0"},
    ArithCase{"99999999999999999999", Op::Add, "1", "100000000000000000000"},
    ArithCase{"1", Op::Add, "99999999999999999999", "100000000000000000000"},
    ArithCase{"100000000000000000000", Op::Sub, "1", "99999999999999999999"},
    ArithCase{"123456789012345678901", Op::Add, "98765", "123456789012345777666"},
    ArithCase{"-3", Op::Add, "5", "2"},
    ArithCase{"3", Op::Add, "-5", "-2"},
    ArithCase{"-3", Op::Add, "-5", "-8"},
    ArithCase{"-3", Op::Sub, "-5", "2"},
    ArithCase{"-3", Op::Sub, "5", "-8"},
    ArithCase{"3", Op::Sub, "-5", "8"},
    ArithCase{"-5", Op::Sub, "-3", "-2"},
    ArithCase{"-0", Op::Add, "-0", "-0"},       // the sign table keeps negative zero
    ArithCase{"-0", Op::Add, "0", "0"},
    ArithCase{"0", Op::Mul, "123", "0"},
    ArithCase{"0", Op::Mul, "-123", "-0"},
    ArithCase{"007", Op::Mul, "003", "21"},
    ArithCase{"-12", Op::Mul, "-12", "144"},
    ArithCase{"99999999999999999999", Op::Mul, "99999999999999999999", "9999999999999999999800000000000000000001"},
    ArithCase{"900", Op::Div, "45", "20"},
    ArithCase{"123", Op::Div, "45", "2"},
    ArithCase{"5", Op::Div, "7", "0"},
    ArithCase{"7", Op::Div, "7", "1"},
    ArithCase{"007", Op::Div, "7", "1"},
    ArithCase{"-900", Op::Div, "45", "-20"},
    ArithCase{"-5", Op::Div, "7", "-0"},
    ArithCase{"-900", Op::Div, "-45", "20"},
    ArithCase{"1000000000000000000000", Op::Div, "1000000000", "1000000000000"}));

TEST(BigIntArithmetic, DivisionByZeroLogsAndGivesZero) {
    // "000" shows that a zero divisor is recognized by its value, not by its exact text.
    for (const char* zero : {"0", "000", "-0"}) {
        ErrorLines errors;
        const BigInt r = BigInt("-8") / BigInt(zero);
        EXPECT_EQ(*r.value, "0");
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // characters.
        EXPECT_EQ(r.isNegative, std::string(zero) != "-0");  // the sign is still the exclusive or
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0], "除数不能为0");
    }
}

TEST(BigIntArithmetic, IntMultiplierActsAsItsText) {
    EXPECT_EQ((BigInt("12") * -2).ToString(), "-24");
    EXPECT_EQ((BigInt("-12") * -2).ToString(), "24");
    EXPECT_EQ((BigInt("12") * 0).ToString(), "0");
    // The int 0 counts as positive, so the minus of "-12" survives in the product.
    EXPECT_EQ((BigInt("-12") * 0).ToString(), "-0");
    EXPECT_EQ((BigInt("1") * std::numeric_limits<int>::min()).ToString(), "-2147483648");
}

TEST(BigIntArithmetic, OperandsAreLeftUntouched) {
    const BigInt a("-0012"), b("5");
    // Only the first result is read, -12 + 5 = -7; the others run so that an operator writing into
    // its operands would show in the two checks below, leading zeros included.
    const BigInt results[] = {a + b, a - b, a * b, a / b, a * 1.5f, a * 3};
    EXPECT_EQ(results[0].ToString(), "-7");
    EXPECT_TRUE(a.Equals(BigInt("-0012")));
    EXPECT_TRUE(b.Equals(BigInt("5")));
}

// ---- multiplication by a float --------------------------------------------------------------

struct FloatCase {
    const char* a;
    float f;
    const char* result;
};

class BigIntTimesFloat : public ::testing::TestWithParam<FloatCase> {};

// The float is scaled by 10^6 and rendered as text, its fraction is dropped, the integers are
// multiplied, and the product is divided by 10^6 with truncation. For 7 x 0.15 that is 7 x 150000
// = 1050000, giving 1.
TEST_P(BigIntTimesFloat, CountsMillionthsAndTruncates) {
    const FloatCase& c = GetParam();
    ErrorLines errors;
    EXPECT_EQ((BigInt(c.a) * c.f).ToString(), c.result) << c.a << " x " << c.f;
    EXPECT_EQ((c.f * BigInt(c.a)).ToString(), c.result);
    EXPECT_TRUE(errors.lines.empty());
}

// Rounding happens while rendering, before the fraction is cut: 12.96875 becomes "13.0" and counts
// as 13, whereas 999999.875 becomes "999999.9" and counts as 999999. The sign also comes from the
// rendered text, which is why tiny negative factors end as "-0" or "0" depending on whether a
// nonzero digit remains.
INSTANTIATE_TEST_SUITE_P(Products, BigIntTimesFloat, ::testing::Values(
    FloatCase{"10", 1.5f, "15"},
    FloatCase{"5", 1.5f, "7"},
    FloatCase{"1", 0.5f, "0"},
    FloatCase{"3", 0.1f, "0"},
    FloatCase{"7", 0.15f, "1"},
    FloatCase{"-10", 1.5f, "-15"},
    FloatCase{"10", -1.5f, "-15"},
    FloatCase{"-5", 0.1f, "-0"},
    FloatCase{"1000000", 1.2345678f, "1234568"},   // f x 10^6 = 1234567.75, seven digits kept
    FloatCase{"1000000", 1.2345665f, "1234567"},   // 1234566.5: the half goes away from zero
    FloatCase{"1000000", 12.96875e-6f, "13"},      // 12.96875 renders as 13.0
    FloatCase{"1000000", 0.9999999f, "999999"},    // 999999.875 renders as 999999.9
    FloatCase{"1", 123456789.0f, "123456800"},     // digits past the seventh render as zeros
    FloatCase{"1000000", -5e-7f, "-0"},            // -0.5 renders as "-0.5"
    FloatCase{"1000000", -5e-8f, "-0"},            // -0.0500000007 rounds to "-0.1"
    FloatCase{"1000000", -1e-8f, "0"},             // -0.00999 renders as "0.0", sign and all
    FloatCase{"1000000", -3e-8f, "0"},             // -0.03 too
    FloatCase{"123456789012345678901234567890", 2.0f, "246913578024691357802469135780"},
    FloatCase{"0", 3.0f, "0"}));

// The scaled multiplier's text goes through the same parser as any other text, so "Infinity" is
// refused and becomes 0. The minus is taken off first, which is why negative infinity logs the
// same line but gives "-0". 1e33 x 10^6 = 1e39 exceeds the largest float, about 3.4e38.
TEST(BigIntTimesFloat, NonFiniteMultiplierFailsTheParseAndCountsAsZero) {
    struct {
        float f;
        const char* line;
        const char* result;
    } const cases[] = {
        {std::numeric_limits<float>::infinity(), "Error,数字不合法Infinity", "0"},
        {-std::numeric_limits<float>::infinity(), "Error,数字不合法Infinity", "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "Error,数字不合法NaN", "0"},
        {1e33f, "Error,数字不合法Infinity", "0"},  // finite, but f x 10^6 overflows
    };
    for (const auto& c : cases) {
        ErrorLines errors;
        EXPECT_EQ((BigInt("5") * c.f).ToString(), c.result);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0], c.line);
    }
}

// ---- comparisons ----------------------------------------------------------------------------

struct CompareCase {
    // Held as BigInt rather than text, so that rows can include the null value and defaultVal,
    // which no text produces.
    BigInt a, b;
    bool lt, gt, le, ge, eq;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter; without it
// the struct would appear as raw bytes.
void PrintTo(const CompareCase& c, std::ostream* os) {
    PrintTo(c.a, os);
    *os << " vs ";
    PrintTo(c.b, os);
}

class BigIntCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(BigIntCompare, AllOperators) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(c.a < c.b, c.lt);
    EXPECT_EQ(c.a > c.b, c.gt);
    EXPECT_EQ(c.a <= c.b, c.le);
    EXPECT_EQ(c.a >= c.b, c.ge);
    EXPECT_EQ(c.a == c.b, c.eq);
    // Inequality has no column of its own: it must be the exact negation of ==, for the null rows
    // too.
    EXPECT_EQ(c.a != c.b, !c.eq);
}

// The sign decides before the digits, so "-0" is below "0", though "-0" and "-000" are equal. The
// rows without text show that >= cannot be rewritten as the negation of <: for "1" against the
// null value, < and >= are both false while > is true.
INSTANTIATE_TEST_SUITE_P(Pairs, BigIntCompare, ::testing::Values(
    //                      a        b        <      >      <=     >=     ==
    CompareCase{BigInt("-1"), BigInt("0"), true, false, true, false, false},
    CompareCase{BigInt("0"), BigInt("-1"), false, true, false, true, false},
    CompareCase{BigInt("-5"), BigInt("-3"), true, false, true, false, false},
    CompareCase{BigInt("-3"), BigInt("-5"), false, true, false, true, false},
    CompareCase{BigInt("-0"), BigInt("0"), true, false, true, false, false},
    CompareCase{BigInt("007"), BigInt("7"), false, false, true, true, true},
    CompareCase{BigInt("-5"), BigInt("5"), true, false, true, false, false},
    CompareCase{BigInt("1000"), BigInt("999"), false, true, false, true, false},
    CompareCase{BigInt("00999"), BigInt("1000"), true, false, true, false, false},
    CompareCase{BigInt("-0"), BigInt("-000"), false, false, true, true, true},
    // The null value has no text: >= refuses it, the others read it as an empty (zero) text.
    CompareCase{BigInt(true), BigInt("1"), true, false, true, false, false},
    CompareCase{BigInt("1"), BigInt(true), false, true, false, false, false},
    CompareCase{BigInt::defaultVal, BigInt("0"), false, false, true, false, true}));

// ---- approximate ratio ----------------------------------------------------------------------

struct RatioCase {
    BigInt a, b;
    float ratio;
};

void PrintTo(const RatioCase& c, std::ostream* os) {
    PrintTo(c.a, os);
    *os << " / ";
    PrintTo(c.b, os);
}

class BigIntDivFloat : public ::testing::TestWithParam<RatioCase> {};

TEST_P(BigIntDivFloat, Ratio) {
    const RatioCase& c = GetParam();
    // Compares within four units in the last place, since the quotient is rounded to a float.
    EXPECT_FLOAT_EQ(BigInt::DivFloat(c.a, c.b), c.ratio);
}

// Builds lead x 10^(count - 1): Digits('3', 45) is a 3 and 44 zeros. The count must be at least 1,
// because count - 1 is unsigned and would wrap around.
BigInt Digits(char lead, size_t count) { return BigInt(std::string(1, lead) + std::string(count - 1, '0')); }

// With 52 digits against 40 the ratio is not computed: it is 1 when the first number is longer and
// 0 when the second is. The gap alone does not decide this, since 39 digits over one digit is
// still divided and gives 1e38. In the 39-digit rows, converting each side to float first would
// give infinity over infinity, a NaN, instead of 1.
INSTANTIATE_TEST_SUITE_P(Pairs, BigIntDivFloat, ::testing::Values(
    RatioCase{BigInt("1"), BigInt("4"), 0.25f},
    RatioCase{BigInt("-1"), BigInt("4"), -0.25f},
    RatioCase{BigInt("1"), BigInt("-4"), -0.25f},
    RatioCase{BigInt("-1"), BigInt("-4"), 0.25f},
    RatioCase{BigInt("007"), BigInt("2"), 3.5f},
    RatioCase{Digits('5', 52), Digits('1', 40), 1.0f},
    RatioCase{Digits('1', 40), Digits('5', 52), 0.0f},
    RatioCase{Digits('3', 45), Digits('2', 44), 15.0f},    // "30" over "2"
    RatioCase{Digits('3', 44), Digits('2', 45), 0.15f},    // "3" over "20"
    RatioCase{Digits('9', 50), Digits('1', 40), 9e10f},    // ten digits apart: still divided
    // 39-digit texts lie beyond the float range; their ratio is still the ratio.
    RatioCase{BigInt(std::string(39, '9')), BigInt(std::string(39, '9')), 1.0f},
    RatioCase{Digits('8', 39), Digits('2', 39), 4.0f},
    RatioCase{Digits('5', 39), BigInt("5"), 1e38f}));

// Unlike operator /, which logs and gives zero, a zero divisor here yields infinity or NaN, so
// callers must be ready for a non-finite result.
TEST(BigIntDivFloat, ZeroDivisorFollowsFloatDivision) {
    EXPECT_TRUE(std::isinf(BigInt::DivFloat(BigInt("1"), BigInt("0"))));
    EXPECT_TRUE(std::isnan(BigInt::DivFloat(BigInt("0"), BigInt("0"))));
}

// A default BigInt holds no digits at all; sums and differences with it read it as zero.
TEST(BigIntArithmetic, AnEmptyValueAddsAndSubtractsAsZero) {
    EXPECT_EQ((BigInt("12") - BigInt()).ToString(), "12");
    EXPECT_EQ((BigInt("12") + BigInt()).ToString(), "12");
    EXPECT_EQ((BigInt() + BigInt("7")).ToString(), "7");
    EXPECT_EQ((BigInt() - BigInt("7")).ToString(), "-7");
    BigInt empty;
    // The target starts without digits, so the compound form has to create its text rather than
    // write over an existing one.
    empty += BigInt("7");
    EXPECT_EQ(empty.ToString(), "7");
    BigInt twelve("12");
    twelve -= BigInt();
    EXPECT_EQ(twelve.ToString(), "12");
}

// A running total (the purse, gold earned) is added to at every landing fragment: while its
// text has room, the sum is written where the digits already are.
TEST(BigIntArithmetic, CompoundFormsWriteIntoTheValuesOwnText) {
    BigInt total("123456789012345678901234");
    // Room for 64 characters is set aside before the address is taken, so a 24-digit total cannot
    // outgrow its buffer and a changed address means the text was replaced.
    total.value->reserve(64);
    const char* digits = total.value->data();
    total += BigInt("999999999999");
    // Adding 999999999999 and taking 1 away raises the total by 10^12 - 2, hence the ending 232
    // instead of 234.
    total -= BigInt("1");
    EXPECT_EQ(total.ToString(), "123456789013345678901232");
    EXPECT_EQ(total.value->data(), digits) << "no new text";
    BigInt same("55");
    // Source and destination are the same text, so digits must be read before they are
    // overwritten. 55 + 55 also carries out of the top digit and grows to three digits.
    same += same;
    EXPECT_EQ(same.ToString(), "110") << "an operand that is the value itself";
    // The reverse case: all three digits cancel and the text must shrink to a single "0".
    same -= same;
    EXPECT_EQ(same.ToString(), "0");
}

}  // namespace
