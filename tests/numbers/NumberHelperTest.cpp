#include <gtest/gtest.h>

#include <random>
#include <string>

#include "numbers/NumberHelper.h"
#include "numbers/NumbersTestSupport.h"

namespace {

/// Digit texts that provoke carries and borrows: uniform digits, long runs of 9s or of 0s, and
/// now and then leading zeros or the empty text.
class DigitSource {
public:
    explicit DigitSource(uint64_t seed) : _rng(seed) {}

    std::string Next(size_t maxLength) {
        const size_t length = _rng() % (maxLength + 1);
        const int mode = static_cast<int>(_rng() % 4);
        std::string s;
        for (size_t i = 0; i < length; ++i) {
            int d = static_cast<int>(_rng() % 10);
            if (mode == 1 && _rng() % 8 != 0) d = 9;
            if (mode == 2 && _rng() % 8 != 0) d = 0;
            s += static_cast<char>('0' + d);
        }
        if (_rng() % 5 == 0) s.insert(0, _rng() % 3 + 1, '0');
        return s;
    }

private:
    std::mt19937_64 _rng;
};

std::string WithoutLeadingZeros(std::string_view s) {
    while (!s.empty() && s.front() == '0') s.remove_prefix(1);
    return std::string(s);
}

bool IsZero(std::string_view s) { return WithoutLeadingZeros(s).empty(); }

void ExpectSameAsReference(const std::string& a, const std::string& b) {
    SCOPED_TRACE("a = \"" + a + "\", b = \"" + b + "\"");
    EXPECT_EQ(NumberHelper::CompareTwoStringNum(a, b), reference::Compare(a, b));
    EXPECT_EQ(NumberHelper::Add(a, b), reference::Add(a, b));
    bool negative = false, expectedNegative = false;
    EXPECT_EQ(NumberHelper::Sub(a, b, negative), reference::Sub(a, b, expectedNegative));
    EXPECT_EQ(negative, expectedNegative);
    EXPECT_EQ(NumberHelper::Mut(a, b), reference::Mul(a, b));
    if (!IsZero(b)) {
        // Zeros in front of the divisor only delay the digit-by-digit division (its first count
        // then covers several quotient digits at once), so the reference gets the plain divisor;
        // the one case where they changed the result is the regression test further down.
        EXPECT_EQ(NumberHelper::Div(a, b), reference::Div(a, WithoutLeadingZeros(b)));
    }
}

TEST(NumberHelper, MatchesReferenceOnShortOperands) {
    DigitSource source(20240601);
    for (int i = 0; i < 4000; ++i) {
        const std::string a = source.Next(60);
        const std::string b = source.Next(i % 3 == 0 ? 12 : 60);
        ExpectSameAsReference(a, b);
        if (HasFailure()) return;
    }
}

TEST(NumberHelper, MatchesReferenceOnLongOperands) {
    DigitSource source(77);
    for (size_t length : {90u, 400u, 1000u, 1800u}) {
        for (int i = 0; i < 4; ++i) {
            std::string a = source.Next(length);
            std::string b = source.Next(length / (i + 1));
            ExpectSameAsReference(a, b);
            if (HasFailure()) return;
        }
    }
}

// Divisors of one limb take a path of their own, with a reciprocal per divisor; many divisors are
// needed to reach its rarer corrections.
TEST(NumberHelper, ManyShortDivisors) {
    DigitSource source(4242);
    std::mt19937_64 rng(99);
    for (int i = 0; i < 3000; ++i) {
        const std::string a = source.Next(100);
        std::string b(1 + rng() % 18, '0');
        for (char& c : b) c = static_cast<char>('0' + rng() % 10);
        b[0] = static_cast<char>('1' + rng() % 9);
        ASSERT_EQ(NumberHelper::Div(a, b), reference::Div(a, b)) << a << " / " << b;
    }
}

// Nines make every limb product as large as it gets, which is where deferred carries overflow.
TEST(NumberHelper, LargestDigitsEverywhere) {
    for (size_t length : {9u, 10u, 162u, 171u, 180u, 1000u}) {
        const std::string nines(length, '9');
        // (10^n − 1)^2 = 10^2n − 2·10^n + 1
        const std::string square = std::string(length - 1, '9') + "8" + std::string(length - 1, '0') + "1";
        EXPECT_EQ(NumberHelper::Mut(nines, nines), square) << length;
        EXPECT_EQ(NumberHelper::Div(square, nines), nines) << length;
        EXPECT_EQ(NumberHelper::Add(nines, "1"), "1" + std::string(length, '0'));
        EXPECT_EQ(NumberHelper::Sub("1" + std::string(length, '0'), "1"), nines);
    }
}

TEST(NumberHelper, SumsKeepTheLongerOperandsLeadingZeros) {
    EXPECT_EQ(NumberHelper::Add("007", "5"), "012");
    EXPECT_EQ(NumberHelper::Add("5", "007"), "012");
    EXPECT_EQ(NumberHelper::Add("0999", "1"), "1000");
    EXPECT_EQ(NumberHelper::Add("", ""), "");
    EXPECT_EQ(NumberHelper::_add("999", "1"), "1000");
}

TEST(NumberHelper, DifferencesAndProductsNeverLeadWithZeros) {
    EXPECT_EQ(NumberHelper::Sub("1000", "999"), "1");
    EXPECT_EQ(NumberHelper::Sub("5", "5"), "");
    EXPECT_EQ(NumberHelper::Mut("000", "123"), "");
    EXPECT_EQ(NumberHelper::Mut("0010", "0020"), "200");
    for (size_t zeros = 0; zeros <= 40; ++zeros) {  // every product length, on and off the limb edges
        EXPECT_EQ(NumberHelper::Mut("1" + std::string(zeros, '0'), "10"), "1" + std::string(zeros + 1, '0'));
        EXPECT_EQ(NumberHelper::Div("1" + std::string(zeros + 1, '0'), "10"), "1" + std::string(zeros, '0'));
    }
    bool negative = true;
    EXPECT_EQ(NumberHelper::Sub("007", "7", negative), "0");
    EXPECT_FALSE(negative);
}

// The quotient of a dividend shorter (in characters) than a zero-padded divisor used to be empty,
// i.e. 123 / 0045 gave 0. The quotient is the quotient whatever the padding.
TEST(NumberHelper, ZeroPaddedDivisorLongerThanDividend) {
    EXPECT_EQ(NumberHelper::Div("123", "0045"), "2");
    EXPECT_EQ(NumberHelper::Div("99", "00000000000000000000011"), "9");
    EXPECT_EQ(NumberHelper::Div("0123", "0045"), "2");
}

TEST(NumberHelper, DivisionByZeroIsLogged) {
    for (const char* zero : {"0", "0000", ""}) {
        ErrorLines errors;
        EXPECT_EQ(NumberHelper::Div("8", zero), "0");
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0], "除数不能为0");
    }
}

// Limb patterns that random operands almost never produce (found by search): the estimated quotient
// limb is one too large even after its correction, so the divisor has to be added back; one limb of
// the running subtraction borrows twice; a limb lands exactly on minus the base minus one; the
// reciprocal division by a one-limb divisor needs its second correction.
struct DivCase {
    const char* dividend;
    const char* divisor;
    const char* quotient;
};

class NumberHelperLongDivision : public ::testing::TestWithParam<DivCase> {};

TEST_P(NumberHelperLongDivision, RareLimbPatterns) {
    const DivCase& c = GetParam();
    EXPECT_EQ(NumberHelper::Div(c.dividend, c.divisor), c.quotient);
    EXPECT_EQ(NumberHelper::Div(c.dividend, c.divisor), reference::Div(c.dividend, c.divisor));
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberHelperLongDivision, ::testing::Values(
    // add back
    DivCase{"333333333333333333499999999999999999623176456395896162604527482801162490500000000000000000",
            "333333333333333333499999999999999999999999999999999998500000000000000000",
            "999999999999999999"},
    // add back
    DivCase{"999999999999999998999999999999999999333333333333333333000000001000000000500000000000000001",
            "999999999999999998999999999999999999500000000000000001",
            "999999999999999999999999999999999999"},
    // double borrow
    DivCase{"104404483390559081000000000999999999333333333333333333986903152"
            "052199259500000000000000001999999999999999998999999999999999999",
            "890644167748258656240546260762947214999999999999999998500000000000000000",
            "117223563765668870873515329272916372517762694872491309"},
    // double borrow
    DivCase{"32339081693045296998751528259076163499999999999999999081369884034584535999999999999999998",
            "999999999999999990661290040326130169",
            "32339081693045297300756832552625193955881278763902052"},
    // limb at −(base + 1)
    DivCase{"999999999999999999499999999999999999500000000000000001500000000000000000000000000000000001",
            "999999999999999990333333333333333333500000000000000000000000001000000000",
            "1000000000000000009"},
    // second correction of the reciprocal division
    DivCase{"39176892324160684443212588492", "69039107899", "567459422874844880"},
    DivCase{"155205165133976354190531112332", "549833034937", "282276900935499081"}));

}  // namespace
