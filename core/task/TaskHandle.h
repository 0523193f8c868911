#pragma once
#include <string_view>
#include <utility>

#include "core/task/Task.h"

namespace engine {
class Behaviour;
}

namespace BaseFramework {

/// A caller's hold on one use of a pooled task: the task's run id, checked at every operation.
/// Once the task has gone back to its pool (finished, cancelled, recycled by a check) the handle
/// is stale: its operations do nothing, even after the object serves somebody else's chain.
/// Builders return the handle, and `->` reaches the handle itself, so chains read as on the task:
/// `CoroutineTaskExtension::Delay(host, 0.4f)->Do(action)->Execute()`.
template <typename T>
class TaskHandle {
public:
    using RunId = typename Task<T>::RunId;

    /// A handle that names nothing.
    TaskHandle() = default;
    /// The current use of `task` (nothing for null).
    explicit TaskHandle(T* task) : _run(task ? task->CurrentRun() : RunId{}) {}

    /// The task while this use lasts, otherwise null.
    T* Get() const { return Task<T>::FromRun(_run); }
    /// True while this use lasts.
    explicit operator bool() const { return Get() != nullptr; }
    const TaskHandle* operator->() const { return this; }
    bool operator==(const TaskHandle&) const = default;

    /// The task's builders, applied while this use lasts.
    template <typename... A>
    TaskHandle Do(A&&... actions) const {
        if (T* t = Get()) t->Do(std::forward<A>(actions)...);
        return *this;
    }
    template <typename... A>
    TaskHandle OnStart(A&&... actions) const {
        if (T* t = Get()) t->OnStart(std::forward<A>(actions)...);
        return *this;
    }
    template <typename... A>
    TaskHandle OnFinish(A&&... actions) const {
        if (T* t = Get()) t->OnFinish(std::forward<A>(actions)...);
        return *this;
    }
    template <typename... A>
    TaskHandle OnCancel(A&&... actions) const {
        if (T* t = Get()) t->OnCancel(std::forward<A>(actions)...);
        return *this;
    }
    /// The task's Delay builders (wait steps of a chain, the sleep of a worker task).
    template <typename... A>
    TaskHandle Delay(A&&... waits) const {
        if (T* t = Get()) t->Delay(std::forward<A>(waits)...);
        return *this;
    }
    TaskHandle AutoRecycle(bool value) const {
        if (T* t = Get()) t->AutoRecycle(value);
        return *this;
    }
    TaskHandle Name(std::string_view value) const {
        if (T* t = Get()) t->Name(value);
        return *this;
    }
    /// Chains only: the host and the least real length.
    TaskHandle SetBehaviour(engine::Behaviour* host) const {
        if (T* t = Get()) t->SetBehaviour(host);
        return *this;
    }
    TaskHandle SetMin(float seconds) const {
        if (T* t = Get()) t->SetMin(seconds);
        return *this;
    }

    /// Starts the task; the handle goes stale as soon as the task is back in its pool (a chain of
    /// actions only is back before this returns).
    TaskHandle Execute() const {
        if (T* t = Get()) t->Execute();
        return *this;
    }
    /// Cancels this use if it is still executing (a warning otherwise); a stale handle does nothing.
    TaskHandle Cancel() const {
        if (T* t = Get()) t->Cancel();
        return *this;
    }
    /// Hands this use back early; false when it has ended already.
    bool ReturnToPool() const {
        T* t = Get();
        return t && t->ReturnToPool();
    }

private:
    RunId _run;
};

}  // namespace BaseFramework
