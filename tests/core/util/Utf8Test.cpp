/*
 * Checks UTF-8 helpers on well-formed and broken byte strings: repair and validation against one
 * table, then case mapping, counting and offsets, which have to cope with stray bytes without
 * repairing them.
 */
#include <gtest/gtest.h>

#include "core/util/Utf8.h"

namespace {

namespace Utf8 = BaseFramework::Utf8;

struct RepairCase {
    const char* name;
    std::string input;
    std::string repaired;
};

class Utf8Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Utf8Repair, OneReplacementPerMaximalIllFormedSubsequence) {
    const RepairCase& c = GetParam();
    EXPECT_EQ(Utf8::Repair(c.input), c.repaired);
    // Ties the two functions together: a string is valid exactly when repair leaves it unchanged.
    EXPECT_EQ(Utf8::IsValid(c.input), c.input == c.repaired);
    EXPECT_TRUE(Utf8::IsValid(Utf8::Repair(c.input)));
}

#define R "\uFFFD"
// A truncated but so far legal sequence gives one replacement, as E6 BC does. In the overlong row
// no byte can continue the one before it, so five bytes give five. Literals are split where a
// following letter would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Repair, ::testing::Values(
    RepairCase{"Empty", "", ""},
    RepairCase{"ValidMixed", "a\u00e9\u6f22\U0001F600", "a\u00e9\u6f22\U0001F600"},
    RepairCase{"Boundaries", "\x7F\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\x7F\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
    RepairCase{"CutTwoOfThree", "ab\xE6\xBC", "ab" R},
    RepairCase{"CutAtEnd", "\xF0\x9F\x98", R},
    RepairCase{"LoneContinuations", "\x80\xBF", R R},
    RepairCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", R R R R R},
    RepairCase{"Surrogate", "\xED\xA0\x80", R R R},
    RepairCase{"PastMax", "\xF4\x90\x80\x80", R R R R},
    RepairCase{"NeverLead", "\xF5\xFF\xFE", R R R},
    RepairCase{"UnicodeExample", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d", "a" R R R "b" R "c" R R "d"},
    RepairCase{"AsciiAfterCut", "\xE6" "A", R "A"}),
    [](const auto& info) { return info.param.name; });
#undef R

TEST(Utf8, CaseMappingIsUnicodeAndKeepsIllFormedBytes) {
    EXPECT_EQ(Utf8::ToUpper("abc\u00e9\u03c9"), "ABC\u00c9\u03a9");
    EXPECT_EQ(Utf8::ToLower("ABC\u00c9\u03a9\u6f22"), "abc\u00e9\u03c9\u6f22");
    EXPECT_EQ(Utf8::ToLower("A\xFF"), "a\xFF");
}

TEST(Utf8, CountsAndOffsetsByCharacter) {
    // The characters take 1, 2, 4, 1 and 1 bytes, the stray FF counting as one. Character 4 thus
    // starts at 1 + 2 + 4 + 1 = 8, and an index past the end gives the size, 9.
    const std::string text = "a\u00e9\U0001F600\xFF" "b";
    EXPECT_EQ(Utf8::Count(text), 5u);
    EXPECT_EQ(Utf8::OffsetOf(text, 2), 3u);
    EXPECT_EQ(Utf8::OffsetOf(text, 4), 8u);
    EXPECT_EQ(Utf8::OffsetOf(text, 9), text.size());
}

}  // namespace
