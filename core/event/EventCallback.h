#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <utility>

namespace BaseFramework {

/// A callback with an identity: two callbacks are equal when they call the same operation on the
/// same target, so an object unsubscribes by building a new callback for the same member.
template <typename... Args>
class EventCallback {
public:
    EventCallback() = default;
    /// A member operation on an object.
    template <typename C>
    EventCallback(C* target, void (C::*method)(Args...)) : _target(target) {
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method.data(), &method, sizeof(method));
        _call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    }
    /// A free function.
    EventCallback(void (*function)(Args...)) : _target(reinterpret_cast<const void*>(function)) {
        _call = function;
    }
    /// Any callable, identified by an explicit key (the same key compares equal).
    template <typename F>
    static EventCallback FromCallable(const void* identity, F&& f) {
        EventCallback cb;
        cb._target = identity;
        cb._call = std::forward<F>(f);
        return cb;
    }

    void operator()(Args... args) const { _call(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_call); }
    bool operator==(const EventCallback& other) const { return _target == other._target && _method == other._method; }

private:
    const void* _target = nullptr;
    std::array<unsigned char, 16> _method{};
    std::function<void(Args...)> _call;
};

}  // namespace BaseFramework
