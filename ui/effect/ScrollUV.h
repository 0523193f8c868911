#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class ComponentRegistry;
}

/// Slides its renderer's own texture along the v axis by `speed` per second of frame time,
/// wrapping at 1 ("_MainTex_ST" = (1, 1, 0, offset)). Works on a mesh or a line renderer.
class ScrollUV : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    float speed = 0.5f;  ///< content "speed": texture lengths per second
    float offset = 0;    ///< the current slide, 0 … 1

    void OnCreate() override;  ///< takes its renderer's own material (a copy of the shared one)
    void OnUpdate() override;
    engine::Material* GetMaterial() const { return _mat; }

private:
    engine::Material* _mat = nullptr;  // owned by the renderer on the same object
};

/// Turns its object by a random angle about z each time it is activated.
class EffectRotate : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);
    void OnEnable() override;
};
