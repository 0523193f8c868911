#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/log/Log.h"
#include "core/pool/SimpleRecycleItem.h"
#include "core/task/TaskStatus.h"
#include "core/util/TypeName.h"
#include "engine/core/SlotMap.h"

namespace BaseFramework {

/// The generic pooled task: callbacks for start, work, finish and cancel, and a status machine.
/// T is the concrete task type; every builder returns the task so that calls chain.
/// Main thread only (RunableTask hands its finish back to the main thread).
template <typename T>
class Task : public SimpleRecycleItem<T>, public ITask<T> {
public:
    using Callback = std::function<void()>;
    /// Names one use of a task object, from the pop that hands it out to the push that takes it
    /// back; an id kept past that push reads as stale.
    using RunId = typename engine::SlotMap<Task*>::Id;

    Task() : _run(Runs().Insert(this)) {}
    ~Task() override { Runs().Erase(_run); }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    std::string name;               ///< free text for log lines
    std::vector<Callback> onStart;  ///< runs when the task starts
    std::vector<Callback> doAction; ///< the work of a task without steps of its own
    std::vector<Callback> onFinish; ///< runs when the task finishes normally
    std::vector<Callback> onCancel; ///< runs when the task is cancelled
    bool autoRecycle = true;        ///< back to the pool by itself when finished; on at every pop
    TaskStatus status = TaskStatus::Unexecuted;

    /// Each use starts Unexecuted and with autoRecycle on: a setting of the object's previous
    /// user must not keep the next chain from returning to its pool.
    void OnShow() override {
        if (!Runs().Contains(_run)) _run = Runs().Insert(this);
        status = TaskStatus::Unexecuted;
        autoRecycle = true;
    }
    /// Forgets the four callback lists, then runs the recycle callbacks. The name, autoRecycle
    /// and the status keep their values.
    void OnRecycle() override {
        Runs().Erase(_run);
        _run = {};
        onStart.clear();
        doAction.clear();
        onFinish.clear();
        onCancel.clear();
        SimpleRecycleItem<>::OnRecycle();
    }
    using SimpleRecycleItem<>::OnRecycle;

    /// Cancels an executing task (onCancel, then back to the pool); otherwise only warns.
    T* Cancel() override {
        if (status == TaskStatus::Executing) {
            status = TaskStatus::Canceled;
            DoCancel();
        } else {
            Log::W("Task<" + FullTypeName<T>() + ">",
                   "cancel failed! you can only cancel executing task, current status is {0}", TaskStatusName(status));
        }
        return Self();
    }
    virtual T* OnStart(std::span<Callback> actions) { return Append(onStart, actions); }
    virtual T* Do(std::span<Callback> actions) { return Append(doAction, actions); }
    virtual T* OnFinish(std::span<Callback> actions) { return Append(onFinish, actions); }
    virtual T* OnCancel(std::span<Callback> actions) { return Append(onCancel, actions); }
    virtual T* AutoRecycle(bool value) {
        autoRecycle = value;
        return Self();
    }
    T* Execute() override {
        ExecuteInternal();
        return Self();
    }
    virtual void ExecuteInternal() = 0;
    /// Runs onCancel, then returns the task to its pool (unless a callback already did).
    virtual void DoCancel() {
        const RunId run = _run;
        Invoke(onCancel);
        if (_run == run) this->ReturnToPool();
    }
    /// Runs onStart, then marks the task executing.
    virtual void Start() {
        const RunId run = _run;
        Invoke(onStart);
        if (_run == run) status = TaskStatus::Executing;
    }
    /// Runs doAction while the task is executing.
    virtual void Do() {
        if (status == TaskStatus::Executing && !doAction.empty()) Invoke(doAction);
    }
    /// Executing only: marks the task done, runs onFinish and, with autoRecycle, returns it to
    /// its pool (unless a callback already did).
    virtual void Finish() {
        if (status != TaskStatus::Executing) return;
        status = TaskStatus::Done;
        const RunId run = _run;
        Invoke(onFinish);
        if (_run == run && autoRecycle) this->ReturnToPool();
    }

    T* Name(std::string_view value) {
        name.assign(value.data(), value.size());
        return Self();
    }

    // Builders taking any number of callbacks: task->OnFinish(a, b). Absent ones add nothing.
    template <typename... F>
    T* OnStart(F&&... actions) {
        return Pass(&Task::OnStart, std::forward<F>(actions)...);
    }
    template <typename... F>
        requires(sizeof...(F) > 0)
    T* Do(F&&... actions) {
        return Pass(static_cast<T* (Task::*)(std::span<Callback>)>(&Task::Do), std::forward<F>(actions)...);
    }
    template <typename... F>
    T* OnFinish(F&&... actions) {
        return Pass(&Task::OnFinish, std::forward<F>(actions)...);
    }
    template <typename... F>
    T* OnCancel(F&&... actions) {
        return Pass(&Task::OnCancel, std::forward<F>(actions)...);
    }

    /// The current use: it changes each time the task goes back to its pool, so code that may
    /// outlive that use (its routine, its worker, a caller's handle) compares it before touching
    /// the task again.
    RunId CurrentRun() const { return _run; }
    /// The task serving `run`, or null once that use has ended.
    static T* FromRun(RunId run) {
        Task** task = Runs().Get(run);
        return task ? static_cast<T*>(*task) : nullptr;
    }

protected:
    T* Self() { return static_cast<T*>(this); }

    /// Runs a callback list in order. A callback may return this task to its pool (which empties
    /// the list under it) or add to the list: each callable is moved out while it runs, and the
    /// walk stops as soon as the task has been recycled.
    void Invoke(std::vector<Callback>& list) {
        const RunId run = _run;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            Callback f = std::move(list[i]);
            try {
                f();
            } catch (...) {
                if (_run == run && i < list.size()) list[i] = std::move(f);
                throw;
            }
            if (_run != run) return;
            list[i] = std::move(f);
        }
    }

    RunId _run;

private:
    // The live uses of every task object of type T. Never destroyed: pooled tasks outlive statics.
    static engine::SlotMap<Task*>& Runs() {
        static auto* runs = new engine::SlotMap<Task*>();
        return *runs;
    }

    T* Append(std::vector<Callback>& list, std::span<Callback> actions) {
        for (Callback& a : actions)
            if (a) list.push_back(std::move(a));
        return Self();
    }
    template <typename... F>
    T* Pass(T* (Task::*op)(std::span<Callback>), F&&... actions) {
        if constexpr (sizeof...(F) == 0) {
            return (this->*op)(std::span<Callback>());
        } else {
            Callback list[] = {Callback(std::forward<F>(actions))...};
            return (this->*op)(std::span<Callback>(list));
        }
    }
};

}  // namespace BaseFramework
