#pragma once
#include <cstdint>

namespace BaseFramework {

/// Where a task stands: made, running, cancelled or finished.
enum class TaskStatus : int32_t { Unexecuted = 0, Executing = 1, Canceled = 2, Done = 3 };

/// The status's name as log lines show it ("Done").
inline const char* TaskStatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Unexecuted: return "Unexecuted";
        case TaskStatus::Executing: return "Executing";
        case TaskStatus::Canceled: return "Canceled";
        case TaskStatus::Done: return "Done";
    }
    return "Unknown";
}

/// A task that can be started and cancelled; both return the task.
template <typename T>
class ITask {
public:
    virtual ~ITask() = default;
    virtual T* Execute() = 0;
    virtual T* Cancel() = 0;
};

}  // namespace BaseFramework
