/*
 * Checks the string helpers, mostly through tables whose rows each run as a test of their own,
 * with single tests for the rest. Positions and lengths count whole characters rather than bytes,
 * so many rows use accented letters, Chinese characters or emoji. Failure takes two forms:
 * formatting and the To conversions fall back to the given text or default, while SplitTo throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>

#include "../core/pool/LogCapture.h"
#include "ext/StringExtension.h"

namespace {

using namespace BaseFramework;
using S = BaseFramework::StringExtension;

// One text and length with both expected results: cut keeps the start, cutLast keeps the end.
struct CutCase {
    const char* text;
    int length;
    const char* cut;
    const char* cutLast;
};
class StringCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(StringCut, CountsWholeCharacters) {
    const auto& c = GetParam();
    EXPECT_EQ(S::Cut(c.text, c.length), c.cut);
    EXPECT_EQ(S::CutLast(c.text, c.length), c.cutLast);
}
// A length beyond the text gives all of it, and zero or a negative length gives an empty text. In
// the last row the emoji takes four bytes in UTF-8 yet counts as one, so two characters from the
// end are the emoji and b.
INSTANTIATE_TEST_SUITE_P(Table, StringCut, ::testing::Values(
    CutCase{"abc", 5, "abc", "abc"},
    CutCase{"abc", 2, "ab", "bc"},
    CutCase{"abc", 0, "", ""},
    CutCase{"abc", -1, "", ""},
    CutCase{"", 3, "", ""},
    CutCase{"\u6f22\u5b57\u00e9", 2, "\u6f22\u5b57", "\u5b57\u00e9"},  // never half a character
    CutCase{"a\U0001F600b", 2, "a\U0001F600", "\U0001F600b"}));

struct CaseCase {
    const char* text;
    const char* upperFirst;
    const char* lowerFirst;
};
class StringFirstCase : public ::testing::TestWithParam<CaseCase> {};
TEST_P(StringFirstCase, MapsOnlyTheFirstCharacter) {
    EXPECT_EQ(S::UppercaseFirst(GetParam().text), GetParam().upperFirst);
    EXPECT_EQ(S::LowercaseFirst(GetParam().text), GetParam().lowerFirst);
}
// Characters without case stay as they are, and so does the byte FF, which cannot occur in valid
// UTF-8. The x after it also ends the hex escape; a letter from a to f there would be read as part
// of the number.
INSTANTIATE_TEST_SUITE_P(Table, StringFirstCase, ::testing::Values(
    CaseCase{"", "", ""},
    CaseCase{"hello World", "Hello World", "hello World"},
    CaseCase{"\u00e9t\u00e9", "\u00c9t\u00e9", "\u00e9t\u00e9"},
    CaseCase{"\u6f22x", "\u6f22x", "\u6f22x"},
    CaseCase{"\xFFx", "\xFFx", "\xFFx"}));

TEST(StringExtension, ReplaceIgnoreCaseReplacesOnlyTheUpperAndLowerForms) {
    EXPECT_EQ(S::ReplaceIgnoreCase("aAbA", "a", "-"), "--b-");
    // The search text is tried as "AB" and as "ab"; "Ab" equals neither form.
    EXPECT_EQ(S::ReplaceIgnoreCase("AB ab Ab", "ab", "x"), "x x Ab");  // mixed case stays
    EXPECT_EQ(S::ReplaceIgnoreCase("\u00c9\u00e9", "\u00e9", "e"), "ee");
    // An empty search text matches nothing, so the input comes back.
    EXPECT_EQ(S::ReplaceIgnoreCase("abc", "", "x"), "abc");
}

TEST(StringExtension, IgnoreCaseComparisons) {
    EXPECT_TRUE(S::EqualsIgnoreCase("HeLLo", "hello"));
    EXPECT_TRUE(S::EqualsIgnoreCase("\u00c9T\u00c9", "\u00e9t\u00e9"));
    EXPECT_FALSE(S::EqualsIgnoreCase("hello", "hell"));
    EXPECT_TRUE(S::StartsWithIgnoreCase("Siegeworks", "SIEGE"));
    EXPECT_TRUE(S::EndsWithIgnoreCase("Siegeworks", "Works"));
    // A suffix longer than the text is simply no match.
    EXPECT_FALSE(S::EndsWithIgnoreCase("works", "siegeworks"));
}

struct FormatCase {
    const char* format;
    const char* expected;
};
class StringFormat : public ::testing::TestWithParam<FormatCase> {};
TEST_P(StringFormat, FailedFormatsGiveTheTextBack) {
    // The arguments are the same for each row: {0} is 7 and {1} is x.
    EXPECT_EQ(S::Format(GetParam().format, 7, "x"), GetParam().expected);
}
// Doubled braces stand for one literal brace. When a format fails, the whole text comes back
// untouched: in "a } b {0}" even the valid {0} is not filled in.
INSTANTIATE_TEST_SUITE_P(Table, StringFormat, ::testing::Values(
    FormatCase{"{0}-{1}-{0}", "7-x-7"},
    FormatCase{"{{0}} {1}", "{0} x"},
    FormatCase{"{2}", "{2}"},          // past the arguments
    FormatCase{"a {0", "a {0"},        // unclosed
    FormatCase{"a } b {0}", "a } b {0}"},
    FormatCase{"{0:F2}", "{0:F2}"},    // format components are not supported: unchanged
    FormatCase{"", ""}));

TEST(StringExtension, FormatWithoutArgumentsKeepsText) { EXPECT_EQ(S::Format("{0}"), "{0}"); }

TEST(StringExtension, PrefixSuffixAndJoin) {
    // Typed null pointers: a null adds nothing, whereas a pointer to a value adds the value it
    // points to.
    const std::string* none = nullptr;
    const int* noNumber = nullptr;
    int five = 5;
    EXPECT_EQ(S::AddPrefix("b", "a"), "ab");
    EXPECT_EQ(S::AddPrefix("b", 1.5f), "1.5b");
    EXPECT_EQ(S::AddPrefix("b", none), "b");
    EXPECT_EQ(S::AddSuffix("b", &five), "b5");
    EXPECT_EQ(S::AddSuffix("b", noNumber), "b");
    // A bool is written with a capital letter, unlike the C++ spelling.
    EXPECT_EQ(S::AddSuffix("b", true), "bTrue");
    EXPECT_EQ(S::Join("a", "b", ", "), "a, b");
    EXPECT_EQ(S::Join("a", "b"), "ab");
    EXPECT_EQ(S::AppendFormat("n=", "{0}", 3), "n=3");
}

struct NumberCase {
    const char* text;
    int asInt;
    float asFloat;  // NaN: expect NaN
};
class StringNumbers : public ::testing::TestWithParam<NumberCase> {};
TEST_P(StringNumbers, ParsesWholeTextsOrGivesTheDefault) {
    const auto& c = GetParam();
    // No row contains -99 as its number, so getting it back shows that the default was used.
    EXPECT_EQ(S::ToInt(c.text, -99), c.asInt);
    const float f = S::ToFloat(c.text, -99.0f);
    // NaN is not equal to itself, so EXPECT_EQ would fail even on the right result.
    if (std::isnan(c.asFloat)) {
        EXPECT_TRUE(std::isnan(f));
    } else {
        EXPECT_EQ(f, c.asFloat);
    }
}
constexpr float INF = std::numeric_limits<float>::infinity();
// Blanks around a number are accepted, but anything else left over refuses the whole text.
// 2147483648 is one above the largest 32-bit int, yet as a power of two it is exact in a float. Of
// the infinity spellings only the full word is read, and a comma is not a decimal point.
INSTANTIATE_TEST_SUITE_P(Table, StringNumbers, ::testing::Values(
    NumberCase{"42", 42, 42.0f},
    NumberCase{" -7 ", -7, -7.0f},
    NumberCase{"+3", 3, 3.0f},
    NumberCase{"", -99, -99.0f},
    NumberCase{"12ab", -99, -99.0f},
    NumberCase{"2147483648", -99, 2147483648.0f},   // beyond int
    NumberCase{"1.5", -99, 1.5f},
    NumberCase{".5", -99, 0.5f},
    NumberCase{"-2e3", -99, -2000.0f},
    NumberCase{"1e40", -99, -99.0f},                // beyond float
    NumberCase{"Infinity", -99, INF},
    NumberCase{"-Infinity", -99, -INF},
    NumberCase{"NaN", -99, std::numeric_limits<float>::quiet_NaN()},
    NumberCase{"inf", -99, -99.0f},
    NumberCase{"1,5", -99, -99.0f}));

struct DateCase {
    const char* text;
    const char* format;
    bool parses;
};
class StringDate : public ::testing::TestWithParam<DateCase> {};
TEST_P(StringDate, ParsesExactly) {
    EXPECT_EQ(S::IsDateTime(GetParam().text, GetParam().format), GetParam().parses) << GetParam().text;
}
// The text has to fit the pattern to the last character. A single M or d accepts one digit where
// MM does not, quoted text such as 'T' is matched literally, and an empty pattern accepts nothing
// here.
INSTANTIATE_TEST_SUITE_P(Table, StringDate, ::testing::Values(
    DateCase{"2024-02-29 23:59:59", "yyyy-MM-dd HH:mm:ss", true},
    DateCase{"2023-02-29 10:00:00", "yyyy-MM-dd HH:mm:ss", false},   // no such day
    DateCase{"2024-2-29 10:00:00", "yyyy-MM-dd HH:mm:ss", false},    // MM needs two digits
    DateCase{"2024-2-9", "yyyy-M-d", true},
    DateCase{"2024-13-01", "yyyy-MM-dd", false},
    DateCase{"24:00", "HH:mm", false},
    DateCase{"2024-01-01 ", "yyyy-MM-dd", false},                    // trailing text
    DateCase{"01 Mar 2024 07:05 PM", "dd MMM yyyy hh:mm tt", true},
    DateCase{"2024-01-01T10:20:30.123", "yyyy-MM-dd'T'HH:mm:ss.fff", true},
    DateCase{"2024-01-01", "", false}));

TEST(StringExtension, DatesCarryTheirFields) {
    using namespace std::chrono;
    auto parsed = S::ParseDateTime("01 Mar 2024 07:05:09.25 PM", "dd MMM yyyy hh:mm:ss.FF tt");
    ASSERT_TRUE(parsed);
    // PM turns 07 into 19 hours, and the fraction .25 is a quarter of a second, so 250 ms and not
    // 25.
    EXPECT_EQ(*parsed, local_days{2024y / March / 1} + 19h + 5min + 9s + 250ms);
    // A date that none of the texts below contain, so falling back cannot be mistaken for a
    // successful read.
    const DateTime fallback = local_days{2000y / January / 1} + 0ms;
    EXPECT_EQ(S::ToDateTime("2024/5/1 13:04:05", fallback), local_days{2024y / May / 1} + 13h + 4min + 5s + 0ms);
    // Blanks around the date are allowed here, unlike in the exact check above.
    EXPECT_EQ(S::ToDateTime(" 2024-05-01 ", fallback), local_days{2024y / May / 1} + 0ms);
    // Read month first: 1 May, not 5 January.
    EXPECT_EQ(S::ToDateTime("5/1/2024", fallback), local_days{2024y / May / 1} + 0ms);
    EXPECT_EQ(S::ToDateTime("yesterday", fallback), fallback);
}

TEST(StringExtension, ReverseKeepsCharactersWhole) {
    // Reversing byte by byte would tear the two-byte and four-byte characters apart.
    EXPECT_EQ(S::Reverse("ab\u00e9\U0001F600"), "\U0001F600\u00e9ba");
    EXPECT_EQ(S::Reverse(""), "");
}

TEST(StringExtension, HasChineseAndMatch) {
    // The accepted range runs from U+4E00 to U+9FA5 with both ends included; U+9FA6 and the
    // Japanese kana U+3042 fall outside.
    EXPECT_TRUE(S::HasChinese("abc\u4e00"));
    EXPECT_TRUE(S::HasChinese("\u9fa5"));
    EXPECT_FALSE(S::HasChinese("\u9fa6\u3042abc"));
    EXPECT_FALSE(S::HasChinese(""));
    // The pattern may match anywhere in the text; it need not cover all of it.
    EXPECT_TRUE(S::Match("level 12", "\\d+$"));
    EXPECT_FALSE(S::Match("level", "\\d"));
}

TEST(StringExtension, SplitToConvertsPieces) {
    // Each character of the separator text splits on its own, so "," and ";" both work. Empty
    // pieces are kept unless the option removes them.
    EXPECT_EQ(S::SplitTo<int>("1,2;3", ",;"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(S::SplitTo<std::string>("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(S::SplitTo<std::string>("a,,b,", ",", SplitOptions::RemoveEmptyEntries), (std::vector<std::string>{"a", "b"}));
    // The separator is three bytes in UTF-8 and has to be matched as one character.
    EXPECT_EQ(S::SplitTo<float>("0.5\u3001-1", "\u3001"), (std::vector<float>{0.5f, -1.0f}));  // a wide separator
    EXPECT_EQ(S::SplitTo<bool>("True|false", "|"), (std::vector<bool>{true, false}));
    // One bad piece fails the whole call; no default is put in its place.
    EXPECT_THROW(S::SplitTo<int>("1,x", ","), std::invalid_argument);
    // Splitting an empty text still gives one piece, the empty one.
    EXPECT_EQ(S::SplitTo<std::string>("", ","), (std::vector<std::string>{""}));
}

TEST(StringExtension, RemoveStringTakesTargetsInOrder) {
    EXPECT_EQ(S::RemoveString("aXbYcXY", "X", "Y"), "abc");
    EXPECT_EQ(S::RemoveString("abab", "ba", "ab"), "");  // "ba" first leaves "ab"
    // An empty target is skipped.
    EXPECT_EQ(S::RemoveString("abc", ""), "abc");
}

TEST(StringLengthComparer, ShorterFirstThenByCodePoint) {
    // Length counts characters: the accented letter takes two bytes but sorts with the single
    // ones, after b because its code point is higher, and before "ab".
    std::vector<std::string> texts{"bb", "a", "\u00e9", "ab", "", "b"};
    std::sort(texts.begin(), texts.end(), StringLengthComparer());
    EXPECT_EQ(texts, (std::vector<std::string>{"", "a", "b", "\u00e9", "ab", "bb"}));
    const std::string a = "a";
    // Null sorts before a text, and two nulls are equal.
    EXPECT_LT(StringLengthComparer::Compare(nullptr, &a), 0);
    EXPECT_GT(StringLengthComparer::Compare(&a, nullptr), 0);
    EXPECT_EQ(StringLengthComparer::Compare(static_cast<const std::string*>(nullptr), nullptr), 0);
}

}  // namespace
