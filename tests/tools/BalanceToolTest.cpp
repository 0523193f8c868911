// The balance tool: how it reads the game's progress lines into visits of locations, and a short
// real run through the tool that leaves a well-formed table and a picture of the promised size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tools/balance/BalancePlot.h"
#include "tools/balance/ProgressLog.h"

namespace {

namespace fs = std::filesystem;

// Feeds made-up progress lines to ProgressLog to check which ones parse and how a run splits into
// stays, then runs the real tool as a child process and reads back the files it wrote. Line builds
// a well-formed line in which gold, attack levels and map have defaults, so a case spells out just
// what it varies. The parsing cases need nothing but strings; the last one needs the built tool
// and game, and works in a temporary folder named by process id.
std::string Line(int t, int location, int battle, const char* gold = "120", const char* atk = "1,2,1", int map = 1) {
    return "t=" + std::to_string(t) + "s frame=" + std::to_string(t * 8) + " game_time=" + std::to_string(t) +
           ".000 objects=310 timers=4 map=" + std::to_string(map) + " location=" + std::to_string(location) +
           " battle=" + std::to_string(battle) + " gold=" + gold + " fragments=40 atk=" + atk;
}

TEST(BalanceLog, ReadsTheFieldsOfAProgressLineAndNothingElse) {
    // Gold of 30 digits is beyond any 64-bit integer, so it is kept as text. Its logarithm is 29
    // for the digits after the first plus log10(1.2346), about 0.0915.
    const auto s = balance::ProgressLog::Parse(Line(7, 3, 0, "123456789012345678901234567890", "24,33,3", 2));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->second, 7);
    EXPECT_EQ(s->map, 2);
    EXPECT_EQ(s->achievements, 0) << "a line without achievements counts none";
    EXPECT_EQ(s->location, 3);
    EXPECT_EQ(s->gold, "123456789012345678901234567890");
    EXPECT_NEAR(s->GoldLog10(), 29.0915, 1e-3);
    EXPECT_EQ(s->power, 24);
    EXPECT_EQ(s->speed, 33);
    EXPECT_EQ(s->catapults, 3);
    // Besides an ordinary log line, these hold gold with a suffix, two attack numbers for three, a
    // time without its "s" and a line without fragments.
    const std::vector<std::string> notProgress = {"engine: loading scene 3", Line(7, 3, 0, "1.2K"), Line(7, 3, 0, "5", "1,2"),
                                                  "t=7 location=3 battle=0 gold=5 fragments=40 atk=1,1,1",
                                                  "t=7s location=3 battle=0 gold=5 atk=1,1,1"};
    for (const std::string& bad : notProgress)
        EXPECT_FALSE(balance::ProgressLog::Parse(bad)) << bad;
    // The achievements when the game prints them; a line from before maps reads as map 0.
    const auto won = balance::ProgressLog::Parse(Line(8, 3, 0) + " achievements=4");
    ASSERT_TRUE(won);
    EXPECT_EQ(won->achievements, 4);
    const auto old = balance::ProgressLog::Parse("t=9s frame=72 location=3 battle=0 gold=5 fragments=40 atk=1,1,1");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->map, 0);
    // Achievements may be absent, but a value that is no number rejects the whole line instead of
    // counting as 0.
    EXPECT_FALSE(balance::ProgressLog::Parse(Line(8, 3, 0) + " achievements=x"));
}

// A location repeats (the last one of a map): the same number comes back after its building fell,
// and each visit is a stay of its own; the fall before the number changes is not a new visit.
TEST(BalanceLog, SplitsTheRunIntoVisitsAlsoWhenALocationRepeats) {
    balance::ProgressLog log;
    // Each triple is second, location and battle. At second 4 the number changes while battle is
    // still 1, so the 0 at second 5 opens no further visit. At 9 and 11 battle drops from 1 to 0
    // with the number unchanged, and each drop does open one.
    const int lines[][3] = {{1, 0, -1}, {2, 0, 0}, {3, 0, 1}, {4, 1, 1}, {5, 1, 0}, {6, 1, 0}, {7, 1, 1},
                            {8, 1, 1}, {9, 1, 0}, {10, 1, 1}, {11, 1, 0}, {12, 1, 0}};
    for (const auto& l : lines) EXPECT_TRUE(log.Add(Line(l[0], l[1], l[2], "120", l[0] == 6 ? "2,2,1" : l[0] >= 7 ? "2,3,1" : "1,2,1")));
    EXPECT_FALSE(log.Add("a line the game logs"));
    const std::vector<balance::Stay> stays = log.Stays();
    ASSERT_EQ(stays.size(), 4u);
    // Location, from, to and finished. The first stay counts from 0 although the first line is at
    // second 1, and the last ends at the last line, unfinished.
    const int expected[][4] = {{0, 0, 4, 1}, {1, 4, 9, 1}, {1, 9, 11, 1}, {1, 11, 12, 0}};
    for (size_t i = 0; i < stays.size(); ++i) {
        EXPECT_EQ(stays[i].location, expected[i][0]) << i;
        EXPECT_EQ(stays[i].from, expected[i][1]) << i;
        EXPECT_EQ(stays[i].to, expected[i][2]) << i;
        EXPECT_EQ(stays[i].finished, expected[i][3] == 1) << i;
        EXPECT_EQ(stays[i].map, 1) << i;
    }
    EXPECT_EQ(stays[1].purchases, 2) << "a power level at 6 s and a speed level at 7 s";
    EXPECT_EQ(stays[0].purchases + stays[2].purchases + stays[3].purchases, 0);
}

TEST(BalanceTool, AShortRunOfTheGameWritesTheTableAndThePictureForEachStrategy) {
    const fs::path out = fs::temp_directory_path() / ("sw_balance_" + std::to_string(::getpid()));
    fs::remove_all(out);
    constexpr int SECONDS = 12;
    // The output goes beside the folder, not into it: the shell opens that file before the tool
    // runs, when the folder has just been removed.
    const std::string command = std::string(SIEGEWORKS_BALANCE_TOOL) + " --game " + SIEGEWORKS_BINARY_DIR +
                                "/siegeworks --seconds " + std::to_string(SECONDS) + " --out " + out.string() +
                                " >" + (out.string() + ".txt") + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream said(out.string() + ".txt");
    std::stringstream text;
    text << said.rdbuf();
    ASSERT_EQ(status, 0) << text.str();
    EXPECT_NE(text.str().find("still playing"), std::string::npos) << text.str();
    for (const char* strategy : {"cheapest", "value"}) {
        SCOPED_TRACE(strategy);
        EXPECT_NE(text.str().find(std::string("strategy ") + strategy), std::string::npos) << text.str();
        std::ifstream csv(out / strategy / "balance.csv");
        std::string row;
        ASSERT_TRUE(std::getline(csv, row));
        EXPECT_EQ(row, balance::ProgressLog::CSV_HEADER);
        // Starting from 0 makes the first row second 1; with steps of one and 12 rows, the table
        // covers seconds 1 to 12 without a gap.
        int rows = 0, previous = 0;
        while (std::getline(csv, row)) {
            ++rows;
            std::vector<std::string> cells;
            std::stringstream fields(row);
            for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
            // Splitting drops an empty last cell, so a row ending in a comma shows up here as nine
            // cells, not in the emptiness check below.
            ASSERT_EQ(cells.size(), 10u) << row;
            for (const std::string& cell : cells) EXPECT_FALSE(cell.empty()) << row;
            EXPECT_EQ(std::stoi(cells[0]), previous + 1) << "a row per game second, in order: " << row;
            previous = std::stoi(cells[0]);
            EXPECT_EQ(cells[1], "1") << "map 1 at the start: " << row;
            // Checked as text, since gold can outgrow what stoi reads.
            EXPECT_EQ(cells[4].find_first_not_of("0123456789"), std::string::npos) << "gold in digits: " << row;
            for (size_t k = 6; k < 9; ++k) EXPECT_GE(std::stoi(cells[k]), 1) << row;
        }
        EXPECT_EQ(rows, SECONDS);

        const engine::Image png = engine::Image::LoadFile((out / strategy / "balance.png").string());
        ASSERT_FALSE(png.Empty());
        EXPECT_EQ(png.width, balance::BalancePlot::WIDTH);
        EXPECT_EQ(png.height, balance::BalancePlot::HEIGHT);
        // Something is drawn: the picture is not one flat colour.
        size_t differing = 0;
        // Four bytes a pixel: the first pixel is the reference, so the walk starts at the second,
        // and the fourth byte is left out of the comparison.
        for (size_t i = 4; i < png.pixels.size(); i += 4)
            if (png.pixels[i] != png.pixels[0] || png.pixels[i + 1] != png.pixels[1] || png.pixels[i + 2] != png.pixels[2]) ++differing;
        // More than one pixel in a hundred must differ; for 480000 pixels that is over 4800, so a
        // few stray dots do not pass.
        EXPECT_GT(differing, png.pixels.size() / 4 / 100);
    }
    // A failed ASSERT returns before this, leaving the table, the picture and the tool's output on
    // disk to look at.
    fs::remove_all(out);
    fs::remove(out.string() + ".txt");
}

}  // namespace
