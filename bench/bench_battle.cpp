// Five catapults volleying at the largest building (391 fragments), the game as it runs. The
// content is the busy battle's (BusyBattle.h): between measured frames its keeper puts landed
// fragments back and rebuilds a fallen building, so that every measured frame has the whole
// building in play and 40 to 80 fragments in flight. Every benchmark reports the medians of
// fragments_standing, fragments_flying and bodies (objects in the simulation) over its frames.
//   BM_BattleFrame   frame_ms (a headless frame of 1/30 s), objects_per_volley (live objects
//                    gained over the measured stretch, unmeasured frames included),
//                    allocs_per_frame (in the measured frames)
//   BM_BattlePhysics physics_ms (one fixed step of the physics system), bullet_ms and
//                    bullet_ratio (the same colliders and bodies mirrored into bare Bullet and
//                    stepped from the same state, in the same fixed step)
//   BM_BattleRender  render_ms (the battle's render stage, drawn offscreen at 540 × 960 with the
//                    scene's shadows, finished on the GPU) and render_with_screens_ms (the same
//                    with the game's screens over it), overdraw and overdraw_with_screens (pixels
//                    shaded ÷ pixels on screen), draws and draws_with_screens (draw calls)
//   BM_BattleAutosave autosave_ms (the game's autosave of the busy battle: every record written
//                    to the store and flushed, one frame of play between saves) and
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
// The busy battle's content copy.
#include "BusyBattle.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double FRAME = 1.0 / 30.0;
constexpr int WARM_FRAMES = 300;  // 10 s: the pools of bombs, explosions, dust and texts reach their steady size
constexpr int MEASURED_FRAMES = 120;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// --- bare Bullet, mirroring the game's colliders ----------------------------------------------

// The engine's broadphase groups, so that both worlds test the same pairs.
constexpr int GROUP_STATIC = 1, GROUP_KINEMATIC = 2, GROUP_DYNAMIC = 4, GROUP_TRIGGER = 8, GROUP_ALL = 15;
int MaskOf(int group) { return group == GROUP_STATIC || group == GROUP_KINEMATIC ? (GROUP_DYNAMIC | GROUP_TRIGGER) : GROUP_ALL; }
btVector3 Bt(engine::Vec3 v) { return {v.x, v.y, v.z}; }
float Damping(float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; }

class BareMirror {
public:
    BareMirror() { _dynamics.setGravity(btVector3(0, -9.81f, 0)); _dynamics.setForceUpdateAllAabbs(false); }
    ~BareMirror() {
        for (auto& [collider, m] : _mirrors) _dynamics.removeCollisionObject(m.object.get());
    }

    /// Brings the mirror to the game's colliders and bodies as they are now (before the step).
    void Sync(engine::World& world) {
        ++_serial;
        for (Component* c : world.ComponentsOfExactType<engine::BoxCollider>()) Visit(static_cast<engine::Collider*>(c));
        for (Component* c : world.ComponentsOfExactType<engine::SphereCollider>()) Visit(static_cast<engine::Collider*>(c));
        for (auto it = _mirrors.begin(); it != _mirrors.end();) {
            if (it->second.seen != _serial) {
                _dynamics.removeCollisionObject(it->second.object.get());
                it = _mirrors.erase(it);
            } else {
                ++it;
            }
        }
    }
    /// One fixed step, then the poses of the moving bodies read back as a game would.
    void Step(float dt) {
        _dynamics.stepSimulation(dt, 0, dt);
        for (auto& [collider, m] : _mirrors)
            if (m.group == GROUP_DYNAMIC && m.object->isActive()) m.pose = m.object->getWorldTransform();
    }
    std::size_t Count() const { return _mirrors.size(); }

private:
    using Component = engine::Component;
    struct Mirror {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        int group = 0;
        unsigned seen = 0;
        btTransform pose = btTransform::getIdentity();
    };

    static bool Live(engine::Collider* c) {
        engine::SceneObject* o = c->GetSceneObject();
        return c->IsEnabled() && o && !o->IsAsset() && o->IsActiveInHierarchy();
    }

    void Visit(engine::Collider* c) {
        if (!Live(c)) return;
        engine::Rigidbody* rb = c->GetAttachedRigidbody();
        const int group = c->IsTrigger() ? GROUP_TRIGGER : !rb ? GROUP_STATIC : rb->isKinematic ? GROUP_KINEMATIC : GROUP_DYNAMIC;
        auto it = _mirrors.find(c);
        if (it != _mirrors.end() && it->second.group != group) {
            _dynamics.removeCollisionObject(it->second.object.get());
            _mirrors.erase(it);
            it = _mirrors.end();
        }
        engine::Transform* t = c->GetTransform();
        const engine::Vec3 scale = t->GetLossyScale();
        const engine::Vec3 centre = t->GetPosition() + t->GetRotation() * engine::Vec3::Scale(c->center, scale);
        const engine::Quat q = t->GetRotation();
        const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), Bt(centre));
        if (it == _mirrors.end()) {
            Mirror m;
            if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
                engine::Vec3 half = engine::Vec3::Scale(box->size, scale) * 0.5f;
                half = {std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f), std::max(std::fabs(half.z), 1e-4f)};
                m.shape = std::make_unique<btBoxShape>(Bt(half));
                m.shape->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            } else {
                const float r = static_cast<engine::SphereCollider*>(c)->radius * std::max({scale.x, scale.y, scale.z});
                m.shape = std::make_unique<btSphereShape>(std::max(std::fabs(r), 1e-4f));
            }
            m.group = group;
            const bool moving = rb && group != GROUP_STATIC;
            if (moving) {
                const float mass = group == GROUP_DYNAMIC ? (rb->mass > 0 ? rb->mass : 1e-3f) : 0.0f;
                btVector3 inertia(0, 0, 0);
                if (mass > 0) m.shape->calculateLocalInertia(mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, m.shape.get(), inertia);
                info.m_startWorldTransform = pose;
                auto body = std::make_unique<btRigidBody>(info);
                if (group != GROUP_DYNAMIC) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                if (c->IsTrigger()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                body->setDamping(Damping(rb->drag), Damping(rb->angularDrag));
                if (!rb->useGravity || group != GROUP_DYNAMIC) {
                    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                    body->setGravity(btVector3(0, 0, 0));
                }
                if (group != GROUP_DYNAMIC) body->setActivationState(DISABLE_DEACTIVATION);
                _dynamics.addRigidBody(body.get(), group, MaskOf(group));
                m.object = std::move(body);
            } else {
                m.object = std::make_unique<btCollisionObject>();
                m.object->setCollisionShape(m.shape.get());
                m.object->setWorldTransform(pose);
                m.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                            (c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
                _dynamics.addCollisionObject(m.object.get(), group, MaskOf(group));
            }
            it = _mirrors.emplace(c, std::move(m)).first;
        }
        Mirror& m = it->second;
        m.seen = _serial;
        if (m.group == GROUP_DYNAMIC) {
            auto* body = static_cast<btRigidBody*>(m.object.get());
            body->setWorldTransform(pose);
            body->setLinearVelocity(Bt(rb->GetVelocity()));
            body->setAngularVelocity(Bt(rb->GetAngularVelocity()));
            if (rb->IsSleeping())
                body->setActivationState(ISLAND_SLEEPING);
            else if (!body->isActive())
                body->activate(true);
        } else if (!(m.object->getWorldTransform().getOrigin() == pose.getOrigin())) {
            m.object->setWorldTransform(pose);
            _dynamics.updateSingleAabb(m.object.get());
        }
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics{&_dispatcher, &_broadphase, &_solver, &_config};
    std::unordered_map<engine::Collider*, Mirror> _mirrors;
    unsigned _serial = 0;
};

// --- the running game ----------------------------------------------------------------------------

// Runs a hook at its stage: Probe<0> last in FixedStep (just before the physics step), Probe<1>
// after the physics system, Probe<2> last in LateUpdate (before drawing), Probe<3> after drawing.
template <int N>
struct Probe final : engine::WorldSystem {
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
Battle& TheBattle() {
    if (!g_battle) g_battle = std::make_unique<Battle>();
    return *g_battle;
}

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
    std::vector<double> saves;
    long long allocations = 0;
    for (auto _ : state) {
        if (!ReadyUntimed(state, b)) break;
        state.PauseTiming();
        b.session->Step(FRAME);  // the fragments hit in it are what the save writes
        state.ResumeTiming();
        const long long before = g_allocations.load();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(PlayerData::Autosave());
        const auto end = Clock::now();
        allocations += g_allocations.load() - before;
        saves.push_back(Ms(start, end));
    }
    state.counters["autosave_ms"] = Median(saves);
    state.counters["allocs_per_autosave"] =
        saves.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(saves.size());
    b.Report(state);
}
BENCHMARK(BM_BattleAutosave)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMillisecond);

void BM_BattlePhysics(benchmark::State& state) {
    Battle& b = TheBattle();
    if (!Ready(state, b)) return;
    engine::World& world = b.session->GetWorld();
    b.Begin();
    BareMirror mirror;
    mirror.Sync(world);
    mirror.Step(0.02f);  // its pair caches made
    std::vector<double> ours, bare;
    Clock::time_point stepStart;
    bool measuring = false;
    int turn = 0;
    auto stepMirror = [&] {
        const auto t0 = Clock::now();
        mirror.Step(0.02f);
        const auto t1 = Clock::now();
        if (measuring) bare.push_back(Ms(t0, t1));
    };
    // Every fixed step, measured or not, keeps the mirror in step with the game: it takes the
    // state from before the engine's step, and steps before it in one step and after it in the
    // next, so that neither side always runs on the caches the other left.
    b.beforePhysics->hook = [&] {
        mirror.Sync(world);
        if (++turn % 2 == 0) stepMirror();
        stepStart = Clock::now();
    };
    b.afterPhysics->hook = [&] {
        if (measuring) ours.push_back(Ms(stepStart, Clock::now()));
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
