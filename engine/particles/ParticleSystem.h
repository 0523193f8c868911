#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/particles/Particle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// An emitter: particles born at a rate or in a burst from the object's position, flying out in a
/// cone around its up axis, falling with gravity, growing or shrinking and fading over their life.
/// The renderer draws `GetParticles()` when the object also has a ParticleRenderer.
class ParticleSystem final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    float duration = 1.0f;        ///< content "duration": seconds of emission per cycle
    bool looping = false;         ///< content "looping": emit again after each cycle
    bool playOnAwake = true;      ///< content "playOnAwake": start when enabled
    float rateOverTime = 0.0f;    ///< content "rate": particles per second while emitting
    int burst = 0;                ///< content "burst": particles born at the start of each cycle
    float startLifetime = 1.0f;   ///< content "lifetime": seconds a particle lives
    float startSpeed = 5.0f;      ///< content "speed": units per second at birth
    float spreadAngle = 25.0f;    ///< content "spread": half-angle of the cone, degrees
    float startSize = 0.5f;       ///< content "startSize"
    float endSize = 0.1f;         ///< content "endSize"
    Color startColor = Color::White();            ///< content "startColor"
    Color endColor = Color(1, 1, 1, 0);           ///< content "endColor"
    Vec3 gravity{0, -9.81f, 0};   ///< content "gravity": units per second squared
    int maxParticles = 200;       ///< content "maxParticles"
    uint32_t seed = 1;            ///< content "seed": the same seed gives the same particles

    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every particle at once.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    /// True while emitting or while any particle lives.
    bool IsAlive() const { return _playing || !_live.empty(); }
    /// This frame's particles in world space.
    const std::vector<Particle>& GetParticles() const { return _drawn; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// Advances the simulation by `dt` game seconds (the per-frame hook calls it).
    void Simulate(float dt);

private:
    struct Live {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float rotation;
    };
    float Random01();
    void Spawn();

    std::vector<Live> _live;
    std::vector<Particle> _drawn;
    bool _playing = false;
    float _cycleTime = 0;
    float _emitDebt = 0;
    uint32_t _rng = 1;
};

}  // namespace engine
