#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogSeverity : uint8_t { Plain, Warning, Error, Exception };

/// The engine log: every line goes to the log file (when one is open), to standard error (while
/// enabled, or always when verbose) and to the message listeners.
class EngineLog {
public:
    using Listener = std::function<void(std::string_view message, LogSeverity severity)>;

    static void Write(LogSeverity severity, std::string_view message);  ///< thread-safe
    static void Plain(std::string_view message) { Write(LogSeverity::Plain, message); }
    static void Warning(std::string_view message) { Write(LogSeverity::Warning, message); }
    static void Error(std::string_view message) { Write(LogSeverity::Error, message); }
    /// An exception with the name of the object it concerns (may be empty).
    static void Exception(std::string_view what, std::string_view context);

    /// The switch: while off, nothing reaches standard error; listeners still hear every line.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// Mutes standard error without touching the switch (tests keep their output clean).
    static void SetEchoToStderr(bool echo);
    /// Verbose: standard error stays on even while the switch is off.
    static void SetVerbose(bool verbose);
    /// While one lives, lines written from its thread do not reach standard error unless verbose
    /// (the file and the listeners still get them): work done ahead on a worker stays as quiet
    /// as it would have been on the main thread later, with the switch off.
    class QuietThread {
    public:
        QuietThread();
        ~QuietThread();
        QuietThread(const QuietThread&) = delete;
        QuietThread& operator=(const QuietThread&) = delete;

    private:
        bool _wasQuiet;
    };

    /// Writes every line from now on to `file`, switched off or not; a file already there is kept
    /// as `file` + ".1" (replacing an older one). False when it cannot be opened (the log goes on
    /// without a file).
    static bool OpenFile(const std::filesystem::path& file);
    /// Flushes and closes the log file, if any.
    static void CloseFile();

    /// Subscribes to every line; returns a handle for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int handle);

    /// The message event: every line with the stack that wrote it (error and exception lines
    /// only; empty for the others). Called on the writing thread, outside the log's lock.
    using MessageListener =
        std::function<void(std::string_view condition, std::string_view stackTrace, LogSeverity severity)>;
    /// Subscribes to the message event; returns a handle for RemoveMessageListener.
    static int AddMessageListener(MessageListener listener);
    static void RemoveMessageListener(int handle);

    /// Lines seen since the last ResetCounts, by severity (tests and the headless runner read it).
    static int Count(LogSeverity severity);
    static void ResetCounts();
};

}  // namespace engine
