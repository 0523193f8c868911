#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// The whole battle headless, from a fresh save. Disabled until the engine has physics and
// animation: the battle is not wired in before (see app/GameWiring.cpp). It also needs a strong
// test table in the data folder (hit points 1, a short interval, five catapults), which the
// content generator is to provide for tests only; set BATTLE_TABLE_DIR below to its folder.
namespace fs = std::filesystem;

namespace {

struct Line {
    long second = 0;
    int location = 0;
    int battle = 0;
    std::string gold;
    int fragments = 0;
};

std::vector<Line> RunHeadless(const fs::path& dataDir, int seconds) {
    const std::string command = std::string(SIEGEWORKS_BINARY_DIR) + "/siegeworks --headless --seconds " +
                                std::to_string(seconds) + " --dt 0.02 --data-dir " + dataDir.string() + " 2>/dev/null";
    std::vector<Line> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    std::array<char, 1024> buf;
    while (fgets(buf.data(), buf.size(), pipe)) {
        Line line;
        std::istringstream in(buf.data());
        std::string field;
        while (in >> field) {
            const auto eq = field.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
            if (key == "t") line.second = std::stol(value);
            if (key == "location") line.location = std::stoi(value);
            if (key == "battle") line.battle = std::stoi(value);
            if (key == "gold") line.gold = value;
            if (key == "fragments") line.fragments = std::stoi(value);
        }
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

}  // namespace

TEST(BattleFalls, DISABLED_TheBuildingFallsPaysAndARestartRestoresIt) {
    const fs::path dir = fs::temp_directory_path() / ("sw_battle_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<Line> run = RunHeadless(dir, 60);
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run.front().battle, 0);
    EXPECT_GT(run.front().fragments, 0);
    // Fighting, then down exactly once; gold only rises while the building falls.
    int downs = 0;
    for (std::size_t i = 1; i < run.size(); ++i) {
        if (run[i].battle == 1 && run[i - 1].battle == 0) ++downs;
        EXPECT_GE(run[i].gold.size(), run[i - 1].gold.size());
        for (char c : run[i].gold) EXPECT_TRUE(c >= '0' && c <= '9') << run[i].gold;
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(run.back().fragments, 0);
    EXPECT_NE(run.back().gold, "0");

    // A restart restores the fallen building from the save: nothing attached, the state down.
    std::vector<Line> again = RunHeadless(dir, 2);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front().fragments, 0);
    EXPECT_EQ(again.front().location, run.back().location);
    fs::remove_all(dir);
}
