/*
 * Turns logged errors and uncaught exceptions into a condition text and a stack text for one
 * callback. Init registers the two entry points: log lines go through CleanStackTrace, while
 * exceptions have their frames rewritten by FrameText. Both paths end in the shared static
 * onPostException, which is tested before each call. The exception path contains its own failures,
 * because it runs while a crash is already being handled.
 */
#include "platform/CrashCapture.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/UnhandledException.h"

namespace BaseFramework {
namespace {

// Returns a view into the caller's characters, so the result must not outlive them.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string ColonsToPoints(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), ':', '.');
    return out;
}

std::string Demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts
    // null. When demangling fails, the raw name is used instead.
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    std::free(text);
    return result;
}

// The last name of a qualified one ("std::runtime_error" -> "runtime_error"), outside template brackets.
size_t LastScope(std::string_view name) {
    // Depth hides separators inside brackets: in "std::vector<std::string>" the "::" after the
    // first "std" is found, not the later one, so the short name is "vector<std::string>".
    int depth = 0;
    size_t found = std::string_view::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<' || name[i] == '(') ++depth;
        if (name[i] == '>' || name[i] == ')') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') found = i;
    }
    return found;
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = Demangled(type.name());
    const size_t scope = LastScope(full);
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

// "ns::Type::Method(int, float) const" -> "ns::Type.Method (int, float) "
std::string FrameText(std::string_view function) {
    std::string_view name = function, parameters;
    bool hasParameters = false;
    if (auto close = function.rfind(')'); close != std::string_view::npos) {
        int depth = 0;
        // Walks back from the last ')' to its partner, so nested parentheses stay in the
        // parameters: "f(void (*)(int))" gives the name "f" and "void (*)(int)". Testing i before
        // the decrement lets the unsigned index reach 0 without wrapping.
        for (size_t i = close + 1; i-- > 0;) {
            if (function[i] == ')') ++depth;
            if (function[i] == '(' && --depth == 0) {
                name = function.substr(0, i);
                parameters = function.substr(i + 1, close - i - 1);
                hasParameters = true;
                break;
            }
        }
    }
    std::string text;
    const size_t scope = LastScope(name);
    if (scope != std::string_view::npos) {
        text += name.substr(0, scope);
        text += '.';
        text += name.substr(scope + 2);
    } else {
        text += name;
    }
    if (hasParameters && !Trim(parameters).empty() && Trim(parameters) != "void") {
        text += " (";
        text += parameters;
        text += ") ";
    } else {
        text += " () ";
    }
    return text;
}

}  // namespace

void CrashCapture::Init() {
    if (_initFinished) return;
    // Set before subscribing, so a repeated call returns early and no report is delivered twice.
    _initFinished = true;
    engine::EngineLog::AddMessageListener(&CrashCapture::OnLogMessageReceived);
    engine::UnhandledException::AddHandler(&CrashCapture::OnUncaughtExceptionHandler);
}

std::string CrashCapture::CleanStackTrace(std::string_view stackTrace) {
    if (stackTrace.empty()) return "Empty";
    try {
        std::string rebuilt;
        size_t start = 0;
        // After the last line start becomes size + 1, which ends the loop. A text ending in a
        // newline yields one more empty line here, and that is skipped below.
        while (start <= stackTrace.size()) {
            size_t end = stackTrace.find('\n', start);
            if (end == std::string_view::npos) end = stackTrace.size();
            const std::string_view line = Trim(stackTrace.substr(start, end - start));
            start = end + 1;
            if (line.empty()) continue;
            if (line.rfind("System.Collections.Generic.", 0) == 0 || line.rfind("ShimEnumerator", 0) == 0 ||
                line.find("..ctor") != std::string_view::npos)
                continue;
            // The lower-case copy serves only the search. It has the same length as the line, so
            // positions found in it also fit the original, whose letter case is kept.
            std::string lower(line);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            const size_t a = lower.find("(at"), b = lower.find("/assets/");
            // Without both markers, or with one at position 0, the whole line is kept with its
            // colons changed. Otherwise "Foo:Bar () (at /build/Assets/X.cs:12)" becomes "Foo.Bar
            // () (at /Assets/X.cs:12)": only the head loses its colons, so the path keeps its line
            // number.
            if (a == std::string::npos || b == std::string::npos || a == 0 || b == 0) {
                rebuilt += ColonsToPoints(line);
            } else {
                rebuilt += ColonsToPoints(line.substr(0, a));
                rebuilt += "(at ";
                rebuilt += line.substr(b);
            }
            rebuilt += '\n';
        }
        return rebuilt;
    } catch (...) {
        // A failure while tidying falls back to the raw stack, so the report is still made.
        return std::string(stackTrace);
    }
}

void CrashCapture::OnLogMessageReceived(std::string_view condition, std::string_view stackTrace, engine::LogSeverity type) {
    if (type != engine::LogSeverity::Error && type != engine::LogSeverity::Exception) return;
    const std::string trace = CleanStackTrace(stackTrace);
    if (onPostException) onPostException(std::string(condition), trace);
}

void CrashCapture::OnUncaughtExceptionHandler(std::exception_ptr exception, const std::vector<engine::StackFrame>& stack) {
    if (!exception) return;
    try {
        // Two levels are needed: an exception thrown inside one of the inner handlers, for example
        // by the callback, is not caught by its sibling handlers, only by the outer one.
        try {
            // An exception_ptr does not reveal its type, so rethrowing is the way to sort it into
            // the handlers below.
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            HandleException(e, stack);
        } catch (...) {
            // Not one of ours: still a crash worth its report, under the thrown type's name.
            const std::type_info* type = abi::__cxa_current_exception_type();
            std::string trace;
            for (const engine::StackFrame& frame : stack) trace += FrameText(frame.function) + "\n";
            if (onPostException)
                onPostException("AppDomain-exception " + (type ? Demangled(type->name()) : std::string("unknown")) +
                                    "\n",
                                trace);
        }
    } catch (...) {
    }
}

void CrashCapture::HandleException(const std::exception& e, const std::vector<engine::StackFrame>& stack) {
    std::string trace;
    for (const engine::StackFrame& frame : stack) trace += FrameText(frame.function) + "\n";
    // The reference keeps the dynamic type, so typeid names the class really thrown: a
    // std::runtime_error("x") is reported as "AppDomain-exception runtime_error", a newline and
    // "x".
    if (onPostException) onPostException("AppDomain-exception " + ShortTypeName(typeid(e)) + "\n" + e.what(), trace);
}

}  // namespace BaseFramework
