#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

/// The engine's uniform pseudo-random generator (one per thread, seeded from the system at
/// first use; Seed makes a run repeatable).
class Random {
public:
    /// Restarts this thread's sequence from seed.
    static void Seed(uint32_t seed);
    /// A fresh seed from the system, for generators that must start anew each time.
    static uint32_t SystemSeed();
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform in [min, max] (either order).
    static float Range(float min, float max);
    /// Uniform in [min, max) for integers; min when the range is empty.
    static int Range(int min, int max);
    /// A uniform direction of length 1.
    static Vec3 OnUnitSphere();
};

}  // namespace engine
