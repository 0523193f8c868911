// Engine and framework speed targets: steady play allocates nothing, a frame's per-component
// overhead, an event raise, and the kernel's own: a warm tree freed and cloned again without
// allocating, deactivation that does not grow with the world's routines, and cached world poses.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/app/Global.h"
#include "core/event/EventManager.h"
#include "core/pool/PoolHelper.h"
#include "core/pool/SimpleRecycleItem.h"
#include "core/task/CoroutineTaskExtension.h"
#include "core/timer/TimerManager.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"

// Every heap allocation is counted.
#include "engine/core/CountingAllocator.h"

// --- the pieces of a frame of play ---------------------------------------------------------------

class BenchHost : public engine::Behaviour {};

class BenchToken : public BaseFramework::SimpleRecycleItem<BenchToken> {};

class BenchBomb : public BaseFramework::MonoRecycleItem<BenchBomb> {
public:
    int hits = 0;
    void OnEnable() override { ++hits; }
};

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

namespace {

using namespace BaseFramework;
constexpr float DT = 1.0f / 30.0f;

// One frame as the game plays it: a keyed timer restarted, a plain pooled item and a pooled
// scene object taken and given back, a two-step chain (a wait, then an action), the frame.
struct SteadyPlay {
    engine::World world;
    BenchHost* host = nullptr;
    std::vector<BenchBomb*> out;
    size_t next = 0;
    int fired = 0;

    SteadyPlay() {
        engine::EngineLog::SetEchoToStderr(false);
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        if (!registry.Has<BenchBomb>()) registry.Add<BenchBomb>("BenchBomb").Field("hits", &BenchBomb::hits);
        auto prototype = std::make_unique<engine::Prototype>();
        prototype->root = world.CreateAssetObject("BenchBomb");
        prototype->root->AddComponent<BenchBomb>();
        world.GetResources().Put("PoolPrototype/Bomb/BenchBomb", std::move(prototype));
        host = world.CreateObject("Host")->AddComponent<BenchHost>();
        TimerManager::Start("bench_tick", [this] { ++fired; }, 0, 0, TimerManager::LOOP_FOREVER);
        // Four bombs in flight at any time; the one thrown four frames ago comes back each frame.
        for (int i = 0; i < 4; ++i) out.push_back(PopBomb());
    }
    ~SteadyPlay() {
        TimerManager::StopAll();
        Global::deltaTime = 0;
        TimerManager::OnUpdate();
    }
    BenchBomb* PopBomb() {
        BenchBomb* bomb = PoolHelper::InitPool<BenchBomb>("BenchBomb", "PoolPrototype/Bomb")->Pop("BenchBomb");
        bomb->GetTransform()->SetParent(nullptr, false);
        bomb->GetSceneObject()->SetActive(true);
        return bomb;
    }
    void Frame() {
        TimerManager::Start("bench_restarted", [this] { ++fired; }, 0.5f);
        Global::deltaTime = DT;
        TimerManager::OnUpdate();

        PoolHelper::PopSimple<BenchToken>()->ReturnToPool();
        out[next]->ReturnToPool();
        out[next] = PopBomb();
        next = (next + 1) % out.size();

        CoroutineTaskExtension::Delay(host, 0.0f)->Do([this] { ++fired; })->Execute();
        world.Step(DT);
    }
};

void BM_SteadyPlayAllocations(benchmark::State& state) {
    SteadyPlay play;
    for (int i = 0; i < 300; ++i) play.Frame();  // warm: pools, buffers and routine frames filled
    const size_t objects = play.world.LiveObjectCount();
    const int fired = play.fired;
    const long long before = g_allocations.load();
    for (auto _ : state) play.Frame();
    const long long made = g_allocations.load() - before;
    state.counters["allocs_per_iter"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    // The figure means something only if the work was done: every frame a timer fired and a
    // chain ran its action, and the pool reused its objects instead of cloning.
    if (play.fired - fired < 2 * static_cast<long long>(state.iterations()) - 1)
        state.SkipWithError("timers or chains did not run every frame");
    if (play.world.LiveObjectCount() != objects) state.SkipWithError("the scene pool cloned during steady play");
}
BENCHMARK(BM_SteadyPlayAllocations);

void BM_FrameOverhead10kComponents(benchmark::State& state) {
    constexpr int COUNT = 10000;
    engine::World world;
    for (int i = 0; i < COUNT; ++i) world.CreateObject("Ticker")->AddComponent<Ticker>();
    for (int i = 0; i < 3; ++i) world.Step(DT);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.Step(DT);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_component"] = ns / (static_cast<double>(state.iterations()) * COUNT);
}
BENCHMARK(BM_FrameOverhead10kComponents);

struct Listener {
    int calls = 0;
    void OnEvent() { ++calls; }
};

void BM_EventRaise10Listeners(benchmark::State& state) {
    static Listener listeners[10];
    for (Listener& l : listeners) EventManager::AddEvent("BENCH_EVENT", EventManager::Callback(&l, &Listener::OnEvent));
    for (auto _ : state) EventManager::InvokeEvent("BENCH_EVENT");
    EventManager::RemoveEvent("BENCH_EVENT");
    benchmark::DoNotOptimize(listeners[0].calls);
}
BENCHMARK(BM_EventRaise10Listeners);

// --- the kernel: destroy pipeline, routine index, cached poses -----------------------------------

class TreePart : public engine::Behaviour {
public:
    int created = 0;
    void OnCreate() override { ++created; }
    void OnDestroy() override { --created; }
};

// A warm world frees a 10-object tree and clones it again without touching the heap.
void BM_TreeDestroyReinstantiate(benchmark::State& state) {
    engine::EngineLog::SetEchoToStderr(false);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    if (!registry.Find("TreePart")) registry.Add<TreePart>("TreePart");
    engine::World world;
    engine::SceneObject* prototype = world.CreateAssetObject("Tower");
    for (int i = 0; i < 9; ++i) {
        engine::SceneObject* part = world.CreateAssetObject("Part", prototype->GetTransform());
        part->AddComponent<TreePart>();
        part->GetTransform()->SetLocalPosition({0, static_cast<float>(i), 0});
    }
    engine::SceneObject* tree = world.Instantiate(*prototype);
    for (int i = 0; i < 50; ++i) {
        world.Destroy(tree);
        world.Step(DT);
        tree = world.Instantiate(*prototype);
    }
    const long long before = g_allocations.load();
    for (auto _ : state) {
        world.Destroy(tree);
        world.Step(DT);
        tree = world.Instantiate(*prototype);
    }
    const long long made = g_allocations.load() - before;
    state.counters["allocs_per_iter"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    if (world.LiveObjectCount() != 10) state.SkipWithError("the tree did not come back whole");
}
BENCHMARK(BM_TreeDestroyReinstantiate);

class Waiter : public engine::Behaviour {
public:
    void OnUpdate() override {}
};

engine::Routine WaitForever() {
    while (true) co_await engine::NextFrame{};
}

// Deactivating one behaviour costs the same with 10 or 10,000 other routines in the world.
double DeactivateNs(int others) {
    engine::World world;
    engine::SceneObject* crowd = world.CreateObject("Crowd");
    auto* host = crowd->AddComponent<Waiter>();
    for (int i = 0; i < others; ++i) world.StartRoutine(host, WaitForever());
    engine::SceneObject* subject = world.CreateObject("Subject");
    auto* b = subject->AddComponent<Waiter>();
    if (world.LiveRoutineCount() != static_cast<size_t>(others)) return -1;
    world.Step(DT);
    constexpr int ROUNDS = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) {
        world.StartRoutine(b, WaitForever());
        subject->SetActive(false);  // stops the subject's routines, and only those
        subject->SetActive(true);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / ROUNDS;
}

void BM_DeactivateAmongRoutines(benchmark::State& state) {
    double few = 0, many = 0;
    for (auto _ : state) {
        few = DeactivateNs(10);
        many = DeactivateNs(10000);
    }
    state.counters["ns_10"] = few;
    state.counters["ns_10000"] = many;
    state.counters["deactivate_ratio"] = many / few;
}
BENCHMARK(BM_DeactivateAmongRoutines)->Iterations(3)->Unit(benchmark::kMillisecond);

// Reading the world position of an unchanged object 8 levels deep.
void BM_WorldPositionReadUnchanged(benchmark::State& state) {
    engine::World world;
    engine::Transform* t = world.CreateObject("Level0")->GetTransform();
    for (int i = 1; i < 8; ++i) {
        t = world.CreateObject("Level", t)->GetTransform();
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(engine::Quat::Euler(0, 10, 0));
    }
    benchmark::DoNotOptimize(t->GetPosition());
    for (auto _ : state) benchmark::DoNotOptimize(t->GetPosition());
}
BENCHMARK(BM_WorldPositionReadUnchanged);

// Moving a parent of 1,000 children, then reading every child's world position.
void BM_MoveParentRead1000Children(benchmark::State& state) {
    constexpr int CHILDREN = 1000;
    engine::World world;
    engine::Transform* parent = world.CreateObject("Building")->GetTransform();
    std::vector<engine::Transform*> children;
    for (int i = 0; i < CHILDREN; ++i) {
        engine::Transform* c = world.CreateObject("Fragment", parent)->GetTransform();
        c->SetLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)});
        children.push_back(c);
    }
    float x = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        x += 0.001f;
        parent->SetPosition({x, 0, 0});
        for (engine::Transform* c : children) benchmark::DoNotOptimize(c->GetPosition());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_child"] = ns / (static_cast<double>(state.iterations()) * CHILDREN);
}
BENCHMARK(BM_MoveParentRead1000Children);


// 100 catapult-like animators (an arm swinging on a loop, a throw on a trigger with an event):
// the time of a frame and the heap allocations once warm.
struct ArmEvents final : engine::Behaviour, engine::AnimationEventReceiver {
    int shots = 0;
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.functionName == "CatapultShot") ++shots;
    }
};

void BM_Animator100(benchmark::State& state) {
    constexpr int COUNT = 100;
    constexpr const char* CONTROLLER = R"({
      "parameters": [{"name": "Shot", "type": "Trigger"}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true, "curves": [
          {"path": "Arm", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.5, 5, 0, 0], [1, 0, 0, 0]], "interpolation": "smooth"}]}},
        {"name": "Throw", "clip": {"length": 0.8, "curves": [
          {"path": "Arm", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.2, 20, 0, 0], [0.35, -70, 0, 0], [0.8, 0, 0, 0]]},
          {"path": "Arm", "property": "localPosition", "keys": [[0, 0, 1, 0], [0.4, 0, 1.2, 0], [0.8, 0, 1, 0]], "interpolation": "smooth"}],
          "events": [{"time": 0.35, "function": "CatapultShot"}]}}],
      "transitions": [{"from": "Idle", "to": "Throw", "trigger": "Shot"}, {"from": "Throw", "to": "Idle", "exitTime": 1}]
    })";
    engine::World world;
    world.Add<engine::AnimationSystem>(engine::Stage::Update);
    auto controller = engine::AnimatorController::FromText(CONTROLLER, "Bench.controller");
    std::vector<engine::Animator*> animators;
    std::vector<ArmEvents*> receivers;
    for (int i = 0; i < COUNT; ++i) {
        engine::SceneObject* catapult = world.CreateObject("Catapult");
        world.CreateObject("Arm", catapult->GetTransform());
        auto* animator = catapult->AddComponent<engine::Animator>();
        animator->controller = controller;
        receivers.push_back(catapult->AddComponent<ArmEvents>());
        animators.push_back(animator);
    }
    int frame = 0;
    auto step = [&] {
        // A volley every 1.5 s, staggered over the row.
        for (int i = 0; i < COUNT; ++i)
            if ((frame + i) % 90 == 0) animators[static_cast<size_t>(i)]->SetTrigger("Shot");
        world.Step(DT);
        ++frame;
    };
    for (int i = 0; i < 200; ++i) step();
    const long long before = g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const long long made = g_allocations.load() - before;
    state.counters["us_per_frame"] = us / static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    int shots = 0;
    for (ArmEvents* r : receivers) shots += r->shots;
    if (shots < COUNT) state.SkipWithError("the throws did not fire their events");
}
BENCHMARK(BM_Animator100);

}  // namespace

BENCHMARK_MAIN();
