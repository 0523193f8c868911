#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"

namespace BaseFramework {

/// A dormant collector of errors and crashes: once initialised it hears the engine log's error
/// and exception lines and the exceptions that nothing catches, tidies their stacks and hands
/// each report to onPostException. Nothing in the game initialises it.
class CrashCapture {
public:
    /// Receives (condition, stack trace) for each report; unset: reports are dropped. May be
    /// called on any thread that logs or throws.
    static inline std::function<void(const std::string& condition, const std::string& stackTrace)> onPostException;

    /// The first call subscribes to the log's message event and the unhandled-exception event.
    static void Init();
    static bool IsInitialised() { return _initFinished; }

    /// A log line with its stack: error and exception lines are tidied and reported.
    static void OnLogMessageReceived(std::string_view condition, std::string_view stackTrace, engine::LogSeverity type);
    /// An exception nothing caught, with the stack where it was thrown; failures inside are swallowed.
    static void OnUncaughtExceptionHandler(std::exception_ptr exception, const std::vector<engine::StackFrame>& stack);
    /// Reports "AppDomain-exception <type>\n<message>" with the frames as "Type.Method (params) ".
    static void HandleException(const std::exception& e, const std::vector<engine::StackFrame>& stack);

    /// The stack of a log line as reported: blank and constructor lines dropped, each kept line
    /// trimmed and shortened to its head and its path from "/assets/" on; "Empty" when empty.
    static std::string CleanStackTrace(std::string_view stackTrace);

private:
    static inline bool _initFinished = false;
};

}  // namespace BaseFramework
