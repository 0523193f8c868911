/*
 * Checks reading and writing of dates: loose digit texts, exact patterns, GMT header texts,
 * milliseconds since 1970, time spans and custom formats. The fixture switches the whole process
 * to a fixed zone before each case and puts the old one back afterwards, so the expected clock
 * readings do not depend on the machine. It also captures the log, because several failures show
 * only as a fallback value and a warning. Most date comparisons go through ToString, so the kind
 * of a date is checked separately where it matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/DateFormat.h"
#include "platform/DateUtil.h"
#include "platform/TimeUtil.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;
using engine::LogSeverity;

namespace {

// Every case runs in a zone eight hours east of UTC, without summer time.
class Dates : public ::testing::Test {
protected:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. _had tells an unset variable from an empty one.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        _saved = tz ? tz : "";
        _had = tz != nullptr;
        // The sign in a POSIX zone text is reversed: CST-8 means that local time is UTC plus 8
        // hours. tzset then makes the C library take up the change.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    // A variable that was not there is removed again instead of being set to empty, as an empty TZ
    // is not the same as none.
    void TearDown() override {
        if (_had) setenv("TZ", _saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    testsupport::LogCapture log;

private:
    std::string _saved;
    bool _had = false;
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::Make(y, mo, d, h, mi, s, 0, DateTime::Kind::Utc);
}
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::Make(y, mo, d, h, mi, s, 0, DateTime::Kind::Local);
}

// A long first run is split into a four-digit year, then pairs, then milliseconds:
// 20190315140509123 gives 2019, 3, 15, 14, 5, 9, 123. At least three numbers are needed, so
// "2019-03" is refused. Positions that the text does not fill are expected to be 0.
TEST_F(Dates, NumberScannerReadsLooseTexts) {
    struct Case {
        const char* text;
        bool found;
        int count;
        std::array<int, 7> values;
    };
    const Case cases[] = {
        {"20190315", true, 3, {2019, 3, 15}},
        {"2019-03-15 14:05:09.123", true, 7, {2019, 3, 15, 14, 5, 9, 123}},
        {"2019-3-5", true, 3, {2019, 3, 5}},
        {"2019/3/15 14:05", true, 5, {2019, 3, 15, 14, 5}},
        {"20190315140509123", true, 7, {2019, 3, 15, 14, 5, 9, 123}},
        {"201903151", true, 3, {2019, 3, 15}},        // a digit beyond the pairs is ignored
        {"2019031514", true, 4, {2019, 3, 15, 14}},
        {"x2019y3z5", true, 3, {2019, 3, 5}},         // one-digit run at the very end
        {"2019-03-15 25:00", false, 0, {}},           // hour above 24
        {"2019-03-15 23:61", false, 0, {}},           // minute above 60
        {"2019-123456-01", false, 0, {}},             // a later run of more than 4 digits
        {"123456789012345678", false, 0, {}},         // a first run of 18 digits
        {"2019-03", false, 0, {}},
        {"", false, 0, {}},
        {"no digits", false, 0, {}},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a count that was never written shows up.
        int count = -1;
        auto values = DateUtil::getTimeInfoFromString(c.text, count);
        ASSERT_EQ(values.has_value(), c.found) << c.text;
        if (!c.found) continue;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(*values, c.values) << c.text;
    }
}

// An empty format stands for the default layout. The text is first brought into the layout, with
// missing time parts as zeros, and then read strictly: "2019-02-30" has three usable numbers but
// fails in the second step. Whatever cannot be read gives the default date.
TEST_F(Dates, GetDateTimeTidiesThenReadsExactly) {
    struct Case {
        const char* text;
        const char* format;
        DateTime expected;
    };
    const DateTime none = DateUtil::defaultDateTime();
    const Case cases[] = {
        {"2019/3/15 14:05", "", DateTime::Make(2019, 3, 15, 14, 5, 0)},
        {"20190315", "", DateTime::Make(2019, 3, 15)},
        {"2019-03-15 14:05:09", "", DateTime::Make(2019, 3, 15, 14, 5, 9)},
        {"2019-02-30", "", none},                     // no such day
        {"", "", none},
        {"garbage", "", none},
        {"2019-03-15 14:05:09", "yyyy/MM/dd", none},  // six numbers kept as written: the form differs
        {"2019-3-5", "yyyy-MM-dd HH:mm:ss", DateTime::Make(2019, 3, 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateUtil::GetDateTime(c.text, c.format).ToString(), c.expected.ToString()) << c.text;
    }
    EXPECT_EQ(DateUtil::GetDateTime("").kind, DateTime::Kind::Utc);
    // The tidying step by itself: month padded, separators replaced, missing seconds added.
    EXPECT_EQ(DateUtil::FixDateString("2019/3/15 14:05"), "2019-03-15 14:05:00");
}

// Regression: a pattern asking for many digits let the field's value overflow; 2^64 + 2019 came
// back as the year 2019 (the date fuzzer's find, kept under tests/fuzz/cases/dates).
TEST_F(Dates, ALongRunOfDigitsIsRefusedNotWrapped) {
    const struct {
        const char* text;
        const char* format;
    } cases[] = {
        {"18446744073709553635", "yyyyyyyyyyyyyyyyyyyy"},
        {"99999999999999999999999999999999", "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
        {"2019-18446744073709551617-01", "yyyy-MMMMMMMMMMMMMMMMMMMM-dd"},
        {"1000000000", "yyyyyyyyyy"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DateFormat::ParseExact(c.text, c.format, DateFormatInfo::Invariant())) << c.text;
    // Length alone is no reason to refuse: nine digits with leading zeros still mean 2019. Month
    // and day, absent from the pattern, become 1.
    EXPECT_EQ(DateFormat::ParseExact("000002019", "yyyyyyyyy", DateFormatInfo::Invariant())->value.ToString(),
              DateTime::Make(2019, 1, 1).ToString());
}

// The GMT form moves the clock back 8 hours, the other keeps the local reading and names the
// offset. In the second case this crosses New Year, so weekday, day, month and year all differ
// between the two. The last case stays just inside the range: 09:00 on the first day there is
// becomes 01:00.
TEST_F(Dates, Rfc1123WritesAndReadsBack) {
    struct Case {
        DateTime local;
        const char* gmt;
        const char* withOffset;
    };
    const Case cases[] = {
        {Local(2019, 3, 5, 14, 0, 0), "Tue, 05 Mar 2019 06:00:00 GMT", "Tue, 05 Mar 2019 14:00:00 GMT+0800"},
        {Local(2020, 1, 1, 7, 59, 59), "Tue, 31 Dec 2019 23:59:59 GMT", "Wed, 01 Jan 2020 07:59:59 GMT+0800"},
        {Local(2024, 2, 29, 8, 0, 0), "Thu, 29 Feb 2024 00:00:00 GMT", "Thu, 29 Feb 2024 08:00:00 GMT+0800"},
        {Local(1, 1, 1, 9, 0, 0), "Mon, 01 Jan 0001 01:00:00 GMT", "Mon, 01 Jan 0001 09:00:00 GMT+0800"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::LocalToGMTString(c.local), c.gmt);
        EXPECT_EQ(TimeUtil::LocalToGMTFormat(c.local), c.withOffset);
        // Both forms read back as the same local clock reading, marked UTC.
        for (const char* text : {c.gmt, c.withOffset}) {
            const DateTime back = TimeUtil::GMT2Local(text);
            EXPECT_EQ(back.ToString(), c.local.ToString()) << text;
            EXPECT_EQ(back.kind, DateTime::Kind::Utc);
        }
    }
    // No warning means that none of the texts was read through the failure path.
    EXPECT_TRUE(log.Texts(LogSeverity::Warning).empty());
}

TEST_F(Dates, GmtTextsThatCannotBeReadGiveTheSmallestDateAndOneWarning) {
    const char* texts[] = {
        "Wed, 05 Mar 2019 06:00:00 GMT",  // 5 March 2019 was a Tuesday
        "Tue, 32 Mar 2019 06:00:00 GMT",
        "Tue, 05 Mar 2019 06:00 GMT",
        "Tue, 05 Mar 2019 06:00:00 gmt",
        "Tue, 05 Mar 2019 06:00:00 +2500",
        "not a date at all",
        "",
    };
    for (const char* text : texts) {
        // Cleared for each text, so that the count of one warning below belongs to this text
        // alone.
        log.lines.clear();
        const DateTime result = TimeUtil::GMT2Local(text);
        EXPECT_EQ(result.ticks, 0) << text;
        EXPECT_EQ(log.Texts(LogSeverity::Warning).size(), 1u) << text;
        // Guards the index in the next line. The plain line with the incoming text is expected
        // even though the reading fails.
        ASSERT_FALSE(log.Texts(LogSeverity::Plain).empty());
        EXPECT_EQ(log.Texts(LogSeverity::Plain)[0], std::string("[GMT2Local] GMT Time : ") + text);
    }
}

// The offset is subtracted to reach UTC: 01:00 at -0500 and 16:30 at +1030 are both 06:00. The
// local zone then adds 8 hours.
TEST_F(Dates, NumericZonesOfEitherSignAreRead) {
    // 06:00 UTC in each text, so 14:00 here.
    for (const char* text : {"Tue, 05 Mar 2019 01:00:00 GMT-0500", "Tue, 05 Mar 2019 16:30:00 GMT+1030",
                             "Tue, 05 Mar 2019 06:00:00 +00:00"}) {
        EXPECT_EQ(TimeUtil::GMT2Local(text).ToString(), Local(2019, 3, 5, 14).ToString()) << text;
    }
}

TEST_F(Dates, MillisecondsAndSpans) {
    EXPECT_EQ(TimeUtil::GetTimeMillis(Utc(1970, 1, 1, 0, 0, 1)), 1000);
    EXPECT_EQ(TimeUtil::GetTimeMillis(Local(1970, 1, 1, 8, 0, 1)), 1000);  // local readings go to UTC first
    EXPECT_EQ(TimeUtil::GetTimeMillis(Utc(1969, 12, 31, 23, 59, 59)), -1000);
    // With false the clock reading is counted as it stands, 8 hours = 28,800,000 ms; with true it
    // is taken to UTC first, which is the epoch itself.
    EXPECT_EQ(DateUtil::CurrentTimeMillis(Local(1970, 1, 1, 8), false), 8 * 3600 * 1000LL);
    EXPECT_EQ(DateUtil::CurrentTimeMillis(Local(1970, 1, 1, 8), true), 0);

    // Only the hours within the day are written, so 25 hours show as 01 and the full day is
    // dropped.
    EXPECT_EQ(DateUtil::GetTimeSpanString(TimeSpan::FromHms(25, 0, 0)), "01:00:00");
    EXPECT_EQ(DateUtil::GetTimeSpanString(TimeSpan::FromHms(0, 5, 9)), "00:05:09");
    EXPECT_EQ(DateUtil::GetTimeSpan("1:02:03"), TimeSpan::FromHms(1, 2, 3));
    // Wrong part counts, empty parts and letters give the zero span, and so does an hour count too
    // large to be held, instead of a wrapped value.
    for (const char* zero : {"1:02", "", "a:b:c", "1::3", "2147483647:0:0"}) EXPECT_EQ(DateUtil::GetTimeSpan(zero), TimeSpan{}) << zero;

    // The calendar day decides, not the distance: the second pair is one second apart and still on
    // different days.
    EXPECT_TRUE(DateUtil::IsToday(Local(2019, 3, 5, 0, 0, 1), Local(2019, 3, 5, 23, 59, 59)));
    EXPECT_FALSE(DateUtil::IsToday(Local(2019, 3, 5, 23, 59, 59), Local(2019, 3, 6)));
}

// FFFF drops trailing zeros where fff keeps its three digits, and quoted or backslashed characters
// are copied literally. The offset of +08:00 comes from the fixture's zone and the Local kind.
TEST_F(Dates, CustomFormatsWrite) {
    const DateTime dt = DateTime::Make(2019, 3, 5, 14, 7, 9, 45, DateTime::Kind::Local);
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"", "2019-03-05 14:07:09"},
        {"yy/M/d h:mm tt", "19/3/5 2:07 PM"},
        {"dddd, MMMM dd", "Tuesday, March 05"},
        {"HH:mm:ss.fff", "14:07:09.045"},
        {"HH:mm:ss.FFFF", "14:07:09.045"},
        {"'at' HH\\h", "at 14h"},
        {"zzz", "+08:00"},
        {"o", "2019-03-05T14:07:09.0450000+08:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateUtil::GetDateString(dt, c.format), c.text) << c.format;
    EXPECT_EQ(DateUtil::GetDateString(dt, "Q"), "");  // no such standard form
    // The log covers the whole test, so a count of one also shows that none of the formats in the
    // table warned.
    EXPECT_EQ(log.Texts(LogSeverity::Warning).size(), 1u);
}

}  // namespace
