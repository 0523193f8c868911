// Plays the shipped tables with the autoplay bot in the real game, headless and as fast as the
// machine runs it, once per strategy of the bot, and writes what happened into a folder per
// strategy: balance.csv (a row per game second) and balance.png (time per location, gold over
// time, the upgrade levels over time, the maps as bands).
//
//   siegeworks_balance [--game PATH] [--content DIR] [--seconds N] [--dt S] [--out DIR]
//                      [--strategy cheapest|value|both]
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "BalancePlot.h"
#include "ProgressLog.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game = SIEGEWORKS_GAME_PATH;
    std::string content;
    std::string seconds = "3600";
    std::string dt = "0.125";  // the coarsest step at which the physics keeps up (8 fixed steps a frame)
    std::string out = "balance";
    std::string strategy = "both";
};

constexpr const char* USAGE =
    "usage: siegeworks_balance [--game PATH] [--content DIR] [--seconds N] [--dt S] [--out DIR]\n"
    "                          [--strategy cheapest|value|both]\n";

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        std::string* target = flag == "--game" ? &o.game : flag == "--content" ? &o.content
                            : flag == "--seconds" ? &o.seconds : flag == "--dt" ? &o.dt
                            : flag == "--out" ? &o.out : flag == "--strategy" ? &o.strategy : nullptr;
        if (!target || i + 1 >= argc) {
            std::cerr << (target ? flag + " needs a value\n" : "unknown flag " + flag + "\n") << USAGE;
            return false;
        }
        *target = argv[++i];
    }
    if (o.strategy != "cheapest" && o.strategy != "value" && o.strategy != "both") {
        std::cerr << "--strategy takes cheapest, value or both\n" << USAGE;
        return false;
    }
    try {
        if (std::stod(o.seconds) <= 0 || std::stod(o.dt) <= 0) throw std::invalid_argument("not positive");
    } catch (const std::exception&) {
        std::cerr << "--seconds and --dt take positive numbers\n" << USAGE;
        return false;
    }
    return true;
}

// Single quotes for the shell; a quote inside closes, escapes and reopens.
std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One run of the game with the bot's strategy; its table and picture go to out/strategy/.
// 0 when written, 1 with the reason on standard error.
int RunStrategy(const Options& o, const std::string& strategy) {
    // A fresh save of this run's own, gone afterwards.
    const fs::path data = fs::temp_directory_path() / ("siegeworks_balance_" + std::to_string(::getpid()) + "_" + strategy);
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path errors = data / "stderr.txt";
    std::string command = Quoted(o.game) + " --headless --autoplay=" + strategy + " --mute --seconds " + Quoted(o.seconds) +
                          " --dt " + Quoted(o.dt) + " --data-dir " + Quoted((data / "save").string());
    if (!o.content.empty()) command += " --content " + Quoted(o.content);
    command += " 2>" + Quoted(errors.string());

    const auto started = std::chrono::steady_clock::now();
    balance::ProgressLog log;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::cerr << "cannot start " << o.game << "\n";
        return 1;
    }
    std::string line;
    std::array<char, 1024> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        line += buffer.data();
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        log.Add(line);
        line.clear();
    }
    const int raw = pclose(pipe);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (status != 0 || log.Samples().empty()) {
        std::ifstream err(errors);
        std::cerr << "the game " << (status != 0 ? "exited with status " + std::to_string(status) : "printed no progress")
                  << "\n" << err.rdbuf();
        fs::remove_all(data);
        return 1;
    }
    fs::remove_all(data);

    const fs::path folder = fs::path(o.out) / strategy;
    fs::create_directories(folder);
    const fs::path csv = folder / "balance.csv", png = folder / "balance.png";
    std::ofstream table(csv);
    log.WriteCsv(table);
    table.close();
    if (!table || !balance::BalancePlot::Draw(log, strategy).WritePng(png.string())) {
        std::cerr << "cannot write " << csv.string() << " or " << png.string() << "\n";
        return 1;
    }

    const balance::Sample& last = log.Samples().back();
    std::printf("strategy %s: %d game seconds in %.1f s of wall time (%.0fx)\n", strategy.c_str(), last.second, wall,
                last.second / wall);
    std::printf("map  location  entered  minutes  purchases\n");
    for (const balance::Stay& s : log.Stays())
        std::printf("%3d  %8d  %6ds  %7.1f  %9d%s\n", s.map, s.location, s.from, s.Seconds() / 60.0, s.purchases,
                    s.finished ? "" : "  (still playing)");
    std::printf("levels at the end: power %d, speed %d, catapults %d; gold %s\n", last.power, last.speed,
                last.catapults, last.gold.c_str());
    std::printf("wrote %s and %s\n\n", csv.string().c_str(), png.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    for (const char* strategy : {"cheapest", "value"})
        if (o.strategy == "both" || o.strategy == strategy)
            if (RunStrategy(o, strategy) != 0) return 1;
    return 0;
}
