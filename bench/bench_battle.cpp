// Five catapults volleying at the largest building, headless. Needs the engine's physics and
// animation; before they exist the program runs no benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "battle/CatapultModule.h"
#include "data/player/CounterInfo.h"

namespace {

// A whole headless frame of the running battle (frame_ms), and the objects a warm volley makes.
void BM_BattleFrame(benchmark::State& state) {
    AppOptions options;
    options.headless = true;
    options.contentDir = SIEGEWORKS_CONTENT_DIR;
    GameSession session(options);
    if (!session.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    engine::World& world = session.GetWorld();
    for (int i = 0; i < 300; ++i) session.Step(1.0 / 30.0);  // warm: pools filled, fragments flying
    std::vector<double> frames;
    const std::size_t objectsBefore = world.LiveObjectCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.Step(1.0 / 30.0);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    state.counters["frame_ms"] = frames[frames.size() / 2];
    const float interval = CatapultModule::instance()->atkSpd;
    const double volleys = interval > 0 ? static_cast<double>(frames.size()) / 30.0 / interval : 0;
    state.counters["objects_per_volley"] =
        volleys > 0 ? static_cast<double>(world.LiveObjectCount() - std::min(world.LiveObjectCount(), objectsBefore)) / volleys : 0;
    session.Shutdown();
}
BENCHMARK(BM_BattleFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
