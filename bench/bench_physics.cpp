// One fixed physics step of a building under fire (60, 400 and 2000 fragments, 15 % of them in
// flight), through the engine and through bare Bullet with the same bodies, the same settings
// (bounds of resting objects refreshed only when they move, the engine's broadphase groups,
// resting fragments as plain collision objects) in the same run, the two stepped in turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

// Every heap allocation is counted, Bullet's own allocator included.
#include "engine/core/CountingAllocator.h"

// --- the scene -----------------------------------------------------------------------------------

namespace {

// Both scenes advance by this same 0.02 s, so the 100 steps between volleys cover 2 s of simulated
// time.
constexpr float STEP = 1.0f / 50.0f;
constexpr int WIDTH = 10, HEIGHT = 17;  // the building is as deep as its fragments need
constexpr int VOLLEY_STEPS = 100;  // the flying ones are thrown again this often

// The engine's broadphase groups, so that both worlds test the same pairs.
constexpr int GROUP_STATIC = 1, GROUP_DYNAMIC = 4, GROUP_TRIGGER = 8, GROUP_ALL = 15;

/// A building of `fragments`, 15 % of them in flight.
struct Layout {
    // Initialised in declaration order, and `depth` reads `resting`, so `resting` must stay first.
    // Integer division sets the split: 60 fragments give 9 flying and 51 resting, where (51 + 169)
    // / 170 = 1 is raised to the minimum depth of 2; 2000 give 300, 1700 and a depth of 10.
    int resting, flying, depth;
    explicit Layout(int fragments)
        : resting(fragments - fragments * 15 / 100),
          flying(fragments * 15 / 100),
          depth(std::max(2, (resting + WIDTH * HEIGHT - 1) / (WIDTH * HEIGHT))) {}
};

struct Throw {
    engine::Vec3 position, velocity;
};

Throw ThrowOf(int i) {
    const float x = -4.5f + static_cast<float>(i % WIDTH);
    const float y = 4.0f + 1.2f * static_cast<float>(i / WIDTH);
    return {{x, y, 4.0f + 0.5f * static_cast<float>(i % 3)}, {0.3f * static_cast<float>(i % 5 - 2), 2.0f, -6.0f}};
}

// Fills x first, then z, then the next layer up. With depth 2, index 37 is column 7, row 1, layer
// 1, at (2.5, 1.5, 1). The 0.5 added to y puts the lowest unit box on the ground, whose top is at
// y = 0.
engine::Vec3 RestingAt(const Layout& layout, int i) {
    const int x = i % WIDTH, z = (i / WIDTH) % layout.depth, y = i / (WIDTH * layout.depth);
    return {-4.5f + static_cast<float>(x), 0.5f + static_cast<float>(y), static_cast<float>(z)};
}

struct EngineScene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::PhysicsSystem* physics = nullptr;
    std::vector<engine::SceneObject*> flying;

    explicit EngineScene(const Layout& layout) {
        engine::RegisterPhysicsComponents(engine::ComponentRegistry::Global());
        physics = &world->Add<engine::PhysicsSystem>(engine::Stage::Physics);
        engine::SceneObject* ground = world->CreateObject("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        engine::SceneObject* building = world->CreateObject("Building");
        for (int i = 0; i < layout.resting; ++i) {
            engine::SceneObject* o = world->CreateObject("Fragment", building->GetTransform());
            o->SetLayer(9);
            o->GetTransform()->SetLocalPosition(RestingAt(layout, i));
            o->AddComponent<engine::BoxCollider>();
        }
        for (int i = 0; i < layout.flying; ++i) {
            engine::SceneObject* o = world->CreateObject("Flying", building->GetTransform());
            o->AddComponent<engine::BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
            o->AddComponent<engine::Rigidbody>();
            flying.push_back(o);
        }
        Volley();
    }
    // Resets position, rotation and both velocities, so nothing from the previous flight carries
    // over into the next one.
    void Volley() {
        for (size_t i = 0; i < flying.size(); ++i) {
            const Throw t = ThrowOf(static_cast<int>(i));
            flying[i]->GetTransform()->SetPosition(t.position);
            flying[i]->GetTransform()->SetRotation({});
            flying[i]->GetComponent<engine::Rigidbody>()->SetVelocity(t.velocity);
            flying[i]->GetComponent<engine::Rigidbody>()->SetAngularVelocity({});
        }
    }
    // Ticks the physics system directly instead of stepping the world, so the measured time is the
    // physics tick plus the delivery of its contacts.
    void Step() {
        physics->Tick(*world, STEP);
        physics->DeliverContacts();
    }
};

// The dynamics world holds pointers to the four members above it, so they must be declared first
// and outlive it. Bullet box shapes take half extents: 30, 0.5, 30 here matches the engine
// ground's size of 60, 1, 60.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btBoxShape fragmentShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape flyingShape{btVector3(0.45f, 0.45f, 0.45f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> flying;
    std::vector<btTransform> poses;

    // A resting collider, as the engine keeps one: a plain object that sleeps until it is hit.
    void AddStatic(btCollisionShape* shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet skips the bounds of inactive objects once forced updates are off, so this state
        // is what spares the resting fragments a refresh on each step.
        o->forceActivationState(ISLAND_SLEEPING);
        dynamics.addCollisionObject(o.get(), GROUP_STATIC, GROUP_DYNAMIC | GROUP_TRIGGER);
        statics.push_back(std::move(o));
    }
    // Makes a body of mass 1 without a motion state; its pose is set later by `Volley`. The
    // inertia has to be computed, since a zero one would stop the box from turning. Bullet keeps
    // (1 - damping)^dt of the speed per step, so 1 - exp(-drag) yields a decay of exp(-drag * dt).
    btRigidBody* AddBody(btCollisionShape* shape) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // The engine's damping of a body with the default drags (none, and 0.05 angular).
        bodies.back()->setDamping(0, 1.0f - std::exp(-engine::Rigidbody{}.angularDrag));
        dynamics.addRigidBody(bodies.back().get(), GROUP_DYNAMIC, GROUP_ALL);
        return bodies.back().get();
    }
    explicit BareScene(const Layout& layout) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // The engine's broadphase settings.
        dynamics.setForceUpdateAllAabbs(false);
        // Set before anything is added: with deferral on, inserting an object does not search for
        // its pairs at once but leaves that to the broadphase pass.
        broadphase.m_deferedcollide = true;
        AddStatic(&groundShape, btVector3(0, -0.5f, 0));
        for (int i = 0; i < layout.resting; ++i) {
            const engine::Vec3 p = RestingAt(layout, i);
            AddStatic(&fragmentShape, btVector3(p.x, p.y, p.z));
        }
        for (int i = 0; i < layout.flying; ++i) flying.push_back(AddBody(&flyingShape));
        poses.resize(flying.size());
        Volley();
    }
    // The bodies and collision objects are declared after `dynamics` and so are freed before it.
    // Taking them out first keeps the world's destructor from reaching freed objects.
    ~BareScene() {
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        for (auto& o : statics) dynamics.removeCollisionObject(o.get());
    }
    void Volley() {
        for (size_t i = 0; i < flying.size(); ++i) {
            const Throw t = ThrowOf(static_cast<int>(i));
            btRigidBody* b = flying[i];
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(t.position.x, t.position.y, t.position.z)));
            b->setLinearVelocity(btVector3(t.velocity.x, t.velocity.y, t.velocity.z));
            b->setAngularVelocity(btVector3(0, 0, 0));
            // A body that fell asleep since the last volley would ignore its new velocity, so it
            // is woken.
            b->activate(true);
        }
    }
    void Step() {
        // Zero substeps makes Bullet advance by exactly the time passed in, as one step, with no
        // accumulator or interpolation.
        dynamics.stepSimulation(STEP, 0, STEP);
        // What a game reads back: the poses of the moving bodies.
        for (size_t i = 0; i < flying.size(); ++i)
            if (flying[i]->isActive()) poses[i] = flying[i]->getWorldTransform();
        // Keeps the compiler from dropping the pose copies, which are part of the measured work.
        benchmark::DoNotOptimize(poses.data());
    }
};

// Sorts the caller's vector in place. An even count takes the upper middle value, so 3000 samples
// give index 1500; an empty vector gives 0. A few slow outliers barely shift the result.
double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_PhysicsStep(benchmark::State& state) {
    const Layout layout(static_cast<int>(state.range(0)));
    EngineScene ours(layout);
    BareScene bare(layout);
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursMs, bareMs;
    // Room for 65536 samples, well over the 3000 iterations, so recording a time does not
    // reallocate.
    oursMs.reserve(1 << 16);
    bareMs.reserve(1 << 16);
    // Warm: scratch buffers, pair caches and pools reach their working size.
    for (int i = 0; i < 2 * VOLLEY_STEPS; ++i) {
        if (i % VOLLEY_STEPS == 0) ours.Volley(), bare.Volley();
        ours.Step();
        bare.Step();
    }
    // Allocations are summed around the engine's step alone; those of the bare scene, the volleys
    // and the sample vectors stay out.
    long long allocations = 0, steps = 0;
    int n = 0;
    for (auto _ : state) {
        // Both scenes are thrown again on the same iteration and before the first clock reading,
        // so they stay in phase and the reset is not timed.
        if (n % VOLLEY_STEPS == 0) ours.Volley(), bare.Volley();
        // The order alternates so that neither scene always runs on the caches the other left. On
        // even n the engine runs first and bare Bullet falls between t2 and t3; on odd n Bullet
        // runs between t0 and t1. The engine's step lies between t1 and t2 either way.
        const bool bareFirst = n++ % 2 != 0;
        const auto t0 = Clock::now();
        if (bareFirst) bare.Step();
        const auto t1 = Clock::now();
        const long long before = g_allocations.load();
        ours.Step();
        allocations += g_allocations.load() - before;
        const auto t2 = Clock::now();
        if (!bareFirst) bare.Step();
        const auto t3 = Clock::now();
        ++steps;
        oursMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(bareFirst ? t1 - t0 : t3 - t2).count());
    }
    const double o = Median(oursMs), b = Median(bareMs);
    state.counters["physics_ms"] = o;
    state.counters["bullet_ms"] = b;
    // Engine time over Bullet time: 1.2 ms against 1.0 ms gives 1.2, so lower is better for the
    // engine.
    state.counters["bullet_ratio"] = b > 0 ? o / b : 0;
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
}
// The iteration count is fixed, so each size is timed over 30 volleys. The benchmark's own time
// covers both scenes and the volleys; the counters hold the separate figures.
BENCHMARK(BM_PhysicsStep)->Arg(60)->Arg(400)->Arg(2000)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
