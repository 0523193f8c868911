// A frame like a busy battle, drawn offscreen at 540 × 960: a building of 300 boxes, 30 boxes of
// debris in flight, 200 particles and a screen of 30 UI widgets whose texts change every frame.
// Counters: frame_ms and overdraw (pixels shaded ÷ pixels on screen), medians over the frames.
// SIEGEWORKS_BENCH_SHOT=path writes the last frame of each run to path.png for a look.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// Times one whole rendered frame under three shadow settings. RunBattle takes the shared window
// and renderer from Gl, builds a fresh BattleScene on them, warms it up, times its frames, then
// draws a few more to count shaded pixels. Each scene frame places debris and particles from the
// frame number, then steps the world. The renderer outlives the scenes, so a setting made on it
// for one run must be undone before the next.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Members are destroyed in reverse order, so the font and the renderer go while the window still
// exists: keep the window first.
struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FontAtlas> font;
    std::string error;
};

// Built on the first call and kept until the process ends. Without a window, or after a failed
// Init, renderer stays null, so callers test it before using the rest.
Context& Gl() {
    static Context ctx = [] {
        Context c;
        c.window = Window::Open({"bench", WIDTH, HEIGHT, false}, c.error);
        if (!c.window) return c;
        c.renderer = std::make_unique<Renderer>();
        if (!c.renderer->Init(c.error)) c.renderer.reset();
        // The font is optional: BuildUI draws bare panels when this pointer is null.
        c.font = FontAtlas::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 28);
        return c;
    }();
    return ctx;
}

class BattleScene {
public:
    BattleScene(Renderer& renderer, FontAtlas* font, bool shadows, ShadowMode mode) : _system(_world.Add<RenderSystem>(Stage::Render, renderer)), _font(font) {
        RegisterRenderComponents(engine::ComponentRegistry::Global());
        // The shadow mode and the screen size are reached through static calls, not through the
        // scene, so each new scene sets them again instead of inheriting the last run's.
        RenderSettings::Get().shadowMode = mode;
        Screen::SetSize(WIDTH, HEIGHT);
        _world.SetRendering(true);

        SceneObject* cam = _world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 10, -30});
        cam->GetTransform()->LookAt({0, 4, 0});
        cam->AddComponent<Camera>()->fieldOfView = 50;
        SceneObject* sun = _world.CreateObject("Sun");
        sun->GetTransform()->SetRotation(Quat::Euler(50, -35, 0));
        sun->AddComponent<Light>()->shadows = shadows;

        const uint32_t palette[] = {0xe8a25a, 0xd9c7a0, 0xb5654a, 0x8fb3cf, 0xf2d16b};
        for (uint32_t hex : palette) {
            auto m = std::make_shared<Material>("Lit");
            m->SetMainColor(Color::Hex(hex));
            _materials.push_back(m);
        }
        // Centred at -0.5 and 1 high, so its top face lies at y = 0, where the lowest boxes stand.
        auto ground = AddBox({0, -0.5f, 0}, {40, 1, 40}, std::make_shared<Material>("Lit"));
        ground->material->SetMainColor(Color::Hex(0x8fcf6a));
        ground->castShadows = false;
        ground->shadowGround = true;
        // The building: 10 wide, 3 deep, 10 high.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                for (int z = 0; z < 3; ++z)
                    AddBox({(x - 4.5f) * 1.05f, 0.5f + y * 1.02f, z * 1.05f}, {1, 1, 1},
                           _materials[static_cast<size_t>((x + y + z) % 5)]);
        for (int i = 0; i < 30; ++i) {
            _debris.push_back(AddBox({0, 0, 0}, {0.6f, 0.6f, 0.6f}, _materials[static_cast<size_t>(i % 5)])->GetTransform());
        }
        SceneObject* fx = _world.CreateObject("Explosion");
        _particles = fx->AddComponent<ParticleRenderer>();
        _particles->material = std::make_shared<Material>("Particles/Additive");
        _particles->particles.resize(200);

        // The lambda keeps this, so a scene must not be copied or moved once built.
        _uiBuilder = _system.AddUIBuilder(0, [this](UIDrawList& ui) { BuildUI(ui); });
    }

    // Motion follows the frame number, not the clock, so slow and fast machines draw the same
    // sequence.
    void Frame() {
        float t = static_cast<float>(_frame++) / 30.0f;
        for (size_t i = 0; i < _debris.size(); ++i) {
            float phase = t + static_cast<float>(i) * 0.37f;
            float u = std::fmod(phase, 2.0f);
            // u climbs from 0 towards 2 and wraps, so a box falls from y = 12 to just above -4 and
            // starts again at the top. The 0.37 offset spreads the boxes out: at frame 0 box 3 has
            // u = 1.11 and y = 12 - 4 × 1.23, about 7.07.
            _debris[i]->SetPosition({std::sin(phase * 3.1f) * 6, 12 - 4 * u * u, -2.0f - u * 3});
            _debris[i]->SetRotation(Quat::Euler(phase * 90, phase * 130, 0));
        }
        for (size_t i = 0; i < _particles->particles.size(); ++i) {
            float a = static_cast<float>(i) * 2.39996f, r = std::fmod(t * 3 + static_cast<float>(i) * 0.05f, 3.0f);
            Particle& p = _particles->particles[i];
            p.position = {std::cos(a) * r, 6 + std::sin(a) * r, -2};
            p.size = 0.6f;
            // Alpha falls to 0 as r nears 3, so a particle has faded out before it jumps back to
            // the centre; r = 1.5 gives 0.5.
            p.color = Color(1, 0.7f, 0.3f, 1 - r / 3);
        }
        _world.Step(1.0f / 30);
    }

private:
    MeshRenderer* AddBox(Vec3 position, Vec3 scale, std::shared_ptr<Material> material) {
        SceneObject* o = _world.CreateObject("Box");
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->material = std::move(material);
        return r;
    }

    void BuildUI(UIDrawList& ui) {
        // 30 widgets, each a panel with a changing number on it.
        for (int i = 0; i < 30; ++i) {
            float x = 20.0f + static_cast<float>(i % 3) * 170.0f;
            float y = 60.0f + static_cast<float>(i / 3) * 88.0f;
            ui.AddRect({x, y, 160, 44}, Color(0.1f, 0.15f, 0.25f, 0.75f));
            if (_font) {
                // With _frame at 1, widget 2 reads 37 + 2026, so "2063K".
                std::string text = std::to_string((_frame * 37 + i * 1013) % 100000) + "K";
                _font->Draw(ui, text, {x + 12, y + 12}, Color::Hex(0xffe08a));
            }
        }
    }

    // Declared before _system, whose initialiser needs a world that is already built.
    World _world;
    RenderSystem& _system;  // owned by the world
    FontAtlas* _font;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<Transform*> _debris;
    ParticleRenderer* _particles = nullptr;
    int _uiBuilder = 0;
    int _frame = 0;
};

// The library may call this several times with more iterations until the minimum time is met; each
// call has its own scene and empty lists, so the reported counters belong to the last call.
void RunBattle(benchmark::State& state, bool shadows, ShadowMode mode) {
    Context& gl = Gl();
    if (!gl.renderer) {
        state.SkipWithError(("no offscreen GL 3.3 context: " + gl.error).c_str());
        return;
    }
    BattleScene scene(*gl.renderer, gl.font.get(), shadows, mode);
    for (int i = 0; i < 10; ++i) scene.Frame();  // shaders compiled, buffers sized
    gl.renderer->Finish();
    std::vector<double> frames, overdraw;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.Frame();
        gl.window->Swap();
        // Without this the clock could stop while drawing was still queued, and only the cost of
        // issuing it would be measured.
        gl.renderer->Finish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Counting pixels slows the rasteriser's shaders: counted in frames of their own.
    gl.renderer->countPixels = true;
    for (int i = 0; i < 10; ++i) {
        scene.Frame();
        // The screen has 518,400 pixels, so 1,036,800 shaded ones give an overdraw of 2.
        overdraw.push_back(static_cast<double>(gl.renderer->Stats().pixelsShaded) / (WIDTH * HEIGHT));
    }
    // Left on, the flag would slow the timed frames of the next run.
    gl.renderer->countPixels = false;
    if (const char* shot = std::getenv("SIEGEWORKS_BENCH_SHOT"))
        gl.renderer->ReadPixels().WritePng(std::string(shot) + (!shadows ? "-noshadows" : mode == ShadowMode::Map ? "-shadowmap" : "") + ".png");
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["draws"] = gl.renderer->Stats().drawCalls;
    std::sort(overdraw.begin(), overdraw.end());
    state.counters["overdraw"] = overdraw.empty() ? 0.0 : overdraw[overdraw.size() / 2];
}

// The default look: planar shadows on the ground.
void BM_BattleFrame(benchmark::State& state) { RunBattle(state, true, ShadowMode::Planar); }
// For comparison: a shadow map (shadows on the building too), and no shadows at all.
void BM_BattleFrameShadowMap(benchmark::State& state) { RunBattle(state, true, ShadowMode::Map); }
void BM_BattleFrameNoShadows(benchmark::State& state) { RunBattle(state, false, ShadowMode::Planar); }

// Wall time, because the raster threads do work that the main thread's CPU time would miss.
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BattleFrameShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BattleFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen Mesa with two raster threads, unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
