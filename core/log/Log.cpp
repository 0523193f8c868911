/*
 * Filters messages by a process-wide level and hands the tagged line to the engine log. The level
 * is a relaxed atomic, so threads may read and set it, but it orders no other memory.
 */
#include "core/log/Log.h"

#include <atomic>

#include "engine/core/Log.h"

namespace BaseFramework {
namespace {
std::atomic<int> g_level{static_cast<int>(Log::LogLevel::Verbose)};
}

Log::LogLevel Log::logLevel() { return static_cast<LogLevel>(g_level.load(std::memory_order_relaxed)); }
void Log::logLevel(LogLevel level) { g_level.store(static_cast<int>(level), std::memory_order_relaxed); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    if (!Enabled(level)) return;
    std::string line;
    // The 3 covers both brackets and the space: tag "Net" with "up" needs 3 + 2 + 3 = 8.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    // Levels other than Warn and Error go out as Plain.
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
