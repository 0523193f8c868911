#pragma once
#include <exception>

namespace engine {

class Behaviour;

/// Logs an exception that escaped a hook, with the object's path and the hook's name.
void LogHookException(const Behaviour* b, const char* hook, const char* what);

/// Runs a hook body; an escaping exception is logged and that hook's call ends.
template <typename F>
void GuardHook(const Behaviour* b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookException(b, hook, e.what());
    } catch (...) {
        LogHookException(b, hook, "unknown exception");
    }
}

}  // namespace engine
