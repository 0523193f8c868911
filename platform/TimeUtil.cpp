/*
 * Keeps one network time as a clock reading plus the engine's real time at the moment it was
 * taken, so the current time can be worked out later without another request. A fetch runs as a
 * coroutine that reads the "Date" header of a response, turns it into a DateTime through the text
 * parsers here, and stores it only if its year is believable. The state is static and shared by
 * all callers, with a flag that admits one request at a time. The remaining functions convert
 * between readings, header texts and Unix milliseconds without touching that state.
 */
#include "platform/TimeUtil.h"

#include <algorithm>
#include <optional>

#include "core/task/CoroutineTask.h"
#include "core/task/TaskHelper.h"
#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "engine/net/HttpRequest.h"
#endif
#include "engine/scene/Clock.h"
#include "platform/DateFormat.h"

namespace BaseFramework {
namespace {

float RealTime() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

bool ContainsNoCase(std::string_view text, std::string_view word) {
    // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
    // char values, which bytes above 127 can be.
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A numeric zone at the end: "+0800", "-05:00".
bool EndsWithOffset(std::string_view text) {
    auto digitsAt = [&](size_t at) { return IsDigit(text[at]) && IsDigit(text[at + 1]); };
    // The two lengths are "+0800" and "-05:00". A plain date such as "2019-03-05" ends in "-03-05"
    // and is turned down because its fourth character is "-" and not ":".
    for (size_t length : {5u, 6u}) {
        if (text.size() < length) continue;
        const size_t at = text.size() - length;
        if (text[at] != '+' && text[at] != '-') continue;
        if (length == 5 && digitsAt(at + 1) && digitsAt(at + 3)) return true;
        if (length == 6 && digitsAt(at + 1) && text[at + 3] == ':' && digitsAt(at + 4)) return true;
    }
    return false;
}

// Clears the running-fetch flag however the routine ends: finished, or stopped with its host.
struct FetchGuard {
    bool& flag;
    ~FetchGuard() { flag = false; }
};

// Texts without a pattern of their own: the common forms a server or a person writes.
std::optional<DateTime> GeneralParse(std::string_view text) {
    static const char* PATTERNS[] = {"ddd, dd MMM yyyy HH':'mm':'ss", "dd MMM yyyy HH':'mm':'ss",
                                     "yyyy'-'MM'-'dd'T'HH':'mm':'ssK", "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK",
                                     "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy"};
    // The first pattern that fits wins. A text without a zone is returned as written, while one
    // with an offset is moved to UTC and then to local time.
    for (const char* pattern : PATTERNS) {
        auto parsed = DateFormat::ParseExact(text, pattern, DateFormatInfo::Current());
        if (!parsed) continue;
        if (!parsed->hasOffset) return parsed->value;
        const DateTime utc{parsed->value.ticks - parsed->offset.ticks, DateTime::Kind::Utc};
        // Subtracting the offset can push a date at either end of the calendar outside the valid
        // tick range, so this is checked before the conversion to local time.
        if (utc.ticks < 0 || utc.ticks > DateTime::MAX_TICKS) return std::nullopt;
        return utc.ToLocalTime();
    }
    return std::nullopt;
}

}  // namespace

void TimeUtil::SetNetTime(const DateTime& dateTime) {
    _netTime = dateTime;
    _alreadyLoadNetTime = true;
    _realtimeSinceGetNetTime = RealTime();
}

// Meaningful only once a time has been stored; before that it merely advances the default reading.
DateTime TimeUtil::NetTime() { return _netTime.AddSeconds(RealTime() - _realtimeSinceGetNetTime); }

void TimeUtil::FetchNetTime(OnFetched onFetched, OnFailed onFailed, bool force) {
    if (force || !_alreadyLoadNetTime) {
        // The fetch's outcome arrives through the callbacks, whereas the cached path below calls
        // onFetched before returning and never uses onFailed.
        TaskHelper::Create<CoroutineTask>()
            ->Delay(Fetch(std::move(onFetched), std::move(onFailed), force))
            ->Name("TimeUtil_fetch")
            ->Execute();
        return;
    }
    if (onFetched) onFetched(NetTime());
}

engine::Routine TimeUtil::Fetch(OnFetched onFetched, OnFailed onFailed, bool force) {
    // Checked again here because the time may have become known between the request for a fetch
    // and this routine's start, and because Fetch can be called directly. The one-frame wait keeps
    // onFetched from running inside the call that started the routine.
    if (!force && _alreadyLoadNetTime) {
        co_await engine::NextFrame{};
        if (onFetched) onFetched(NetTime());
        co_return;
    }
    // This refusal must come before the guard exists; otherwise a rejected second call would clear
    // the flag of the fetch still running.
    if (_isFectching) {
        if (onFailed) onFailed("isFectching");
        co_return;
    }
#ifdef __EMSCRIPTEN__
    // The page has no HTTP client of its own (the desktop's runs over libcurl on a thread): the
    // caller hears that there is no network time, as it would offline.
    if (onFailed) onFailed("this build has no network-time client");
    co_return;
#else
    _isFectching = true;
    FetchGuard guard{_isFectching};
    engine::HttpRequest request(WEB_TIME_URL);
    request.Send();
    // The request is a local of the coroutine, so it lives in the coroutine's frame and the
    // pointer stays valid while the routine is suspended.
    co_await static_cast<engine::WaitInstruction*>(&request);
    if (!request.error().empty()) {
        if (onFailed) onFailed(request.error());
    } else if (!request.responseHeaders().empty()) {
        const std::string date = request.GetResponseHeader("Date");
        if (date.empty()) {
            if (onFailed) onFailed("Invalid response headers of url: " + request.url());
        } else if (const DateTime time = GMT2Local(date); !IsPlausibleNetTime(time)) {
            // An unreadable header reads as the smallest date; trusting it (or a year far off)
            // would make every later question of the time answer nonsense as if it were known.
            if (onFailed) onFailed("Invalid Date header of url: " + request.url() + ": '" + date + "'");
        } else {
            // The reading, its real-time mark and the known flag are all set before the callback,
            // so NetTime() already works inside it. The guard is still alive then, so another
            // fetch running within the callback is refused.
            _netTime = time;
            _realtimeSinceGetNetTime = RealTime();
            _alreadyLoadNetTime = true;
            if (onFetched) onFetched(_netTime);
        }
    } else {
        if (onFailed) onFailed("Response headers is empty!");
    }
#endif
}

bool TimeUtil::IsPlausibleNetTime(const DateTime& time) {
    static const std::int64_t FIRST = DateTime::Make(2000, 1, 1).ticks;
    static const std::int64_t LAST = DateTime::Make(2200, 1, 1).ticks;
    // Compares raw ticks and ignores the kind. The smallest date-time that GMT2Local returns on
    // failure falls below the lower bound, which is how a failed parse is caught.
    return time.ticks >= FIRST && time.ticks < LAST;
}

DateTime TimeUtil::GMT2Local(std::string_view gmt) {
    engine::EngineLog::Plain("[GMT2Local] GMT Time : " + std::string(gmt));
    DateTime result = DateTime::MinValue();
    std::string text(gmt);
    const char* pattern = nullptr;
    // A numeric zone decides; "+0" alone would miss the zones east of +09:59 and all west of UTC.
    if (text.find("+0") != std::string::npos || EndsWithOffset(text)) {
        // "GMT" is dropped so that the numeric zone alone remains, and the double space this can
        // leave is closed up, since the pattern is matched with single spaces.
        for (size_t at; (at = text.find("GMT")) != std::string::npos;) text.erase(at, 3);
        while (text.find("  ") != std::string::npos) text.erase(text.find("  "), 1);
        pattern = "ddd, dd MMM yyyy HH':'mm':'ss zzz";
    }
    // Has to follow the removal above: a text ending in "GMT+0800" has lost its "GMT" by now and
    // keeps the zone pattern, while a plain "... GMT" text gets the literal one.
    if (ContainsNoCase(text, "GMT")) pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    if (pattern) {
        auto parsed = DateFormat::ParseExact(text, pattern, DateFormatInfo::Invariant());
        // Local clock minus offset gives UTC: 14:00:00 at +08:00 becomes 06:00:00. The -1 stands
        // for a failed parse and lies outside the accepted range.
        const std::int64_t utc = parsed ? parsed->value.ticks - parsed->offset.ticks : -1;
        if (parsed && utc >= 0 && utc <= DateTime::MAX_TICKS) {
            result = DateTime{utc, DateTime::Kind::Utc}.ToLocalTime();
        } else {
            engine::EngineLog::Warning("Failed to convert GMT to local date time: the text '" + std::string(gmt) +
                                       "' is not of the form '" + pattern + "'");
        }
    } else if (auto general = GeneralParse(text)) {
        result = *general;
    } else {
        engine::EngineLog::Warning("Failed to convert GMT to local date time: the text '" + std::string(gmt) +
                                   "' is not a date");
    }
    // Changes only the label, on success and failure alike; the ticks keep the local clock
    // reading.
    result.kind = DateTime::Kind::Utc;
    return result;
}

std::string TimeUtil::LocalToGMTString(const DateTime& dt) {
    return DateFormat::Format(dt.ToUniversalTime(), "r", DateFormatInfo::Invariant()).value_or("");
}

std::string TimeUtil::LocalToGMTFormat(const DateTime& dt) {
    // The "r" format writes the clock digits without converting them, so 14:00 at +08:00 stays
    // 14:00:00 and the zone is appended as "+0800" once its colon is removed.
    std::string text = DateFormat::Format(dt, "r", DateFormatInfo::Invariant()).value_or("");
    std::string zone = DateFormat::Format(dt, "zzz", DateFormatInfo::Invariant()).value_or("");
    std::erase(zone, ':');
    return text + zone;
}

std::int64_t TimeUtil::GetTimeMillis(const DateTime& time) {
    // Integer division drops the part below a millisecond towards zero; readings before 1970 give
    // negative results.
    return (time.ToUniversalTime().ticks - JAN1_ST1970().ticks) / TimeSpan::TICKS_PER_MILLISECOND;
}

void TimeUtil::Reset() {
    // With the known flag cleared, the next FetchNetTime makes a request even without force.
    // WEB_TIME_URL keeps its value.
    _alreadyLoadNetTime = false;
    _netTime = {};
    _realtimeSinceGetNetTime = 0;
    _isFectching = false;
}

}  // namespace BaseFramework
