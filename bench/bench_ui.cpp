// The UI pass of a main-screen-like layout (30 widgets, 12 texts changing every frame) and the
// tween engine in steady play, then the game's own screens over the busy battle. Counters: cpu_ms
// per frame, screen_ms (the main screen's UI pass), game_frame_ms (the whole headless frame), and
// allocations per iteration once warm (operator new is replaced below to count them).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <new>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "battle/BattleSeams.h"
#include "battle/BuildingGo.h"
#include "data/player/UserInfo.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIToolkit.h"

// Every heap allocation is counted.
#include "engine/core/CountingAllocator.h"
// The busy battle the game-frame benchmark runs under the screens.
#include "BusyBattle.h"

namespace {

using namespace engine;

// One widget line of the screen: an image with a label, the label's text changing each frame.
std::string Row(int i, float y) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, R"({"name": "Row%d", "transform": {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "anchoredPosition": [0, %f], "sizeDelta": [-40, 90]},
      "components": [{"type": "UIImage", "imageType": "Sliced"}, {"type": "Button"}],
      "children": [{"name": "Label", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]},
                    "components": [{"type": "UIText", "fontSize": 30, "alignment": "MiddleLeft", "text": "Lv.%d"}]}]})",
                  i, y, i);
    return buffer;
}

struct Screen30 {
    World world;
    UISystem& ui{world.Add<UISystem>(Stage::Input)};
    UIDrawList list;
    std::vector<UIText*> texts;
    char buffer[64];

    Screen30() {
        EngineLog::SetEchoToStderr(false);
        RegisterUIToolkit(ComponentRegistry::Global());
        Screen::SetSize(1080, 1920);
        // A background, 12 rows of (button panel + label), and a bar of 4 icons: 30 widgets.
        std::string children = R"([{"name": "Back", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                     "sizeDelta": [0, 0]}, "components": [{"type": "UIImage", "color": "#203040"}]})";
        for (int i = 0; i < 12; ++i) children.append(",").append(Row(i, -20.0f - 100.0f * static_cast<float>(i)));
        children += R"(, {"name": "Bar", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "sizeDelta": [0, 120]}, "components": [{"type": "CanvasGroup", "alpha": 0.9}, {"type": "UIImage"}],
                        "children": [)";
        for (int i = 0; i < 4; ++i)
            children += std::string(i ? "," : "") + R"({"name": "Icon", "transform": {"type": "UIRect", "anchorMin": [0, 0.5],
                         "anchorMax": [0, 0.5], "anchoredPosition": [)" + std::to_string(100 + 200 * i) +
                        R"(, 0], "sizeDelta": [96, 96]}, "components": [{"type": "UIImage"}]})";
        children += "]}]";
        SceneObject* root = InstantiateFromJson(world, nlohmann::json::parse(
            R"({"name": "Canvas", "transform": {"type": "UIRect"}, "components": [{"type": "Canvas"}], "children": )" + children + "}"));
        // One atlas page for every panel and icon, as the game's screens have.
        auto page = std::make_shared<Texture>(Image::Filled(256, 256, Color::White()));
        auto panel = std::make_shared<Sprite>();
        panel->texture = page;
        panel->rect = {0, 0, 64, 64};
        panel->border = {12, 12, 12, 12};
        std::vector<UIImage*> images;
        root->GetComponentsInChildren(images);
        for (UIImage* image : images)
            if (image->GetName() != "Back") image->SetSprite(panel);
        root->GetComponentsInChildren(texts);
    }

    void Frame(int frame) {
        for (size_t i = 0; i < texts.size(); ++i) {
            int n = std::snprintf(buffer, sizeof buffer, "+%d.%02dK", (frame * 7 + static_cast<int>(i) * 13) % 1000,
                                  frame % 100);
            texts[i]->SetText(std::string_view(buffer, static_cast<size_t>(n)));
        }
        list.Clear();
        ui.BuildDrawList(list);
    }
};

void BM_UIPass30Widgets(benchmark::State& state) {
    Screen30 screen;
    if (!Font::Default()) {
        state.SkipWithError("DejaVu Sans is missing (scripts/install-deps)");
        return;
    }
    int frame = 0;
    for (int i = 0; i < 200; ++i) screen.Frame(frame++);  // every digit baked, every buffer grown
    long long allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        long long before = g_allocations.load(std::memory_order_relaxed);
        auto start = std::chrono::steady_clock::now();
        screen.Frame(frame++);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(screen.list.Vertices().data());
    }
    auto iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = seconds * 1000.0 / iterations;
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / iterations;
    state.counters["quads"] = static_cast<double>(screen.list.Vertices().size() / 4);
    state.counters["draw_calls"] = static_cast<double>(screen.list.Items().size());
}
BENCHMARK(BM_UIPass30Widgets);

// A frame of play as the floating gold texts make it: two new rise-and-fade sequences a frame,
// about 60 alive at once, and one endless pulse.
void BM_TweenSteadyPlay(benchmark::State& state) {
    EngineLog::SetEchoToStderr(false);
    RegisterUIToolkit(ComponentRegistry::Global());
    World world;
    TweenSystem& tweens = world.Add<TweenSystem>(Stage::Tweens);
    std::vector<UIRect*> rects;
    std::vector<CanvasGroup*> groups;
    for (int i = 0; i < 64; ++i) {
        SceneObject* o = world.CreateObject("Text");
        rects.push_back(o->AddComponent<UIRect>());
        groups.push_back(o->AddComponent<CanvasGroup>());
    }
    Tweens::LocalScale(rects[0], 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    int next = 0;
    int returned = 0;
    auto frame = [&] {
        for (int k = 0; k < 2; ++k) {
            size_t i = static_cast<size_t>(1 + next++ % 63);
            groups[i]->SetAlpha(1);
            Sequence s = Tweens::NewSequence();
            s.Append(Tweens::AnchoredPositionY(rects[i], rects[i]->GetAnchoredPosition().y + 100, 2))
                .Insert(1.6f, Tweens::GroupAlpha(groups[i], 0, 0.4f));
            s.SetEase(Ease::OutSine).OnComplete([&returned] { ++returned; });
        }
        world.Step(1.0f / 30.0f);
    };
    for (int i = 0; i < 300; ++i) frame();  // reach the steady number of live tweens
    long long allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        long long before = g_allocations.load(std::memory_order_relaxed);
        auto start = std::chrono::steady_clock::now();
        frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    auto iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = seconds * 1000.0 / iterations;
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / iterations;
    state.counters["live_tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["pool"] = static_cast<double>(tweens.RecordCount());
    benchmark::DoNotOptimize(returned);
}
BENCHMARK(BM_TweenSteadyPlay);

// --- the game's own screens ------------------------------------------------------------------

// The real game, headless, on the busy battle's content, past its loading bar: the main screen
// over the battle, the hud of floating gold texts above it.
struct MainScreenGame {
    std::filesystem::path content, data;
    std::unique_ptr<GameSession> session;
    UIDrawList list;
    static constexpr double DT = 1.0 / 30.0;

    MainScreenGame() {
        EngineLog::SetEchoToStderr(false);
        content = busy::Content("sw_bench_ui");
        if (content.empty()) return;
        data = content.string() + "_data";
        std::filesystem::remove_all(data);
        AppOptions options;
        options.headless = true;
        options.dt = DT;
        options.contentDir = content.string();
        options.dataDir = data.string();
        Screen::SetSize(options.windowWidth, options.windowHeight);
        session = std::make_unique<GameSession>(options);
        if (!session->Start()) {
            session.reset();
            return;
        }
        for (int i = 0; i < 150; ++i) session->Step(DT);  // the loading bar done, the battle fighting
    }
    ~MainScreenGame() {
        if (session) session->Shutdown();
        session.reset();
        if (!content.empty()) std::filesystem::remove_all(content);
        std::filesystem::remove_all(data);
    }
    /// Keeps 36 gold texts in the air: one more each frame while fewer have been shown recently.
    void Float(int frame) {
        if (BattleSeams::ShowGoldHud && frame % 2 == 0) BattleSeams::ShowGoldHud(BigInt(1234567), {0, 4, 0});
    }
};

std::unique_ptr<MainScreenGame> g_game;
MainScreenGame* TheGame(benchmark::State& state) {
    if (!g_game) g_game = std::make_unique<MainScreenGame>();
    if (!g_game->session) state.SkipWithError("the game did not start");
    return g_game->session ? g_game.get() : nullptr;
}

double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The UI pass of the main screen: the gold changes (its text re-laid out through the record's
// event) and every dialog is drawn into the list, with floating texts rising above it. The frame
// that advances the tweens and spawns the texts runs outside the timed part.
void BM_MainScreenUIPass(benchmark::State& state) {
    MainScreenGame* game = TheGame(state);
    if (!game) return;
    UISystem& ui = *game->session->GetWorld().Get<UISystem>();
    int frame = 0;
    for (int i = 0; i < 240; ++i) {  // the texts' pool grown, every digit baked
        game->Float(frame++);
        UserInfo::instance().AddGold(BigInt(37));
        game->list.Clear();
        ui.BuildDrawList(game->list);
        game->session->Step(MainScreenGame::DT);
    }
    std::vector<double> ms;
    ms.reserve(300);  // the record of the times allocates nothing while measuring
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game->Float(frame++);
        game->session->Step(MainScreenGame::DT);
        state.ResumeTiming();
        const long long before = g_allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        UserInfo::instance().AddGold(BigInt(37));
        game->list.Clear();
        ui.BuildDrawList(game->list);
        const auto end = std::chrono::steady_clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["screen_ms"] = MedianOf(ms);
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(game->list.Vertices().size() / 4);
}
BENCHMARK(BM_MainScreenUIPass)->Iterations(300);

// The whole headless frame of the busy battle (the largest building under five catapults'
// volleys, held at its busiest by the keeper between measured frames, 10 s warm) with the main
// screen and the hud open, the gold changing and texts rising.
void BM_GameFrameScreensOpen(benchmark::State& state) {
    MainScreenGame* game = TheGame(state);
    if (!game) return;
    int frame = 0;
    busy::Keeper keeper([&] {
        game->Float(frame++);
        game->session->Step(MainScreenGame::DT);
    });
    keeper.Rebuild();
    for (int i = 0; i < 300; ++i) {
        keeper.Prepare();
        game->Float(frame++);
        game->session->Step(MainScreenGame::DT);
    }
    std::vector<double> ms, standing, flying, bodies;
    ms.reserve(300);
    engine::PhysicsSystem& physics = *game->session->GetWorld().Get<engine::PhysicsSystem>();
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = keeper.Prepare();
        standing.push_back(keeper.last.standing);
        flying.push_back(keeper.last.flying);
        bodies.push_back(static_cast<double>(physics.SimulatedObjectCount()));
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the battle never got busy");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        game->Float(frame++);
        UserInfo::instance().AddGold(BigInt(37));
        game->session->Step(MainScreenGame::DT);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["game_frame_ms"] = MedianOf(ms);
    state.counters["fragments_standing"] = MedianOf(standing);
    state.counters["fragments_flying"] = MedianOf(flying);
    state.counters["bodies"] = MedianOf(bodies);
    state.counters["catapults"] = static_cast<double>(CatapultModule::instance()->catapults.size());
    state.counters["fighting"] = CatapultModule::instance()->battleState == 0 ? 1 : 0;
}
BENCHMARK(BM_GameFrameScreensOpen)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_game.reset();  // before the game's singletons go
    benchmark::Shutdown();
    return 0;
}
