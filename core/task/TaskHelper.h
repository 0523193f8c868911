#pragma once
#include <functional>

#include "core/pool/PoolHelper.h"
#include "core/task/CoroutineTaskManager.h"
#include "core/task/TaskHandle.h"

namespace BaseFramework {

/// Entry points for making tasks and for asking the manager to recycle chains that lost their host.
class TaskHelper {
public:
    /// A task of type T from its pool, status Unexecuted, as a checked handle on this use.
    template <typename T>
    static TaskHandle<T> Create() {
        return TaskHandle<T>(PoolHelper::PopSimple<T>());
    }
    /// The same; the pool makes new tasks with createFunc (the first creator given stays).
    template <typename T>
    static TaskHandle<T> Create(std::function<T*()> createFunc) {
        return TaskHandle<T>(PoolHelper::PopSimple<T>(std::move(createFunc)));
    }
    static void CheckAndRecycle() { CoroutineTaskManager::instance()->CheckAndRecycleTask(); }
    /// The check for one chain; a stale handle is left alone.
    static void CheckAndRecycle(const CoroutineTaskHandle& task) {
        if (CoroutineTask* t = task.Get()) CoroutineTaskManager::instance()->CheckAndRecycleTask(t);
    }
};

}  // namespace BaseFramework
