// Five catapults volleying at the largest building (391 fragments), the game as it runs. The
// content is the busy battle's (BusyBattle.h): between measured frames its keeper puts landed
// fragments back and rebuilds a fallen building, so that every measured frame has the whole
// building in play and 40 to 80 fragments in flight. Every benchmark reports the medians of
// fragments_standing, fragments_flying and bodies (objects in the simulation) over its frames.
//   BM_BattleFrame   frame_ms (a headless frame of 1/30 s), objects_per_volley (live objects
//                    gained over the measured stretch, unmeasured frames included),
//                    allocs_per_frame (in the measured frames)
//   BM_BattlePhysics physics_ms (one fixed step of the physics system), bullet_ms and
//                    bullet_ratio (a bare-Bullet twin of the same colliders and bodies with the
//                    engine's settings, simulating on its own and doing in its timed step what the
//                    engine does in its own: see BattleMirror.h); mirror_bodies, awake_bodies and
//                    mirror_awake_bodies (moving bodies awake after a step, the game's and the
//                    twin's) and mirror_touching show that both worlds carry the same load
//   BM_BattleRender  render_ms (the battle's render stage, drawn offscreen at 540 × 960 with the
//                    scene's shadows, finished on the GPU) and render_with_screens_ms (the same
//                    with the game's screens over it), overdraw and overdraw_with_screens (pixels
//                    shaded ÷ pixels on screen), draws and draws_with_screens (draw calls)
//   BM_BattleAutosave autosave_ms (the game's autosave of the busy battle: every record written
//                    to the store and flushed, the store's writer thread waited for; one frame
//                    of play between saves), autosave_frame_ms (of that, what the game's thread
//                    spends before it goes on: the records put in the store and handed over) and
//                    allocs_per_autosave (heap allocations of a save, SQLite's own not counted)
// SIEGEWORKS_BENCH_SIZE=WxH draws at another size (e.g. 1080x1920).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/BuildingStore.h"
#include "battle/CatapultModule.h"
#include "battle/Fragment.h"
#include "battle/SceneManager.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/PlayerData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

// Every heap allocation is counted, Bullet's own allocator included.
#include "engine/core/CountingAllocator.h"
// The busy battle's content copy and its bare-Bullet twin.
#include "BattleMirror.h"
#include "BusyBattle.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double FRAME = 1.0 / 30.0;
constexpr int WARM_FRAMES = 300;  // 10 s: the pools of bombs, explosions, dust and texts reach their steady size
// Four seconds of game time at 1/30 s a frame. It is also the fixed iteration count of the frame
// and physics benchmarks, and the size reserved for the frame samples.
constexpr int MEASURED_FRAMES = 120;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Takes the vector by value because nth_element reorders it. An even count gives the upper of the
// two middle samples: 120 samples return the one at index 60. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// --- the running game ----------------------------------------------------------------------------

// Runs a hook at its stage: Probe<0> last in FixedStep (just before the physics step), Probe<1>
// after the physics system, Probe<2> last in LateUpdate (before drawing), Probe<3> after drawing.
template <int N>
struct Probe final : engine::WorldSystem {
    // Empty except while a benchmark is measuring. Hooks capture that benchmark's locals by
    // reference, so they must be cleared before it returns.
    std::function<void()> hook;
    void Tick(engine::World&, double) override {
        if (hook) hook();
    }
};

struct Battle {
    fs::path content, data;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameSession> session;
    std::string error;
    Probe<0>* beforePhysics = nullptr;
    Probe<1>* afterPhysics = nullptr;
    Probe<2>* beforeRender = nullptr;
    Probe<3>* afterRender = nullptr;
    busy::Keeper keeper{[this] { session->Step(FRAME); }};

    Battle() {
        content = busy::Content("sw_bench_battle");
        if (content.empty()) {
            error = "the table tool failed";
            return;
        }
        data = content.string() + "_data";
        fs::remove_all(data);
        AppOptions options;
        options.headless = true;
        options.dt = FRAME;
        options.contentDir = content.string();
        options.dataDir = data.string();
        if (const char* size = std::getenv("SIEGEWORKS_BENCH_SIZE"))
            if (int w = 0, h = 0; std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                options.windowWidth = w;
                options.windowHeight = h;
            }
        engine::Screen::SetSize(options.windowWidth, options.windowHeight);
        std::string glError;
        window = engine::Window::Open({"bench", options.windowWidth, options.windowHeight, false}, glError);
        if (window) {
            renderer = std::make_unique<engine::Renderer>();
            if (!renderer->Init(glError)) renderer.reset();
        }
        session = std::make_unique<GameSession>(options, nullptr, renderer.get());
        if (!session->Start()) {
            error = "the game did not start";
            session.reset();
            return;
        }
        engine::World& world = session->GetWorld();
        world.SetRendering(false);
        beforePhysics = &world.Add<Probe<0>>(engine::Stage::FixedStep);
        afterPhysics = &world.Add<Probe<1>>(engine::Stage::Physics);
        beforeRender = &world.Add<Probe<2>>(engine::Stage::LateUpdate);
        afterRender = &world.Add<Probe<3>>(engine::Stage::Render);
        Frames(90);  // the loading dialog's start and the first volleys
        keeper.Rebuild();
        for (int i = 0; i < WARM_FRAMES; ++i) {
            keeper.Prepare();
            session->Step(FRAME);
        }
    }
    ~Battle() {
        if (session) session->Shutdown();
        session.reset();
        fs::remove_all(content);
        fs::remove_all(data);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Step(FRAME);
    }
    /// Unmeasured frames until the battle is at its busiest, then one more frame; what stood and
    /// flew before it is kept for the counters.
    bool Ready() {
        if (!keeper.Prepare()) return false;
        standing.push_back(keeper.last.standing);
        flying.push_back(keeper.last.flying);
        bodies.push_back(static_cast<double>(session->GetWorld().Get<engine::PhysicsSystem>()->SimulatedObjectCount()));
        return true;
    }
    /// Starts the counters of a benchmark.
    void Begin() { standing.clear(), flying.clear(), bodies.clear(); }
    void Report(benchmark::State& state) {
        state.counters["fragments_standing"] = Median(standing);
        state.counters["fragments_flying"] = Median(flying);
        state.counters["bodies"] = Median(bodies);
    }

    std::vector<double> standing, flying, bodies;
};

// Made at the first benchmark, ended in main before the program's statics (the singletons, the
// store) are torn down.
std::unique_ptr<Battle> g_battle;
// Built on first use and kept even if it failed, so later benchmarks report the same error instead
// of trying again.
Battle& TheBattle() {
    if (!g_battle) g_battle = std::make_unique<Battle>();
    return *g_battle;
}

// SkipWithError does not leave the benchmark function, so the caller must return when this gives
// false.
bool Ready(benchmark::State& state, Battle& b) {
    if (!b.session) state.SkipWithError(b.error.c_str());
    return b.session != nullptr;
}

// The keeper's frames between the measured ones run with the timing paused.
bool ReadyUntimed(benchmark::State& state, Battle& b) {
    state.PauseTiming();
    const bool ready = b.Ready();
    state.ResumeTiming();
    if (!ready) state.SkipWithError("the battle never got busy");
    return ready;
}

void BM_BattleFrame(benchmark::State& state) {
    Battle& b = TheBattle();
    if (!Ready(state, b)) return;
    engine::World& world = b.session->GetWorld();
    b.Begin();
    std::vector<double> frames;
    frames.reserve(MEASURED_FRAMES);
    const std::size_t objectsBefore = world.LiveObjectCount();
    long long allocations = 0;
    const float timeBefore = static_cast<float>(world.GetClock().time);
    for (auto _ : state) {
        if (!ReadyUntimed(state, b)) break;
        const long long before = g_allocations.load();
        const auto start = Clock::now();
        b.session->Step(FRAME);
        const auto end = Clock::now();
        allocations += g_allocations.load() - before;
        frames.push_back(Ms(start, end));
    }
    const double seconds = world.GetClock().time - timeBefore;
    const float interval = CatapultModule::instance()->atkSpd;
    const double volleys = interval > 0 ? seconds / interval : 0;
    const std::size_t objectsAfter = world.LiveObjectCount();
    state.counters["frame_ms"] = Median(frames);
    state.counters["objects_per_volley"] =
        volleys > 0 ? (static_cast<double>(objectsAfter) - static_cast<double>(objectsBefore)) / volleys : 0;
    state.counters["allocs_per_frame"] = frames.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(frames.size());
    b.Report(state);
}
BENCHMARK(BM_BattleFrame)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMillisecond);

void BM_BattleAutosave(benchmark::State& state) {
    Battle& b = TheBattle();
    if (!Ready(state, b)) return;
    b.Begin();
    std::vector<double> saves, frameShares;
    long long allocations = 0;
    for (auto _ : state) {
        if (!ReadyUntimed(state, b)) break;
        state.PauseTiming();
        b.session->Step(FRAME);  // the fragments hit in it are what the save writes
        state.ResumeTiming();
        const long long before = g_allocations.load();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(PlayerData::Autosave());
        const auto handedOver = Clock::now();
        // The whole save: the records go to disk on the store's writer thread, waited for here.
        benchmark::DoNotOptimize(engine::KeyValueStore::Default().WaitForWrite());
        const auto end = Clock::now();
        allocations += g_allocations.load() - before;
        saves.push_back(Ms(start, end));
        frameShares.push_back(Ms(start, handedOver));
    }
    state.counters["autosave_ms"] = Median(saves);
    state.counters["autosave_frame_ms"] = Median(frameShares);
    state.counters["allocs_per_autosave"] =
        saves.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(saves.size());
    b.Report(state);
}
BENCHMARK(BM_BattleAutosave)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMillisecond);

void BM_BattlePhysics(benchmark::State& state) {
    Battle& b = TheBattle();
    if (!Ready(state, b)) return;
    engine::World& world = b.session->GetWorld();
    const float dt = static_cast<float>(world.GetClock().fixedDeltaTime);
    b.Begin();
    busy::BattleMirror mirror;
    mirror.Observe(world);
    mirror.Step(dt);  // its objects in and its pair caches made
    std::vector<double> ours, bare, mirrorBodies, awake, mirrorAwake, touching;
    Clock::time_point stepStart;
    bool measuring = false;
    int turn = 0;
    auto stepMirror = [&] {
        const auto t0 = Clock::now();
        mirror.Step(dt);
        const auto t1 = Clock::now();
        if (!measuring) return;
        bare.push_back(Ms(t0, t1));
        mirrorBodies.push_back(mirror.Objects());
        mirrorAwake.push_back(mirror.AwakeBodies());
        touching.push_back(static_cast<double>(mirror.Touching()));
    };
    // Every fixed step, measured or not, keeps the twin in step with the game: it reads what game
    // code changed before the engine's step, and steps before it in one step and after it in the
    // next, so that neither side always runs on the caches the other left.
    b.beforePhysics->hook = [&] {
        mirror.Observe(world);
        if (++turn % 2 == 0) stepMirror();
        stepStart = Clock::now();
    };
    b.afterPhysics->hook = [&] {
        if (measuring) {
            ours.push_back(Ms(stepStart, Clock::now()));
            int n = 0;
            for (engine::Component* c : world.ComponentsOfExactType<engine::Rigidbody>())
                n += !static_cast<engine::Rigidbody*>(c)->isKinematic && !static_cast<engine::Rigidbody*>(c)->IsSleeping();
            awake.push_back(n);
        }
        mirror.AfterEngineStep();
        if (turn % 2 != 0) stepMirror();
    };
    for (auto _ : state) {
        if (!ReadyUntimed(state, b)) break;
        measuring = true;
        b.session->Step(FRAME);
        measuring = false;
    }
    b.beforePhysics->hook = nullptr;
    b.afterPhysics->hook = nullptr;
    const double o = Median(ours), m = Median(bare);
    state.counters["physics_ms"] = o;
    state.counters["bullet_ms"] = m;
    state.counters["bullet_ratio"] = m > 0 ? o / m : 0;
    state.counters["mirror_bodies"] = Median(mirrorBodies);
    state.counters["awake_bodies"] = Median(awake);
    state.counters["mirror_awake_bodies"] = Median(mirrorAwake);
    state.counters["mirror_touching"] = Median(touching);
    b.Report(state);
}
BENCHMARK(BM_BattlePhysics)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMillisecond);

void BM_BattleRender(benchmark::State& state) {
    Battle& b = TheBattle();
    if (!Ready(state, b)) return;
    if (!b.renderer) {
        state.SkipWithError("no offscreen GL 3.3 context");
        return;
    }
    engine::World& world = b.session->GetWorld();
    b.Begin();
    world.SetRendering(true);
    b.Frames(10);  // shaders compiled, buffers sized
    std::vector<double> draws, overdraw;
    Clock::time_point start;
    bool measuring = false;
    const double screenPixels = static_cast<double>(engine::Screen::Width()) * engine::Screen::Height();
    b.beforeRender->hook = [&] {
        b.renderer->Finish();
        start = Clock::now();
    };
    b.afterRender->hook = [&] {
        b.renderer->Finish();
        if (measuring) draws.push_back(Ms(start, Clock::now()));
        if (measuring && b.renderer->countPixels)
            overdraw.push_back(static_cast<double>(b.renderer->Stats().pixelsShaded) / screenPixels);
    };
    // The battle alone (the screens' UI pass has its own figure in bench_ui), then with the
    // screens over it, for the whole picture.
    engine::Transform* dialogs = nullptr;
    for (engine::SceneObject* root : world.GetRoots())
        if (root->GetName() == "DialogRoot") dialogs = root->GetTransform();
    auto measure = [&](bool screens) {
        if (dialogs) dialogs->GetSceneObject()->SetActive(screens);
        draws.clear();
        overdraw.clear();
        for (int i = 0; i < 30; ++i) {
            if (!b.Ready()) break;
            measuring = true;
            b.session->Step(FRAME);
            measuring = false;
            b.window->Swap();
        }
        return Median(draws);
    };
    double battle = 0, withScreens = 0, battleOverdraw = 0;
    int drawCalls = 0, screensDrawCalls = 0;
    const char* shot = std::getenv("SIEGEWORKS_BENCH_SHOT");
    for (auto _ : state) {
        battle = measure(false);
        drawCalls = b.renderer->Stats().drawCalls;
        if (shot) b.renderer->ReadPixels().WritePng(fs::path(shot).replace_extension().string() + "-battle.png");
        withScreens = measure(true);
        screensDrawCalls = b.renderer->Stats().drawCalls;
    }
    // Counting pixels slows the rasteriser's shaders: counted in frames of their own, after the
    // timed ones (so that those see the same battle as without the count).
    b.renderer->countPixels = true;
    measure(false);
    battleOverdraw = Median(overdraw);
    measure(true);
    const double screensOverdraw = Median(overdraw);
    b.renderer->countPixels = false;
    b.beforeRender->hook = nullptr;
    b.afterRender->hook = nullptr;
    if (shot) b.renderer->ReadPixels().WritePng(shot);
    world.SetRendering(false);
    state.counters["render_ms"] = battle;
    state.counters["render_with_screens_ms"] = withScreens;
    state.counters["draws"] = drawCalls;
    state.counters["draws_with_screens"] = screensDrawCalls;
    state.counters["overdraw"] = battleOverdraw;
    state.counters["overdraw_with_screens"] = screensOverdraw;
    b.Report(state);
}
BENCHMARK(BM_BattleRender)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen Mesa with two raster threads, unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_battle.reset();
    benchmark::Shutdown();
    return 0;
}
