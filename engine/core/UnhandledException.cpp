/*
 * Turns process termination into an event. The first AddHandler installs OnTerminate, which passes
 * the active exception and stack to Raise and then continues to the terminate handler that was
 * there before.
 */
#include "engine/core/UnhandledException.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct HandlerState {
    std::mutex mutex;
    std::vector<std::pair<int, UnhandledException::Handler>> handlers;
    int nextHandle = 1;
    std::terminate_handler previous = nullptr;
    bool installed = false;
};

HandlerState& State() {
    static HandlerState state;
    return state;
}

// The unwinder calls terminate before unwinding when no handler exists, so the stack read here
// is still the one of the throw.
[[noreturn]] void OnTerminate() {
    static std::atomic_flag entered = ATOMIC_FLAG_INIT;
    // Only the first entry raises the event; a second terminate, from a handler or another thread,
    // goes straight to the previous handler.
    if (!entered.test_and_set()) {
        try {
            UnhandledException::Raise(std::current_exception(), CaptureStackTrace(1));
        } catch (...) {
        }
    }
    std::terminate_handler previous = State().previous;
    if (previous) previous();
    std::abort();
}

}  // namespace

int UnhandledException::AddHandler(Handler handler) {
    HandlerState& s = State();
    std::lock_guard lock(s.mutex);
    // Installing twice would store OnTerminate as its own predecessor, and it would then call
    // itself without end.
    if (!s.installed) {
        s.installed = true;
        s.previous = std::set_terminate(OnTerminate);
    }
    int handle = s.nextHandle++;
    s.handlers.emplace_back(handle, std::move(handler));
    return handle;
}

void UnhandledException::RemoveHandler(int handle) {
    HandlerState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.handlers, [handle](auto& entry) { return entry.first == handle; });
}

void UnhandledException::Raise(std::exception_ptr exception, const std::vector<StackFrame>& stack) {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(State().mutex);
        // Copied so that handlers run without the mutex and may add or remove handlers themselves.
        for (auto& [handle, handler] : State().handlers) handlers.push_back(handler);
    }
    for (auto& handler : handlers) handler(exception, stack);
}

}  // namespace engine
