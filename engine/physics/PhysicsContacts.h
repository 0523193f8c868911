#pragma once
#include "engine/scene/WorldSystem.h"

namespace engine {

/// Hands the contact-begin and trigger-enter reports of the last physics step to the behaviours
/// (at Stage::Contacts, right after PhysicsSystem stepped).
class PhysicsContacts final : public WorldSystem {
public:
    void Tick(World& world, double dt) override;
};

}  // namespace engine
