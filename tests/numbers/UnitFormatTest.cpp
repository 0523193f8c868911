/*
 * Checks two things: how a text of digits is turned into a short form such as 1.2K and a grouped
 * form such as 1,234K, and the table of units both draw on. One table of cases feeds each text to
 * both forms; a few more tests go through BigInt objects and StringExtension. The unit rows are
 * read by number and by text, first as samples, then at the edges of the table and by the rule
 * behind the two-letter names.
 */
#include <gtest/gtest.h>

#include <string>

#include "numbers/BigInt.h"
#include "numbers/StringExtension.h"
#include "numbers/UnitsHelper.h"
#include "numbers/NumbersTestSupport.h"

namespace {

struct UnitCase {
    std::string digits;
    const char* shortForm;
    const char* grouped;
};

class UnitFormat : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitFormat, MatchesTable) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(BigInt::BigInt2UnitFormat(c.digits), c.shortForm);
    EXPECT_EQ(BigInt::BigInt2UnitFormat2(c.digits), c.grouped);
}

// Pads head with zeros to length digits in all. length must not be below the size of head, since
// the unsigned subtraction would wrap. Lead("25", 16) is 25 and 14 zeros: five full groups of
// three after a leading 2, hence row 5 and 2.5aa.
std::string Lead(const char* head, size_t length) {
    std::string s(head);
    s.append(length - s.size(), '0');
    return s;
}

// The short form cuts instead of rounding (1999 gives 1.9K) and drops a zero decimal (1000 gives
// 1K). Above six digits the grouped form stays one unit lower, so it lasts three digits longer: at
// 1576 to 1578 digits only the short form is scientific, at 1579 both are.
INSTANTIATE_TEST_SUITE_P(Table, UnitFormat, ::testing::Values(
    UnitCase{"", "0", "0"},
    UnitCase{"7", "7", "7"},
    UnitCase{"999", "999", "999"},
    UnitCase{"1000", "1K", "1,000"},
    UnitCase{"1234", "1.2K", "1,234"},
    UnitCase{"1999", "1.9K", "1,999"},
    UnitCase{"12345", "12.3K", "12,345"},
    UnitCase{"123456", "123.4K", "123,456"},
    UnitCase{"999999", "999.9K", "999,999"},
    UnitCase{"1234567", "1.2M", "1,234K"},
    UnitCase{"12345678", "12.3M", "12,345K"},
    UnitCase{"1500000000", "1.5B", "1,500M"},
    UnitCase{"0001234", "0M", "0,001K"},            // leading zeros are measured too
    UnitCase{Lead("25", 16), "2.5aa", "2,500T"},
    UnitCase{Lead("70", 43), "7aj ", "7,000ai"},     // the row with the trailing space
    UnitCase{Lead("1234", 45), "123.4aj ", "123,400ai"},
    UnitCase{Lead("1", 1575), "100tz", "100,000ty"},  // the last row
    UnitCase{Lead("999", 1575), "999tz", "999,000ty"},
    // Past the last unit the size still shows, in the scientific form.
    UnitCase{Lead("12", 1576), "1.20e1575", "1,200tz"},
    UnitCase{Lead("1234", 1578), "1.23e1577", "123,400tz"},
    UnitCase{Lead("567", 1579), "5.67e1578", "5.67e1578"},
    UnitCase{Lead("0012", 1578), "1.20e1575", "001,200tz"}));

TEST(UnitFormat, BigIntAndTextFormsIgnoreTheSign) {
    ErrorLines errors;
    EXPECT_EQ(BigInt("-1234").ToUnitFormat(), "1.2K");
    EXPECT_EQ(BigInt("12a").ToUnitFormat(), "0");
    EXPECT_EQ(BigInt::defaultVal.ToUnitFormat(), "0");
    EXPECT_EQ(StringExtension::ToUnitFormat("-1500000000"), "1.5B");
    EXPECT_EQ(StringExtension::ToUnitFormat(""), "0");
}

struct RowCase {
    int index;
    const char* unit;
};

// Instances run under the suite name Rows/UnitsTable, so the plain tests named UnitsTable below
// form a suite of their own.
class UnitsTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(UnitsTable, RowByIntAndByText) {
    const RowCase& c = GetParam();
    const UnitsHelper& units = UnitsHelper::GetInstace();
    ASSERT_TRUE(units.GetUnit(c.index).has_value());
    EXPECT_EQ(*units.GetUnit(c.index), c.unit);
    ASSERT_TRUE(units.GetUnit(std::to_string(c.index)).has_value());
    EXPECT_EQ(*units.GetUnit(std::to_string(c.index)), c.unit);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnitsTable, ::testing::Values(
    RowCase{0, ""}, RowCase{1, "K"}, RowCase{2, "M"}, RowCase{3, "B"}, RowCase{4, "T"},
    RowCase{5, "aa"}, RowCase{6, "ab"}, RowCase{13, "ai"}, RowCase{14, "aj "}, RowCase{15, "ak"},
    RowCase{30, "az"}, RowCase{31, "ba"}, RowCase{100, "dr"}, RowCase{421, "qa"}, RowCase{523, "ty"},
    RowCase{524, "tz"}));

// Rows run from 0 to 524. A text key has to match as written, so "014" finds nothing although row
// 14 exists.
TEST(UnitsTable, KeysOutsideTheTableGiveNothing) {
    const UnitsHelper& units = UnitsHelper::GetInstace();
    EXPECT_EQ(UnitsHelper::RowNum, 525);
    EXPECT_EQ(units.unitsDic.size(), 525u);
    EXPECT_FALSE(units.GetUnit(525).has_value());
    EXPECT_FALSE(units.GetUnit(-1).has_value());
    EXPECT_FALSE(units.GetUnit("014").has_value());
    EXPECT_FALSE(units.GetUnit("").has_value());
    EXPECT_EQ(&UnitsHelper::GetInstace(), &units);
}

TEST(UnitsTable, EveryTwoLetterRowFollowsTheAlphabet) {
    const UnitsHelper& units = UnitsHelper::GetInstace();
    for (int n = 5; n < UnitsHelper::RowNum; ++n) {
        // Row 14 carries a trailing space and would not equal the two computed letters.
        if (n == 14) continue;
        // Rows 0 to 4 have names of their own, so the letters count from 5: row 100 is 95 = 3 · 26
        // + 17, which gives "dr".
        const std::string expected{static_cast<char>('a' + (n - 5) / 26), static_cast<char>('a' + (n - 5) % 26)};
        EXPECT_EQ(*units.GetUnit(n), expected) << n;
    }
}

}  // namespace
