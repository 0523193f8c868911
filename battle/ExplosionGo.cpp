#include "battle/ExplosionGo.h"

#include "battle/CameraController.h"
#include "core/task/CoroutineTaskExtension.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

void ExplosionGo::Register(engine::ComponentRegistry& registry) {
    registry.Add<ExplosionGo>("ExplosionGo").Field("delayRecycleTime", &ExplosionGo::delayRecycleTime);
}

void ExplosionGo::DelayRecycle() {
    BaseFramework::CoroutineTaskExtension::Delay(this, delayRecycleTime)->Do([this] { ReturnToPool(); })->Execute();
}

// Presentation only: the shake moves the camera and nothing else, and leaves it where it was.
void ExplosionGo::OnEnable() {
    if (CameraController* camera = CameraController::Instance) camera->Shake();
}
