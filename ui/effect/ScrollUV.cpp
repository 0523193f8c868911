/*
 * Animates an effect's look in two independent ways: one component scrolls its material's texture
 * offset each frame, the other picks a new random rotation on each activation.
 */
#include "ui/effect/ScrollUV.h"

#include <random>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Transform.h"

void ScrollUV::Register(engine::ComponentRegistry& registry) {
    registry.Add<ScrollUV>("ScrollUV").Field("speed", &ScrollUV::speed);
}

void ScrollUV::OnCreate() {
    // A mesh renderer takes precedence over a line renderer. With neither, the material stays null
    // and OnUpdate merely advances the offset.
    if (auto* mesh = GetComponent<engine::MeshRenderer>())
        _mat = &mesh->GetInstanceMaterial();
    else if (auto* line = GetComponent<engine::LineRenderer>())
        _mat = &line->GetInstanceMaterial();
}

void ScrollUV::OnUpdate() {
    offset += speed * engine::Time::deltaTime();
    // The excess beyond 1 is dropped. At a speed of 0.5 a full slide takes about two seconds.
    if (offset >= 1) offset = 0;
    if (_mat) _mat->SetVector("_MainTex_ST", {1, 1, 0, offset});
}

void EffectRotate::Register(engine::ComponentRegistry& registry) { registry.Add<EffectRotate>("EffectRotate"); }

void EffectRotate::OnEnable() {
    static std::mt19937 random{std::random_device{}()};
    float angle = std::uniform_real_distribution<float>(0.0f, 360.0f)(random);
    GetTransform()->SetLocalEulerAngles({0, 0, angle});
}
