#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "core/timer/TimerManager.h"
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/CatapultModule.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"

namespace {
// The battle's part of the progress line: map, location, battle state, gold, fragments still
// attached, the three upgrade levels as the screen shows them (power, speed, catapults; 1 is a new
// game), and the achievements earned.
void PrintBattle() {
    const BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    const CounterInfo& counters = CounterInfo::instance();
    const int map = GameLogic::Battle::BattleModule::instance()->GetMapBeanByLocationID(counters.locationID).MapID;
    std::printf(" map=%d location=%d battle=%d gold=%s fragments=%d atk=%d,%d,%d", map, counters.locationID,
                CatapultModule::instance()->battleState, UserInfo::instance().Gold.ToString().c_str(),
                building ? building->AttachedFragmentCount() : 0, counters.atkPowerLevel() + 1,
                counters.atkSpeedLevel() + 1, counters.atkNumLevel() + 1);
    std::printf(" achievements=%zu", PlayerData::achievementInfo().earned.size());
}

}  // namespace

int RunHeadless(const AppOptions& options, AllocationCounter allocations) {
    // Screen positions (the UI, the camera) use the size a window would have.
    engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    GameSession session(options);
    if (!session.Start()) return 1;
    engine::World& world = session.GetWorld();
    const double dt = options.dt;
    const long frames = std::lround(options.seconds / dt);
    // The frame that completes whole second k: the first whose steps add up to k seconds. Counted
    // in frames from the double step, not the float clock, so 50 steps of 0.02 are one second and
    // every run prints the same lines.
    auto frameOfSecond = [dt](long k) { return static_cast<long>(std::ceil(static_cast<double>(k) / dt - 1e-6)); };
    const bool countAllocations = options.reportAllocs && allocations;
    // The count leaves out the start (content, save, first scene) and the shutdown: it is what
    // steady play costs, frame by frame; the progress lines below are printed outside it.
    long long allocated = 0;
    double stepSeconds = 0;  // the frames' own time, the progress lines left out
    long framesRun = 0;
    long nextReport = 1;
    long reportFrame = frameOfSecond(nextReport);
    for (long frame = 1; frame <= frames && !engine::Application::IsQuitRequested(); ++frame) {
        const long long before = countAllocations ? allocations() : 0;
        const auto start = std::chrono::steady_clock::now();
        session.Step(static_cast<float>(dt));
        if (countAllocations) {
            allocated += allocations() - before;
            stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ++framesRun;
        if (frame == reportFrame) {
            std::printf("t=%lds frame=%d game_time=%.3f objects=%zu timers=%zu", nextReport,
                        world.GetClock().frameCount, world.GetClock().time, world.LiveObjectCount(),
                        BaseFramework::TimerManager::KeyedCount() + BaseFramework::TimerManager::AnonymousCount());
            PrintBattle();
            std::printf("\n");
            std::fflush(stdout);
            reportFrame = frameOfSecond(++nextReport);
        }
    }
    if (countAllocations)
        std::printf("allocations: total=%lld frames=%ld per_frame=%.3f frame_ms=%.4f\n", allocated, framesRun,
                    framesRun > 0 ? static_cast<double>(allocated) / static_cast<double>(framesRun) : 0.0,
                    framesRun > 0 ? stepSeconds * 1000.0 / static_cast<double>(framesRun) : 0.0);
    session.Shutdown();
    if (options.saveTimes) session.PrintSaveTimes();
    // Progress that did not reach the disk is a failed run, whatever else went well.
    return session.LastSaveFailed() ? 1 : 0;
}
