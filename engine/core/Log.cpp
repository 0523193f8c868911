/*
 * Sends each line to standard error, to the open log file and to the subscribed listeners, and
 * counts lines by severity. The settings, file and listener lists sit in one LogState behind one
 * mutex; the counters are atomic and the quiet flag belongs to its thread, so neither needs that
 * lock. Write prints while holding the mutex, copies the listeners, and calls the copies after
 * letting go.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/core/StackTrace.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, EngineLog::Listener>> listeners;
    std::vector<std::pair<int, EngineLog::MessageListener>> messageListeners;
    // Shared by both lists, so a handle from one passed to the other's remove call matches
    // nothing.
    int nextHandle = 1;
    bool enabled = true;
    bool echo = true;
    bool verbose = false;
    std::FILE* file = nullptr;
    // Indexed by the numeric value of LogSeverity; a new severity needs a larger array.
    std::atomic<int> counts[4] = {};
};

thread_local bool t_quiet = false;

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Plain: return "";
        case LogSeverity::Warning: return "warning: ";
        case LogSeverity::Error: return "error: ";
        case LogSeverity::Exception: return "exception: ";
    }
    return "";
}

}  // namespace

void EngineLog::Write(LogSeverity severity, std::string_view message) {
    LogState& s = State();
    // Counted before any switch is looked at, so muted lines count too. Relaxed order is enough,
    // as no other data depends on the number.
    s.counts[static_cast<int>(severity)].fetch_add(1, std::memory_order_relaxed);
    std::vector<Listener> listeners;
    std::vector<MessageListener> messageListeners;
    {
        std::lock_guard lock(s.mutex);
        // Verbose overrides both the switch and a quiet thread, but nothing overrides echo: with
        // echo off, no line reaches standard error.
        if (((s.enabled && !t_quiet) || s.verbose) && s.echo) {
            // The precision bounds the read, since a string_view need not end in a null character.
            std::fprintf(stderr, "%s%.*s\n", Prefix(severity), static_cast<int>(message.size()), message.data());
        }
        if (s.file) {
            // Line-buffered: a crash loses at most the line being written.
            std::fprintf(s.file, "%s%.*s\n", Prefix(severity), static_cast<int>(message.size()), message.data());
        }
        if (s.listeners.empty() && s.messageListeners.empty()) return;
        // Because these are copies, listeners may subscribe or unsubscribe during the calls; one
        // removed meanwhile by another thread can still receive this line.
        listeners.reserve(s.listeners.size());
        for (auto& [handle, listener] : s.listeners) listeners.push_back(listener);
        for (auto& [handle, listener] : s.messageListeners) messageListeners.push_back(listener);
    }
    // Listeners run outside the lock so that they may log in turn.
    for (auto& listener : listeners) listener(message, severity);
    if (messageListeners.empty()) return;
    // The stack is only worth its look-up cost for the lines that report a fault.
    std::string stack;
    if (severity == LogSeverity::Error || severity == LogSeverity::Exception) stack = StackTraceText(CaptureStackTrace(1));
    // The listener gets a view of `stack`, which dies when Write returns, so it must copy text it
    // wants to keep.
    for (auto& listener : messageListeners) listener(message, stack, severity);
}

void EngineLog::Exception(std::string_view what, std::string_view context) {
    // "bad index" with context "Door" becomes "bad index (in Door)".
    std::string line(what);
    if (!context.empty()) {
        line += " (in ";
        line += context;
        line += ")";
    }
    Write(LogSeverity::Exception, line);
}

void EngineLog::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool EngineLog::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

// Remembers the earlier state instead of assuming false, so that the end of a nested guard leaves
// the outer one in force. The flag is per thread, so a guard must be destroyed on the thread that
// made it.
EngineLog::QuietThread::QuietThread() : _wasQuiet(t_quiet) { t_quiet = true; }

EngineLog::QuietThread::~QuietThread() { t_quiet = _wasQuiet; }

void EngineLog::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void EngineLog::SetVerbose(bool verbose) {
    std::lock_guard lock(State().mutex);
    State().verbose = verbose;
}

bool EngineLog::OpenFile(const std::filesystem::path& file) {
    // The old file is closed before the rename, as it may be the very file being moved. Lines
    // written until the new one is set below reach no file.
    CloseFile();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::path previous = file;
        // Appends to the whole name instead of replacing the extension: game.log becomes
        // game.log.1.
        previous += ".1";
        std::filesystem::rename(file, previous, ec);
    }
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return false;
    // Buffering has to be set before the first write to the stream, hence before other threads can
    // see it through State().
    std::setvbuf(f, nullptr, _IOLBF, 4096);
    std::lock_guard lock(State().mutex);
    State().file = f;
    return true;
}

void EngineLog::CloseFile() {
    std::FILE* f = nullptr;
    {
        std::lock_guard lock(State().mutex);
        // Write prints while holding this mutex, so once the pointer is taken out no thread is
        // still using the file, and closing it needs no lock.
        f = State().file;
        State().file = nullptr;
    }
    if (f) std::fclose(f);
}

int EngineLog::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int handle = State().nextHandle++;
    State().listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void EngineLog::RemoveListener(int handle) {
    std::lock_guard lock(State().mutex);
    auto& listeners = State().listeners;
    std::erase_if(listeners, [handle](auto& entry) { return entry.first == handle; });
}

int EngineLog::AddMessageListener(MessageListener listener) {
    std::lock_guard lock(State().mutex);
    int handle = State().nextHandle++;
    State().messageListeners.emplace_back(handle, std::move(listener));
    return handle;
}

void EngineLog::RemoveMessageListener(int handle) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().messageListeners, [handle](auto& entry) { return entry.first == handle; });
}

int EngineLog::Count(LogSeverity severity) {
    return State().counts[static_cast<int>(severity)].load(std::memory_order_relaxed);
}

void EngineLog::ResetCounts() {
    for (auto& c : State().counts) c.store(0, std::memory_order_relaxed);
}

}  // namespace engine
