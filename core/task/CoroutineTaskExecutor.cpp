#include "core/task/CoroutineTaskExecutor.h"

#include "core/task/RunableTask.h"

namespace BaseFramework {

void CoroutineTaskExecutor::OnUpdate() { RunableTask::DispatchFinished(); }

}  // namespace BaseFramework
