/*
 * Turns the system clock into local ticks, or reads a replacement source kept in one
 * function-local static. Offsets come from localtime_r, which applies the zone's rules for the
 * given second, and LocalToUtc looks up two of them to go the other way.
 */
#include "engine/platform/LocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::function<std::int64_t()>& Source() {
    static std::function<std::int64_t()> source;
    return source;
}
}  // namespace

std::int64_t LocalClock::NowTicks() { return Source() ? Source()() : DeviceNowTicks(); }

std::int64_t LocalClock::DeviceNowTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return UNIX_EPOCH_TICKS + unixTicks + static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

std::int64_t LocalClock::UtcOffsetAt(std::int64_t utcTicks) {
    // Floor division, so that readings before 1970 land in the right second.
    std::int64_t unixTicks = utcTicks - UNIX_EPOCH_TICKS;
    std::int64_t seconds = unixTicks / TICKS_PER_SECOND;
    // Division truncates toward zero: -1 tick gives second 0 with remainder -1, which this step
    // lowers to second -1.
    if (unixTicks % TICKS_PER_SECOND < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

std::int64_t LocalClock::LocalToUtc(std::int64_t localTicks) {
    // The first offset treats the local reading as UTC; the second, taken at the guess, is the one
    // used. At a steady +2 h, 12:00 gives a guess and a result of 10:00.
    const std::int64_t guess = localTicks - UtcOffsetAt(localTicks);
    return localTicks - UtcOffsetAt(guess);
}

void LocalClock::SetSource(std::function<std::int64_t()> source) { Source() = std::move(source); }

}  // namespace engine
