// The three ways the player may have numbers written: the default must stay the unit suffixes
// exactly, the other two must read the same value.
#include <gtest/gtest.h>

#include <string>

#include "numbers/BigInt.h"
#include "numbers/NumberFormat.h"

namespace {

using Notation = NumberFormat::Notation;

// The chosen notation is shared state that outlives a test, so each test here puts the unit form
// back when it ends, even after a failed check.
class NotationReset : public ::testing::Test {
protected:
    void TearDown() override { NumberFormat::Set(Notation::Units); }
};

// Surplus digits are cut, not rounded: 1999999 is expected as "1.9M" and "1.99e6".
TEST_F(NotationReset, EachNotationWritesTheSameValue) {
    struct Case {
        const char* digits;
        const char* units;
        const char* scientific;
        const char* grouped;
    } cases[] = {
        {"", "0", "0", "0"},
        {"7", "7", "7", "7"},
        {"999", "999", "999", "999"},
        {"1000", "1K", "1.00e3", "1,000"},
        {"12345", "12.3K", "1.23e4", "12,345"},
        {"1999999", "1.9M", "1.99e6", "1,999,999"},
        {"123456789012", "123.4B", "1.23e11", "123,456,789,012"},
        {"0012345", "0M", "1.23e4", "12,345"},  // leading zeros: the unit form keeps its old reading
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::Format(c.digits, Notation::Units), c.units) << c.digits;
        EXPECT_EQ(NumberFormat::Format(c.digits, Notation::Scientific), c.scientific) << c.digits;
        EXPECT_EQ(NumberFormat::Format(c.digits, Notation::Digits), c.grouped) << c.digits;
        EXPECT_EQ(NumberFormat::Format(c.digits, Notation::Units), BigInt::BigInt2UnitFormat(c.digits)) << c.digits;
    }
    // The text has 1575 digits, so the exponent is 1574, far past what a double can hold. Rounding
    // 9.999 would carry to 1.00e1575; cutting gives 9.99.
    const std::string huge = "9999" + std::string(1571, '0');
    EXPECT_EQ(NumberFormat::Scientific(huge), "9.99e1574");
}

TEST_F(NotationReset, BigIntsFollowTheChosenNotationAndUnitsIsTheDefault) {
    // The minus appears in none of the expected forms, because ToUnitFormat writes only the
    // magnitude.
    const BigInt gold("-1234567");
    EXPECT_EQ(NumberFormat::Current(), Notation::Units);
    EXPECT_EQ(gold.ToUnitFormat(), "1.2M");
    NumberFormat::Set(Notation::Scientific);
    EXPECT_EQ(gold.ToUnitFormat(), "1.23e6");
    NumberFormat::Set(Notation::Digits);
    EXPECT_EQ(gold.ToUnitFormat(), "1,234,567");
    EXPECT_EQ(BigInt().ToUnitFormat(), "0");
    // Digits is in force at this point, so the check also shows that an unknown value selects
    // Units instead of leaving the previous choice.
    NumberFormat::Set(static_cast<Notation>(7));
    EXPECT_EQ(NumberFormat::Current(), Notation::Units) << "an unknown notation falls back to the default";
}

}  // namespace
