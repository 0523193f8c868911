// Start to first frame, offscreen: the game (a first start on a fresh save, its screenshot run at
// game time 0) against the floor (bench_startup_floor: a bare SDL2 + GL program that opens the
// same window and draws one frame), each timed from its launch to the line it writes once its
// first frame is drawn and read back ("[Screenshot] frame read back"), so that neither the
// picture's encoding nor the shutdown counts. The two run in turns.
//   BM_Startup  game_ms, floor_ms (medians) and startup_ratio (game_ms / floor_ms)
// SIEGEWORKS_BENCH_GAME names another build's game, to time two builds on the same machine;
// SIEGEWORKS_BENCH_ROUNDS the runs of each (default 7).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* MARK = "[Screenshot] frame read back";

/// Milliseconds from launching `argv` to the first line of its standard error that starts with
/// MARK; negative when it never came or the program failed.
double TimeToShot(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    double ms = -1;
    if (spawned == 0) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; ms < 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<size_t>(n));
            if (text.starts_with(MARK) || text.find(std::string("\n") + MARK) != std::string::npos)
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        while (read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ms = -1;
    }
    close(pipeEnds[0]);
    return ms;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_Startup(benchmark::State& state) {
    const char* other = std::getenv("SIEGEWORKS_BENCH_GAME");
    const std::string game = other && *other ? other : SIEGEWORKS_BENCH_GAME;
    const char* roundsText = std::getenv("SIEGEWORKS_BENCH_ROUNDS");
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 7;
    const fs::path scratch = fs::temp_directory_path() / ("sw_bench_startup_" + std::to_string(getpid()));
    std::vector<double> games, floors;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const fs::path data = scratch / std::to_string(round);
            fs::create_directories(data);
            auto runGame = [&] {
                return TimeToShot({game, "--mute", "--verbose", "--data-dir", data.string(), "--screenshot",
                                   (data / "game.png").string(), "--at", "0"});
            };
            auto runFloor = [&] { return TimeToShot({SIEGEWORKS_BENCH_FLOOR, (data / "floor.png").string()}); };
            // In turns: the floor first in one round and the game first in the next.
            const bool floorFirst = round % 2 == 0;
            const double a = floorFirst ? runFloor() : runGame();
            const double b = floorFirst ? runGame() : runFloor();
            const double g = floorFirst ? b : a, f = floorFirst ? a : b;
            if (g < 0 || f < 0) {
                state.SkipWithError(g < 0 ? "the game wrote no first frame" : "the floor wrote no frame");
                fs::remove_all(scratch);
                return;
            }
            games.push_back(g);
            floors.push_back(f);
        }
    }
    fs::remove_all(scratch);
    const double g = Median(games), f = Median(floors);
    state.counters["game_ms"] = g;
    state.counters["floor_ms"] = f;
    state.counters["startup_ratio"] = f > 0 ? g / f : 0;
}
BENCHMARK(BM_Startup)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
