#include "battle/LevelSkyGo.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void LevelSkyGo::Register(engine::ComponentRegistry& registry) {
    registry.Add<LevelSkyGo>("LevelSkyGo")
        .Field("skyTop", &LevelSkyGo::skyTop)
        .Field("skyHorizon", &LevelSkyGo::skyHorizon)
        .Field("skyBottom", &LevelSkyGo::skyBottom)
        .Field("horizonHeight", &LevelSkyGo::horizonHeight)
        .Field("fogStart", &LevelSkyGo::fogStart)
        .Field("fogEnd", &LevelSkyGo::fogEnd)
        .Field("sunColor", &LevelSkyGo::sunColor)
        .Field("sunRotation", &LevelSkyGo::sunRotation);
}

// Only activation applies the look, never deactivation: the scene loader shows the new level
// scene before it hides the old one, so the scene made active last (the location shown) wins,
// and a hidden scene waiting for its unload changes nothing.
void LevelSkyGo::OnEnable() { Apply(); }

void LevelSkyGo::Apply() const {
    if (engine::Camera* camera = engine::Camera::Main()) {
        camera->skyTop = skyTop;
        camera->skyHorizon = skyHorizon;
        camera->skyBottom = skyBottom;
        camera->horizonHeight = horizonHeight;
        camera->fogStart = fogStart;
        camera->fogEnd = fogEnd;
    }
    // The same light the renderer takes: the first one that is live, active and enabled.
    for (engine::Component* c : GetWorld().ComponentsOfExactType<engine::Light>()) {
        auto* sun = static_cast<engine::Light*>(c);
        if (sun->IsDestroying() || !sun->IsActiveAndEnabled()) continue;
        sun->color = sunColor;
        sun->GetTransform()->SetEulerAngles(sunRotation);
        break;
    }
}
