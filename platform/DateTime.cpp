/*
 * Turns calendar fields into one count of 100 ns ticks since 0001-01-01 and back, and moves
 * readings between UTC and local time. TryMake packs validated fields into ticks, and Year, Month
 * and Day each unpack them again through Civil, so nothing calendar-shaped is stored. Time zone
 * offsets come from LocalClock.
 */
#include "platform/DateTime.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/platform/LocalClock.h"

namespace BaseFramework {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

// Days from 0001-01-01 to the first day of `year`.
std::int64_t DaysBeforeYear(int year) {
    // Counts whole years before this one, so year 1 gives 0 and year 2001 gives 730000 + 500 - 20
    // + 5 = 730485.
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Year, month and day of a day number since 0001-01-01.
void Civil(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t n400 = days / 146097, rest = days % 146097;
    std::int64_t n100 = rest / 36524;
    // The last day of a 400-year cycle has rest 146096, which divides to a fifth century; capping
    // at 3 keeps it as 31 December of the cycle's final year.
    if (n100 == 4) n100 = 3;
    rest -= n100 * 36524;
    std::int64_t n4 = rest / 1461;
    rest -= n4 * 1461;
    std::int64_t n1 = rest / 365;
    // Same cap for the leap day's extra: day 1460 of a four-year group would otherwise open a
    // fifth year.
    if (n1 == 4) n1 = 3;
    rest -= n1 * 365;
    year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    month = 1;
    while (rest >= DaysInMonth(year, month)) rest -= DaysInMonth(year, month++);
    day = static_cast<int>(rest) + 1;
}

}  // namespace

bool DateTime::TryMake(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind,
                       DateTime& out) {
    // The month test must precede DaysInMonth, which short-circuiting then protects. `out` is
    // untouched on failure.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return false;
    std::int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    days += day - 1;
    out.ticks = days * TimeSpan::TICKS_PER_DAY + hour * TimeSpan::TICKS_PER_HOUR + minute * TimeSpan::TICKS_PER_MINUTE +
                second * TimeSpan::TICKS_PER_SECOND + millisecond * TimeSpan::TICKS_PER_MILLISECOND;
    out.kind = kind;
    return true;
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind) {
    DateTime result;
    // The flag is read only by the assert, which vanishes under NDEBUG; a bad part then yields the
    // default reading, zero ticks.
    [[maybe_unused]] const bool ok = TryMake(year, month, day, hour, minute, second, millisecond, kind, result);
    assert(ok && "DateTime::Make: a part is out of range");
    return result;
}

DateTime DateTime::Now() { return {engine::LocalClock::NowTicks(), Kind::Local}; }

DateTime DateTime::UtcNow() { return {engine::LocalClock::LocalToUtc(engine::LocalClock::NowTicks()), Kind::Utc}; }

int DateTime::Year() const {
    int y, m, d;
    Civil(ticks / TimeSpan::TICKS_PER_DAY, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(ticks / TimeSpan::TICKS_PER_DAY, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(ticks / TimeSpan::TICKS_PER_DAY, y, m, d);
    return d;
}

// Applying an offset near year 1 or 9999 can leave the valid range, so the result is pinned to the
// nearest end.
static std::int64_t Clamp(std::int64_t t) { return t < 0 ? 0 : (t > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : t); }

DateTime DateTime::ToUniversalTime() const {
    if (kind == Kind::Utc) return *this;
    return {Clamp(engine::LocalClock::LocalToUtc(ticks)), Kind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == Kind::Local) return *this;
    return {Clamp(ticks + engine::LocalClock::UtcOffsetAt(ticks)), Kind::Local};
}

TimeSpan DateTime::UtcOffset() const {
    if (kind == Kind::Utc) return {};
    // Reading minus its UTC equivalent: local 12:00 that is 04:00 UTC gives +8 hours. An
    // unspecified reading counts as local.
    return {ticks - engine::LocalClock::LocalToUtc(ticks)};
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double moved = static_cast<double>(ticks) + std::round(seconds * TimeSpan::TICKS_PER_SECOND);
    // Written as a negation so that NaN also lands here. Both bounds are tested before the cast,
    // because converting an out-of-range double to an integer is undefined.
    if (!(moved > 0)) return {0, kind};
    if (moved >= static_cast<double>(MAX_TICKS)) return {MAX_TICKS, kind};
    return {static_cast<std::int64_t>(moved), kind};
}

std::string DateTime::ToString() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%07lld", Year(), Month(), Day(), Hour(), Minute(),
                  Second(), static_cast<long long>(TicksOfSecond()));
    return text;
}

}  // namespace BaseFramework
