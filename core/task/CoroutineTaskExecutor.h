#pragma once
#include "core/singleton/MonoSingleton.h"

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework {

/// The default host of task chains that have none; kept across scene changes. Each frame it
/// also finishes, on the main thread, the worker tasks whose work is done (RunableTask).
class CoroutineTaskExecutor final : public MonoSingleton<CoroutineTaskExecutor> {
public:
    static void Register(engine::ComponentRegistry& registry);
    void OnUpdate() override;
};

}  // namespace BaseFramework
