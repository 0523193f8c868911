/*
 * Emits, ages and moves particles in world space. Play resets the cycle and fires the first burst;
 * each Simulate step then turns elapsed time into births, advances _live and rebuilds _drawn from
 * the survivors. Random values all come from _rng, so the order of the draws in Spawn is part of
 * what a seed reproduces.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Clock.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void ParticleSystem::Register(ComponentRegistry& registry) {
    registry.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rate", &ParticleSystem::rateOverTime)
        .Field("burst", &ParticleSystem::burst)
        .Field("lifetime", &ParticleSystem::startLifetime)
        .Field("speed", &ParticleSystem::startSpeed)
        .Field("spread", &ParticleSystem::spreadAngle)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Unlike Stop, disabling also removes the particles still in flight.
    _playing = false;
    Clear();
}

void ParticleSystem::Play() {
    // Reserved once, so that steady emission never allocates.
    size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
    _live.reserve(capacity);
    _drawn.reserve(capacity);
    // Xorshift never leaves zero, so a seed of 0 is replaced by 1.
    _rng = seed ? seed : 1;
    _playing = true;
    _cycleTime = 0;
    _emitDebt = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() {
    _live.clear();
    _drawn.clear();
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same seed replays the same effect.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
    // At the limit the birth is dropped, not postponed: Simulate has already taken it off
    // _emitDebt.
    if (static_cast<int>(_live.size()) >= maxParticles) return;
    Transform* t = GetTransform();
    // A direction inside the cone around the object's up axis.
    float spread = spreadAngle * DEG2RAD;
    float cosMin = std::cos(spread);
    // Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cap. At
    // 25 degrees z runs from about 0.906 to 1.
    float z = cosMin + (1.0f - cosMin) * Random01();
    float phi = 2.0f * PI * Random01();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // The cone's axis value z goes into the y component, because local up is +y.
    Vec3 local{r * std::cos(phi), z, r * std::sin(phi)};
    Vec3 dir = t->TransformDirection(local);
    // Varies speed by a quarter either way: 5 becomes 3.75 to 6.25.
    float speed = startSpeed * (0.75f + 0.5f * Random01());
    // Position and velocity are stored in world space, so later movement of the object leaves born
    // particles alone. Lifetime varies between 0.8 and 1.2 times the setting.
    _live.push_back({t->GetPosition(), dir * speed, 0.0f, startLifetime * (0.8f + 0.4f * Random01()), 360.0f * Random01()});
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::OnUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (_playing) {
        _cycleTime += dt;
        _emitDebt += rateOverTime * dt;
        int due = static_cast<int>(_emitDebt);
        // Carries the fraction over so that low rates still emit: at 10 per second and dt = 0.016
        // the debt grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
        _emitDebt -= static_cast<float>(due);
        Emit(due);
        if (_cycleTime >= duration) {
            if (looping) {
                // Subtracting instead of zeroing keeps the overshoot, so cycles do not drift: 1.01
                // with a duration of 1 continues at 0.01.
                _cycleTime -= duration;
                Emit(burst);
            } else {
                _playing = false;
            }
        }
    }
    _drawn.clear();
    size_t out = 0;
    for (size_t i = 0; i < _live.size(); ++i) {
        Live p = _live[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Compacts in place: out never passes i, so no unread particle is overwritten, and the
        // survivors keep their order.
        _live[out++] = p;
        float k = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        _drawn.push_back({p.position, Lerp(startSize, endSize, k), p.rotation, Color::Lerp(startColor, endColor, k)});
    }
    _live.resize(out);
}

}  // namespace engine
