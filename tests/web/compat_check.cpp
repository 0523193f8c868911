// Prints what the browser build's filled-in standard names (web/compat) compute, so that the
// same program built for the desktop and for the page can be compared line by line
// (compat_test.sh): number texts both ways, a pooled map, a coroutine hand-over.
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <string>
#include <unordered_map>

namespace {

const char* Name(std::errc e) {
    if (e == std::errc{}) return "ok";
    if (e == std::errc::invalid_argument) return "invalid";
    if (e == std::errc::result_out_of_range) return "range";
    if (e == std::errc::value_too_large) return "too-large";
    return "other";
}

// A coroutine that stays suspended until it is resumed or awaited. Task has no destructor, so
// whoever holds it must destroy the handle, and only after the result has been read.
struct Task {
    struct promise_type {
        int value = 0;
        std::coroutine_handle<> next;
        Task get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame and its promise alive, so the returned value can
        // still be read after the body has finished.
        auto final_suspend() noexcept {
            struct Resume {
                std::coroutine_handle<> next;
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept {
                    // The outermost task has no awaiting caller, so next is null and the no-op
                    // coroutine lets control return to whoever called resume().
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resume{next};
        }
        void return_value(int v) { value = v; }
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
    bool await_ready() { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
        // The caller has to be stored before the handle is returned, because returning it starts
        // this task at once and its final suspend reads next.
        handle.promise().next = caller;
        return handle;
    }
    int await_resume() { return handle.promise().value; }
};

Task Leaf(int n) { co_return n * 2; }
Task Chain(int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        // The leaf is kept in a named variable so that its frame can be destroyed once its value
        // has been added. For n = 100 the doubled numbers 0 to 99 sum to 9900.
        Task leaf = Leaf(i);
        sum += co_await leaf;
        leaf.handle.destroy();
    }
    co_return sum;
}

}  // namespace

int main() {
    const double doubles[] = {0, -0.0, 1, -1, 0.1, 0.5, 1.5, 100000, 123456, 1234567, 1e21, 1e22, 0.0001, 0.001,
                              1e-7, 3.14159265358979, 2.5e-300, 1.7976931348623157e308, 5e-324,
                              12345678901234567890.0, 0.3, 2.0 / 3, 1e15, 1e16, 1e17, 123.456, 9.999999999999999e22};
    const float floats[] = {0.1f, 1.5f, 3.4028235e38f, 1e-45f, 16777216.f, 0.333333f, 100.f, 1e10f};
    char text[512];
    for (double d : doubles) {
        auto w = std::to_chars(text, text + sizeof text, d);
        double back = -1;
        auto r = std::from_chars(text, w.ptr, back);
        std::printf("double %.*s reads back %s %s\n", int(w.ptr - text), text, back == d ? "equal" : "different",
                    r.ptr == w.ptr ? "whole" : "part");
    }
    for (float f : floats) {
        auto w = std::to_chars(text, text + sizeof text, f);
        // A failed read leaves back untouched, and -1 is not among the floats, so a failure prints
        // as different.
        float back = -1;
        std::from_chars(text, w.ptr, back);
        std::printf("float %.*s reads back %s\n", int(w.ptr - text), text, back == f ? "equal" : "different");
    }
    // The shortest text, 0.125, needs five characters, so three bytes give value_too_large.
    char small[3];
    std::printf("too small: %s\n", Name(std::to_chars(small, small + sizeof small, 0.125).ec));
    const char* inputs[] = {"+1", " 1", "0x10", "abc", "1e", "-", ".5", "1.5e+3x", "1e400", "1e-400", "nan", "inf", "-2.5"};
    for (const char* s : inputs) {
        // None of the inputs reads as -7, so that number in the output means nothing was stored.
        // For 0x10 the read stops at the x, giving 0 and one character.
        double v = -7;
        auto r = std::from_chars(s, s + std::strlen(s), v);
        std::printf("read '%s': %s, %d chars, %g\n", s, Name(r.ec), int(r.ptr - s), v);
    }
    // The pool is declared before the map because the map returns its nodes to it when destroyed.
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::unordered_map<int, std::string> map{&pool};
    long total = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5000; ++i) map.try_emplace(i, std::to_string(i));
        for (int i = 0; i < 5000; i += 2) map.erase(i);
        // The sum does not depend on iteration order, which may differ between libraries. The odd
        // keys add 6,250,000 and their digits 9,445 a round, so three rounds give 18,778,335.
        for (const auto& [k, v] : map) total += k + static_cast<long>(v.size());
        map.clear();
    }
    std::printf("pooled map total %ld\n", total);
    Task chain = Chain(100);
    // One resume runs the whole chain, since each leaf passes control straight back to Chain.
    chain.handle.resume();
    std::printf("coroutines hand over: %d\n", chain.handle.promise().value);
    chain.handle.destroy();
    return 0;
}
