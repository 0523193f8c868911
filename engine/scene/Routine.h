#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// Waits a number of game seconds (a wait of 0 or less lasts one frame).
struct WaitSeconds {
    float seconds;
};
/// Waits until the next frame.
struct NextFrame {};
/// Waits until the predicate is true; tested once per frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
};
/// A wait that an engine facility defines: waiting lasts while KeepWaiting() is true.
class WaitInstruction {
public:
    virtual ~WaitInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

/// Identifies a started routine; stale handles are ignored.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// A resumable per-frame routine (a C++20 coroutine). Start it on a host behaviour with
/// Behaviour::StartRoutine; its first part runs at once. Inside, co_await WaitSeconds{s},
/// NextFrame{}, WaitUntil{pred}, a WaitInstruction* or another Routine (run to its end).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, Frame, Seconds, Until, Instruction, Child };

    struct promise_type {
        Wait wait = Wait::None;
        int frame = 0;
        double until = 0;  ///< game time, double like the clock
        std::function<bool()> predicate;
        WaitInstruction* instruction = nullptr;
        Handle child{};
        Handle parent{};
        bool done = false;
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                h.promise().done = true;
                if (Handle p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Routine frames come from a recycling allocator, so steady play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);

        struct SimpleAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() noexcept {}
        };
        SimpleAwaiter await_transform(WaitSeconds w);
        SimpleAwaiter await_transform(NextFrame);
        SimpleAwaiter await_transform(WaitUntil w);
        SimpleAwaiter await_transform(WaitInstruction* instruction);

        struct ChildAwaiter {
            Handle self;
            Handle child;
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle) noexcept {
                if (!child) return std::noop_coroutine();  // absent routine: one frame
                return child;
            }
            void await_resume();
        };
        ChildAwaiter await_transform(Routine&& routine);
        ChildAwaiter await_transform(Routine& routine) { return await_transform(std::move(routine)); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(_handle); }
    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle{};
};

}  // namespace engine
