// The kernel's other parts: systems in their stages, the routine index, cached poses, clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Shared log that StageProbe ticks and HookProbe hooks append to. It is global, so a test that
// compares it has to clear it first.
std::vector<std::string> g_order;

// N is not used in the body. It makes every number a separate type, which is needed because a
// world keeps one system per type: seven probes in one world take seven numbers.
template <int N>
class StageProbe : public WorldSystem {
public:
    explicit StageProbe(std::string name) : _name(std::move(name)) {}
    void Tick(World&, double) override { g_order.push_back(_name); }
    int freed = 0;
    void OnSceneObjectFreed(SceneObject&) override { ++freed; }

private:
    std::string _name;
};

class HookProbe : public Behaviour {
public:
    void OnStart() override { g_order.push_back("start"); }
    void OnFixedUpdate() override { g_order.push_back("fixed"); }
    void OnUpdate() override { g_order.push_back("update"); }
    void OnLateUpdate() override { g_order.push_back("late"); }
};

TEST(Kernel, SystemsRunInTheirStagesInFrameOrder) {
    g_order.clear();
    World world;
    // Added out of order on purpose: the stage decides, not the order of adding.
    world.Add<StageProbe<7>>(Stage::Render, "render");
    world.Add<StageProbe<6>>(Stage::LateUpdate, "lateSystems");
    world.Add<StageProbe<5>>(Stage::Tweens, "tweens");
    world.Add<StageProbe<4>>(Stage::Contacts, "contacts");
    world.Add<StageProbe<3>>(Stage::Physics, "physics");
    world.Add<StageProbe<2>>(Stage::Update, "updateSystems");
    world.Add<StageProbe<1>>(Stage::Input, "input");
    world.CreateObject("probe")->AddComponent<HookProbe>();
    world.Step(0.02);  // exactly one fixed step
    // Behaviour hooks run just before the systems of the matching stage: "fixed" before "physics",
    // "update" before "updateSystems", "late" before "lateSystems". Tweens sit between the update
    // systems and the late hooks.
    std::vector<std::string> want = {"input", "start", "fixed", "physics", "contacts", "update",
                                     "updateSystems", "tweens", "late", "lateSystems", "render"};
    EXPECT_EQ(g_order, want);

    g_order.clear();
    world.SetRendering(false);
    world.Step(0.04);  // two fixed steps, no drawing
    // 0.04 s holds two fixed steps of 0.02 s. Fixed hooks, physics and contacts repeat together as
    // a group, while input and update run once per frame. "start" is gone because the probe
    // already started in the first step, and "render" because drawing is off.
    want = {"input", "fixed", "physics", "contacts", "fixed", "physics", "contacts", "update",
            "updateSystems", "tweens", "late", "lateSystems"};
    EXPECT_EQ(g_order, want);
}

TEST(Kernel, SystemsAreFoundByTypeAndOutliveTheObjectsAtTheWorldsEnd) {
    // Held by pointer so that the test can end this world itself, with objects and a system still
    // in it.
    auto world = std::make_unique<World>();
    auto& probe = world->Add<StageProbe<8>>(Stage::Update, "a");
    EXPECT_EQ(&world->Add<StageProbe<8>>(Stage::Update, "again"), &probe) << "one system per type";
    EXPECT_EQ(world->Get<StageProbe<8>>(), &probe);
    // Number 9 was never added, so this shows that Get answers null for an absent system instead
    // of creating one.
    EXPECT_EQ(world->Get<StageProbe<9>>(), nullptr);
    World other;
    EXPECT_EQ(other.Get<StageProbe<8>>(), nullptr) << "each world has its own";
    world->CreateObject("a");
    world->CreateObject("b");
    world->Step(0.02);
    world.reset();  // must not crash: the systems are told of every freed object while they stand
}

// Counts its resumes and never returns, so only a stop from outside ends it. The coroutine frame
// holds a reference to the counter, not a copy, so the counter must outlive the last resume.
engine::Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame{};
    }
}

class Host : public Behaviour {};

TEST(Kernel, StoppingAHostsRoutinesTouchesOnlyThatHost) {
    World world;
    auto* a = world.CreateObject("a")->AddComponent<Host>();
    auto* b = world.CreateObject("b")->AddComponent<Host>();
    int ta = 0, tb = 0;
    RoutineHandle a1 = world.StartRoutine(a, Forever(ta));
    world.StartRoutine(a, Forever(ta));
    RoutineHandle b1 = world.StartRoutine(b, Forever(tb));
    world.StartRoutine(b, Forever(tb));
    EXPECT_EQ(world.LiveRoutineCount(), 4u);
    world.StopRoutine(a1);  // one out of the middle of a's list
    world.Step(0.1f);
    // StartRoutine runs a routine up to its first co_await, so both counters stood at 2 before the
    // step. The step then resumes one routine of a and two of b: 2 + 1 = 3 and 2 + 2 = 4.
    EXPECT_EQ(ta, 3);
    EXPECT_EQ(tb, 4);
    a->GetSceneObject()->SetActive(false);  // deactivating the host's object stops the rest of a's
    world.Step(0.1f);
    EXPECT_EQ(ta, 3);
    EXPECT_EQ(tb, 6);
    // The two left are b's. The other two went with the handle stop and the deactivation.
    EXPECT_EQ(world.LiveRoutineCount(), 2u);
    EXPECT_FALSE(world.IsRoutineRunning(a1));
    EXPECT_TRUE(world.IsRoutineRunning(b1));
    world.DestroyImmediate(b->GetSceneObject());
    // No step lies between the destroy and this check: an immediate destroy ends the host's
    // routines at once.
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
    EXPECT_FALSE(world.IsRoutineRunning(b1));
    int tc = 0;
    auto* c = world.CreateObject("c")->AddComponent<Host>();
    RoutineHandle c1 = world.StartRoutine(c, Forever(tc));
    EXPECT_NE(c1, b1) << "a reused slot gets a new generation";
    // The old handle has to keep reading as stopped although a new routine is live. Without the
    // generation, b1 could answer for c1 once they share a slot.
    EXPECT_FALSE(world.IsRoutineRunning(b1));
}

// Stops its own host's routines while it is running itself, so its frame cannot be freed on the
// spot: the code after the call still uses it.
engine::Routine StopsItself(World& world, Behaviour* host, int& ran) {
    ++ran;
    co_await NextFrame{};
    world.StopAllRoutines(host);  // from inside: freed once it suspends
    ++ran;
    co_await NextFrame{};
    ++ran;
}

TEST(Kernel, ARoutineThatStopsItsOwnHostFinishesItsPartAndGoes) {
    World world;
    auto* h = world.CreateObject("h")->AddComponent<Host>();
    int ran = 0;
    world.StartRoutine(h, StopsItself(world, h, ran));
    world.Step(0.1f);
    world.Step(0.1f);
    // The start gives 1 and the first step gives 2, then the routine suspends and is freed. The
    // second step would make it 3 if the stop had been lost.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST(Kernel, CachedWorldPosesFollowEveryChangeAbove) {
    World world;
    Transform* root = world.CreateObject("root")->GetTransform();
    Transform* mid = world.CreateObject("mid", root)->GetTransform();
    Transform* leaf = world.CreateObject("leaf", mid)->GetTransform();
    mid->SetLocalPosition({1, 0, 0});
    leaf->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(leaf->GetPosition(), (Vec3{1, 1, 0}));
    EXPECT_FALSE(leaf->IsWorldPoseDirty()) << "a read leaves the pose clean";
    // Working out the leaf's pose goes through its parents, so one read at the bottom cleans the
    // chain up to the root.
    EXPECT_FALSE(root->IsWorldPoseDirty());

    root->SetLocalPosition({10, 0, 0});
    EXPECT_TRUE(leaf->IsWorldPoseDirty()) << "a move marks the whole subtree";
    EXPECT_EQ(leaf->GetPosition(), (Vec3{11, 1, 0}));
    root->SetLocalRotation(Quat::Euler(0, 0, 90));
    Vec3 p = leaf->GetPosition();
    // The leaf sits at offset (1, 1, 0) from the root. A quarter turn about z makes that (-1, 1,
    // 0), and the root at x = 10 gives (9, 1, 0).
    EXPECT_NEAR(p.x, 9, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    Quat r = leaf->GetRotation();
    EXPECT_NEAR(r.EulerAngles().z, 90, 1e-3f);
    root->SetLocalScale({2, 2, 2});
    p = leaf->GetPosition();
    // Scale applies to the turned offset: (-1, 1, 0) doubled is (-2, 2, 0), so x = 10 - 2 = 8 and
    // y = 2.
    EXPECT_NEAR(p.x, 8, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);

    // Reparenting moves the cached pose with it, keeping the world placement when asked.
    Transform* other = world.CreateObject("other")->GetTransform();
    other->SetLocalPosition({0, 0, 5});
    // With false the local position (0, 1, 0) is kept, so the leaf jumps to its place under the
    // new parent.
    leaf->SetParent(other, false);
    EXPECT_EQ(leaf->GetPosition(), (Vec3{0, 1, 5}));
    mid->SetParent(other, true);
    // This read also cleans mid's pose, so the check below fails if the new parent's move does not
    // mark its new child.
    Vec3 before = mid->GetPosition();
    other->SetLocalPosition({0, 0, 6});
    EXPECT_NEAR(mid->GetPosition().z, before.z + 1, 1e-5f);
}

TEST(Kernel, AMatrixReadOfADirtyChildAfterItsRotationWasReadIsFresh) {
    // Regression guard for the two flags: reading only the rotation must not stop a later move
    // from reaching the matrix below it.
    World world;
    Transform* root = world.CreateObject("root")->GetTransform();
    Transform* child = world.CreateObject("child", root)->GetTransform();
    Transform* leaf = world.CreateObject("leaf", child)->GetTransform();
    leaf->SetLocalPosition({1, 0, 0});
    (void)leaf->GetPosition();
    // The read above filled the caches, so this move has clean poses to mark as stale.
    root->SetLocalPosition({0, 3, 0});
    (void)child->GetRotation();  // rotation clean, matrix still dirty
    root->SetLocalPosition({0, 7, 0});
    // The value tells the failures apart: y = 0 would be the pose from the first read, y = 3 the
    // first move, and 7 is the second.
    EXPECT_EQ(leaf->GetPosition(), (Vec3{1, 7, 0}));
}

TEST(Kernel, GameTimeKeepsItsPrecisionOverLongRuns) {
    // Summed in single precision this read 119.012 at frame 5951 of a 0.02 s step.
    World world;
    for (int i = 0; i < 5951; ++i) world.Step(0.02);
    EXPECT_NEAR(world.GetClock().time, 119.02, 1e-9);
    EXPECT_EQ(world.GetClock().frameCount, 5951);
    // The fixed clock moves in whole steps, so rounding at a step's edge may leave it one step of
    // 0.02 away from the game time.
    EXPECT_NEAR(world.GetClock().fixedTime, 119.02, 0.02 + 1e-9);
}

}  // namespace

namespace {

class Registered : public Behaviour {};
class NameTwin : public Behaviour {};

TEST(Kernel, ATypeOrANameRegisteredTwiceIsAnErrorAndAResetKeepsOnlyTheBuiltIns) {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Add<Registered>("Registered");
    // The first repeat clashes on both type and name, the next on the type alone, the last on the
    // name alone, so each key is checked by itself.
    EXPECT_THROW(registry.Add<Registered>("Registered"), std::logic_error);
    EXPECT_THROW(registry.Add<Registered>("Other"), std::logic_error) << "the type again";
    EXPECT_THROW(registry.Add<NameTwin>("Registered"), std::logic_error) << "the name again";
    World world;
    // Made before the reset on purpose: a live component still refers to its type afterwards, so
    // the type's data must not go away with the registration.
    auto* b = world.CreateObject("o")->AddComponent<Registered>();
    registry.Reset();
    EXPECT_FALSE(registry.Has<Registered>());
    EXPECT_NE(registry.Find("Transform"), nullptr);
    ASSERT_NE(b->GetType(), nullptr) << "a type forgotten by the registry stays readable";
    EXPECT_EQ(b->GetType()->name, "Registered");
    registry.Add<Registered>("Registered");  // a fresh registry takes it again
}

TEST(Kernel, TheCurrentWorldNeverOutlivesItsWorld) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), second.get());
    first.reset();  // out of order: the older one goes first
    // Ending a world that is not the current one must leave the current one alone.
    EXPECT_EQ(&World::Current(), second.get());
    auto third = std::make_unique<World>();
    second.reset();
    EXPECT_EQ(&World::Current(), third.get());
    third.reset();
    // Current returns a reference and cannot express "none", so the empty case is asked through
    // CurrentOrNull.
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

}  // namespace
