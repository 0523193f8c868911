/*
 * Steps emitters by hand with Simulate and checks the particle count, the end of the cycle and
 * repeatability. No world step is run, so the time given to Simulate is all the time that passes.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
ParticleSystem* MakeEmitter(World& world) {
    auto* ps = world.CreateObject("Smoke")->AddComponent<ParticleSystem>();
    // Anything that adding the component may have started is stopped and cleared first, so the
    // counts begin at zero.
    ps->Stop();
    ps->Clear();
    ps->duration = 1.0f;
    ps->rateOverTime = 20.0f;
    ps->burst = 5;
    ps->startLifetime = 0.5f;
    ps->gravity = {0, 0, 0};
    ps->startSize = 1.0f;
    ps->endSize = 0.0f;
    return ps;
}
}  // namespace

TEST(ParticleSystem, BurstThenRateThenDiesOutAfterTheLastLifetime) {
    World world;
    ParticleSystem* ps = MakeEmitter(world);
    ps->Play();
    ps->Simulate(0.0f);
    EXPECT_EQ(ps->GetParticles().size(), 5u);  // the burst
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->GetParticles().size(), 7u);  // 20 per second for 0.1 s
    for (const Particle& p : ps->GetParticles()) {
        EXPECT_GT(p.position.y, 0.0f);  // flying out along the object's up axis
        EXPECT_LT(p.size, 1.0f);
    }
    // With the 0.1 s above this makes one second, the whole duration. A particle born near its end
    // lives 0.5 s more, to about 1.5 s, and the eight further steps reach 1.8 s.
    for (int i = 0; i < 9; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->IsPlaying());  // one cycle, not looping
    EXPECT_TRUE(ps->IsAlive());     // the last particles still live
    for (int i = 0; i < 8; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->GetParticles().empty());
}

TEST(ParticleSystem, SameSeedSameParticlesAndCapacityIsRespected) {
    World world;
    ParticleSystem* a = MakeEmitter(world);
    ParticleSystem* b = MakeEmitter(world);
    // In 0.3 s each emitter wants 5 + 20 × 0.3 = 11 particles, so the limit of 4 must hold.
    a->maxParticles = b->maxParticles = 4;
    a->Play();
    b->Play();
    a->Simulate(0.3f);
    b->Simulate(0.3f);
    ASSERT_EQ(a->GetParticles().size(), 4u);
    // Neither emitter is given a seed, so matching positions show that both start from the same
    // default.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(a->GetParticles()[i].position, b->GetParticles()[i].position);
}
