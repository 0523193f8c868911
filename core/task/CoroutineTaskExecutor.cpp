/*
 * Registers the component type and, on each update, finishes worker tasks that have reported, on
 * the main thread.
 */
#include "core/task/CoroutineTaskExecutor.h"

#include "core/task/RunableTask.h"
#include "engine/scene/ComponentRegistry.h"

namespace BaseFramework {

void CoroutineTaskExecutor::Register(engine::ComponentRegistry& registry) {
    registry.Add<CoroutineTaskExecutor>("CoroutineTaskExecutor");
}

void CoroutineTaskExecutor::OnUpdate() { RunableTask::DispatchFinished(); }

}  // namespace BaseFramework
