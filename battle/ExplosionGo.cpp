#include "battle/ExplosionGo.h"

#include "core/task/CoroutineTaskExtension.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

void ExplosionGo::Register(engine::ComponentRegistry& registry) {
    registry.Add<ExplosionGo>("ExplosionGo").Field("delayRecycleTime", &ExplosionGo::delayRecycleTime);
}

void ExplosionGo::DelayRecycle() {
    BaseFramework::CoroutineTaskExtension::Delay(this, delayRecycleTime)->Do([this] { ReturnToPool(); })->Execute();
}
