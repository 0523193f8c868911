#pragma once
#include "engine/scene/WorldSystem.h"

namespace engine {

/// Steps the physics world once per fixed step (1/50 s) at Stage::Physics.
class PhysicsSystem : public WorldSystem {
public:
    void Tick(World& world, double dt) override;
    void OnSceneObjectFreed(SceneObject& object) override;
};

/// Delivers the step's contact-begin and trigger-enter hooks at Stage::Contacts.
class PhysicsContacts : public WorldSystem {
public:
    void Tick(World& world, double dt) override;
};

}  // namespace engine
