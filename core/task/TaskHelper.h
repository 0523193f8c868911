#pragma once
#include <functional>

#include "core/pool/PoolHelper.h"
#include "core/task/CoroutineTaskManager.h"

namespace BaseFramework {

/// Entry points for making tasks and for asking the manager to recycle chains that lost their host.
class TaskHelper {
public:
    /// A task of type T from its pool, status Unexecuted.
    template <typename T>
    static T* Create() {
        return PoolHelper::PopSimple<T>();
    }
    /// The same; the pool makes new tasks with createFunc (the first creator given stays).
    template <typename T>
    static T* Create(std::function<T*()> createFunc) {
        return PoolHelper::PopSimple<T>(std::move(createFunc));
    }
    static void CheckAndRecycle() { CoroutineTaskManager::instance()->CheckAndRecycleTask(); }
    static void CheckAndRecycle(CoroutineTask* task) { CoroutineTaskManager::instance()->CheckAndRecycleTask(task); }
};

}  // namespace BaseFramework
