#include "core/log/Log.h"

#include <atomic>

#include "engine/core/Log.h"

namespace BaseFramework {
namespace {
constexpr std::size_t LINE_ROOM = 256;  // bytes a thread's log line has room for from its first line
std::atomic<int> g_level{static_cast<int>(Log::LogLevel::Verbose)};
}

Log::LogLevel Log::logLevel() { return static_cast<LogLevel>(g_level.load(std::memory_order_relaxed)); }
void Log::logLevel(LogLevel level) { g_level.store(static_cast<int>(level), std::memory_order_relaxed); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    if (!Enabled(level)) return;
    // One line per thread, its room kept: a line no longer than the longest before allocates
    // nothing. A line logged by a log listener while this one is delivered gets its own.
    thread_local std::string kept;
    thread_local bool delivering = false;
    std::string own;
    std::string& line = delivering ? own : kept;
    struct Delivery {
        bool outer;
        ~Delivery() {
            if (outer) delivering = false;
        }
    } delivery{!delivering};
    delivering = true;
    line.clear();
    if (line.capacity() < LINE_ROOM) line.reserve(LINE_ROOM);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    engine::LogSeverity severity = engine::LogSeverity::Plain;
    if (level == LogLevel::Warn) severity = engine::LogSeverity::Warning;
    if (level == LogLevel::Error) severity = engine::LogSeverity::Error;
    engine::EngineLog::Write(severity, line);
}

void Log::E(const std::exception& exception, std::string_view context) {
    if (!Enabled(LogLevel::Error)) return;
    engine::EngineLog::Exception(exception.what(), context);
}

}  // namespace BaseFramework
