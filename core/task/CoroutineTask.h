#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/task/CoroutineTaskStream.h"
#include "core/task/Task.h"
#include "core/task/TaskHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace BaseFramework {

namespace detail {
/// A short list held inline: wait routines keep their arguments in their own (recycled) frame,
/// so a chain of a few waits allocates nothing; longer lists spill into a vector.
template <typename V, size_t N>
class InlineList {
public:
    void Add(V value) {
        if (_count < N)
            _inline[_count] = std::move(value);
        else
            _more.push_back(std::move(value));
        ++_count;
    }
    size_t size() const { return _count; }
    V& operator[](size_t i) { return i < N ? _inline[i] : _more[i - N]; }

private:
    std::array<V, N> _inline{};
    std::vector<V> _more;
    size_t _count = 0;
};
}  // namespace detail

/// A pooled chain of steps (waits and actions) run in order by one routine on a host behaviour.
/// Once executed it belongs to the chain machinery and returns to its pool by itself: when it
/// finishes (with autoRecycle), when it is cancelled, or when a manager check finds its host gone.
class CoroutineTask final : public Task<CoroutineTask> {
public:
    CoroutineTask() { KeepRoom(); }
    explicit CoroutineTask(engine::Behaviour* host) : behaviour(host) { KeepRoom(); }
    /// Steps a pooled chain holds without growing its list (a catapult's shot has four).
    static constexpr std::size_t KEPT_STEPS = 4;
    /// Bytes of name a pooled chain holds without growing it (a host's name, a suffix, seconds).
    static constexpr std::size_t KEPT_NAME = 64;

    engine::Ref<engine::Behaviour> behaviour;  ///< the host whose routine runs the chain
    engine::RoutineHandle coroutine;           ///< the running routine, kept to stop it
    std::vector<CoroutineTaskStream*> streams; ///< the steps in order; returned to their pool with the task
    float min = 0;                             ///< least real seconds from first step to finish; 0 at every pop

    /// Unexecuted, autoRecycle on and `min` 0 at every pop: a reused chain does not inherit the
    /// minimum length its object's previous user asked for.
    void OnShow() override {
        Task<CoroutineTask>::OnShow();
        min = 0;
        _stalled = false;
    }
    /// One Action step per callback, in order (an absent one does nothing).
    CoroutineTask* Do(std::span<Callback> actions) override;
    using Task<CoroutineTask>::Do;
    /// Lists the task with the manager (host defaults to the executor object) and starts it.
    CoroutineTask* Execute() override;
    /// Runs onStart and starts the chain routine on the host if it can run routines now; the
    /// steps before the first wait run inside this call. A chain whose host cannot run routines
    /// stays Executing without a routine until a manager check recycles it.
    void ExecuteInternal() override;
    /// Stops the routine and returns every step to its pool, after the base clean-up.
    void OnRecycle() override;
    using Task<CoroutineTask>::OnRecycle;

    engine::Behaviour* GetBehaviour() const { return behaviour.Get(); }
    CoroutineTask* SetBehaviour(engine::Behaviour* host) {
        behaviour = host;
        return this;
    }
    CoroutineTask* SetMin(float seconds) {
        min = seconds;
        return this;
    }
    float GetMin() const { return min; }
    engine::RoutineHandle GetCoroutine() const { return coroutine; }

    /// One Wait step: each delay in game seconds (0 or less: one frame); none: one frame.
    template <typename... S>
        requires(std::is_arithmetic_v<std::remove_cvref_t<S>> && ...)
    CoroutineTask* Delay(S... delays) {
        detail::InlineList<float, 4> list;
        (list.Add(static_cast<float>(delays)), ...);
        return AddWait(WaitDelays(std::move(list)));
    }
    /// One Wait step running each routine to its end in order (an absent one: one frame).
    template <typename... R>
        requires(sizeof...(R) > 0 && (std::is_same_v<R, engine::Routine> && ...))
    CoroutineTask* Delay(R&&... routines) {
        detail::InlineList<engine::Routine, 4> list;
        (list.Add(std::move(routines)), ...);
        return AddWait(WaitRoutines(std::move(list)));
    }
    /// One Wait step waiting for each instruction in order (an absent one: one frame).
    template <typename... W>
        requires(sizeof...(W) > 0 && (std::is_convertible_v<W, engine::WaitInstruction*> && ...))
    CoroutineTask* Delay(W... instructions) {
        detail::InlineList<engine::WaitInstruction*, 4> list;
        (list.Add(static_cast<engine::WaitInstruction*>(instructions)), ...);
        return AddWait(WaitInstructions(std::move(list)));
    }
    /// One Wait step that lasts until the predicate is true, tested once per frame.
    CoroutineTask* Delay(std::function<bool()> waitUntil);

    /// True when the host is gone or its object is not active in the hierarchy, or when the chain
    /// never started because its host could not run routines at Execute (a disabled behaviour).
    bool ShouldRecycle() const;

private:
    // Room made with the chain, so that a pooled chain given any of the game's names allocates nothing.
    void KeepRoom() {
        streams.reserve(KEPT_STEPS);
        name.reserve(KEPT_NAME);
    }
    friend class CoroutineTaskManager;

    CoroutineTask* AddWait(engine::Routine wait);
    static engine::Routine Run(CoroutineTask* task, RunId run);
    static engine::Routine WaitDelays(detail::InlineList<float, 4> delays);
    static engine::Routine WaitRoutines(detail::InlineList<engine::Routine, 4> routines);
    static engine::Routine WaitInstructions(detail::InlineList<engine::WaitInstruction*, 4> instructions);
    static engine::Routine WaitPredicate(std::function<bool()> predicate);

    bool _listed = false;   // has an entry in the manager's list
    bool _stalled = false;  // executed, but its host could not run the routine: it never will
};

/// A caller's checked hold on one chain (see TaskHandle).
using CoroutineTaskHandle = TaskHandle<CoroutineTask>;

}  // namespace BaseFramework
