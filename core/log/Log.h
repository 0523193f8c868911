#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "core/log/Text.h"

namespace BaseFramework {

/// The framework's tagged logger: "[tag] message", filtered by level, handed to the engine log.
class Log {
public:
    enum class LogLevel : int { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Assert = 7 };

    static LogLevel logLevel();          ///< Verbose at start
    static void logLevel(LogLevel level);

    /// Without arguments the message is written as it stands; with arguments it is a format with
    /// positional placeholders ({0}, {1}, ...).
    static void V(std::string_view tag, std::string_view message) { Write(LogLevel::Verbose, tag, message); }
    static void D(std::string_view tag, std::string_view message) { Write(LogLevel::Debug, tag, message); }
    static void I(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
    static void W(std::string_view tag, std::string_view message) { Write(LogLevel::Warn, tag, message); }
    static void E(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

    template <typename A, typename... Args>
    static void V(std::string_view tag, std::string_view format, const A& a, const Args&... args) {
        if (Enabled(LogLevel::Verbose)) Write(LogLevel::Verbose, tag, Format(format, a, args...));
    }
    template <typename A, typename... Args>
    static void D(std::string_view tag, std::string_view format, const A& a, const Args&... args) {
        if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, tag, Format(format, a, args...));
    }
    template <typename A, typename... Args>
    static void I(std::string_view tag, std::string_view format, const A& a, const Args&... args) {
        if (Enabled(LogLevel::Info)) Write(LogLevel::Info, tag, Format(format, a, args...));
    }
    template <typename A, typename... Args>
    static void W(std::string_view tag, std::string_view format, const A& a, const Args&... args) {
        if (Enabled(LogLevel::Warn)) Write(LogLevel::Warn, tag, Format(format, a, args...));
    }
    template <typename A, typename... Args>
    static void E(std::string_view tag, std::string_view format, const A& a, const Args&... args) {
        if (Enabled(LogLevel::Error)) Write(LogLevel::Error, tag, Format(format, a, args...));
    }

    /// An exception and the name of the object it concerns, to the engine's exception log.
    static void E(const std::exception& exception, std::string_view context);

    static bool Enabled(LogLevel level) { return static_cast<int>(logLevel()) <= static_cast<int>(level); }

private:
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
};

}  // namespace BaseFramework
