#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Readings of the current world's physics (empty results without one).
class Physics {
public:
    /// The layer of objects that ray casts pass by when asked with DEFAULT_RAYCAST_LAYERS.
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    /// Every layer except IGNORE_RAYCAST_LAYER (-5).
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);

    /// The enabled colliders on active objects of the mask's layers that touch the sphere.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = ~0);
    /// The same colliders in the same order into `found` (emptied first), reusing its storage.
    static void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, int layerMask = ~0);
    /// The first results.size() of those colliders, in the same order, written into results
    /// without allocating; returns how many were written (the rest of results is left as it was).
    static size_t OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, int layerMask = ~0);
    /// World gravity; (0, -9.81, 0) by default.
    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    /// The first collider of the mask's layers along the ray within maxDistance; fills hit.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask = ~0);
};

}  // namespace engine
