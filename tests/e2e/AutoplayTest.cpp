// Half an hour of the bot from a fresh save with the shipped tables, through the real executable:
// it must get past the first locations, and the run prints how long each one took.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "StrongContent.h"

namespace {

namespace fs = std::filesystem;

// 30 game minutes. The step is coarse so that a sanitizer build plays it in CI time, and at most
// 0.16 s so that the physics (at most 8 fixed steps a frame) is never left behind.
constexpr int SECONDS = 1800;
constexpr const char* DT = "0.125";

struct Stay {
    int location = 0;
    int from = 0;  ///< the first progress line (second) at the location
    int to = 0;    ///< the first line at the next location, or the end of the run
};

// The locations in the order the progress lines show them.
std::vector<Stay> Stays(const std::string& out, std::string& lastAtk) {
    static const std::regex line(R"(^t=(\d+)s .* location=(\d+) .* atk=(\d+,\d+,\d+))");
    std::vector<Stay> stays;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        const int t = std::stoi(m[1]), location = std::stoi(m[2]);
        lastAtk = m[3];
        if (stays.empty() || stays.back().location != location) {
            if (!stays.empty()) stays.back().to = t;
            stays.push_back({location, stays.empty() ? 0 : t, t});
        }
        stays.back().to = t;
    }
    return stays;
}

TEST(Autoplay, HalfAnHourFromAFreshSaveBuysAtOnceAndPlaysEachLocationInOneAndAHalfToEightMinutes) {
    const fs::path data = e2e::Scratch("autoplay_data");
    const e2e::Outcome run = e2e::RunGame("--headless --autoplay --seconds " + std::to_string(SECONDS) +
                                          " --dt " + DT + " --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    std::string atk;
    const std::vector<Stay> stays = Stays(run.out, atk);
    ASSERT_FALSE(stays.empty()) << run.out.substr(0, 2000);

    std::printf("location  entered  seconds  (atk at the end %s)\n", atk.c_str());
    for (size_t i = 0; i < stays.size(); ++i) {
        const Stay& s = stays[i];
        const bool finished = i + 1 < stays.size();
        std::printf("%8d  %6ds  %6ds%s\n", s.location, s.from, s.to - s.from + (finished ? 0 : 1),
                    finished ? "" : "  (still playing)");
    }
    EXPECT_GE(stays.back().location, 3) << "the bot should be past the third building in 30 minutes";
    EXPECT_NE(atk, "1,1,1") << "the bot bought nothing";
    // The shipped tables' climb: every location of the half hour takes a minute and a half to
    // eight minutes, none twice as long as the one before it.
    for (size_t i = 0; i + 1 < stays.size(); ++i) {
        const int seconds = stays[i].to - stays[i].from;
        EXPECT_GE(seconds, 90) << "location " << stays[i].location;
        EXPECT_LE(seconds, 480) << "location " << stays[i].location;
        if (i > 0) {
            EXPECT_LT(seconds, 2 * (stays[i - 1].to - stays[i - 1].from)) << "location " << stays[i].location;
        }
    }
    // Something to buy at once: the first purchase within ten seconds of a new game.
    static const std::regex bought(R"(^t=(\d+)s .* atk=(\d+,\d+,\d+))");
    std::istringstream lines(run.out);
    int firstPurchase = -1;
    for (std::string text; firstPurchase < 0 && std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_search(text, m, bought) && m[2] != "1,1,1") firstPurchase = std::stoi(m[1]);
    }
    EXPECT_GE(firstPurchase, 0);
    EXPECT_LE(firstPurchase, 10);
    // Half an hour of ordinary play logs no error (a missing camera or asset, a broken table…).
    std::istringstream log(e2e::ReadAll(data / "siegeworks.log"));
    std::string errors;
    for (std::string line; std::getline(log, line);)
        if (line.rfind("error:", 0) == 0 && errors.size() < 2000) errors += line + "\n";
    EXPECT_EQ(errors, "");
    fs::remove_all(data);
}

TEST(Autoplay, TheSameFlagsPlayTheSameGame) {
    const fs::path a = e2e::Scratch("autoplay_a"), b = e2e::Scratch("autoplay_b");
    const std::string args = std::string("--headless --autoplay --seconds 40 --dt ") + DT + " --data-dir ";
    const e2e::Outcome first = e2e::RunGame(args + a.string());
    const e2e::Outcome second = e2e::RunGame(args + b.string());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    // The first upgrade is bought in the first half minute (the cheap speed level).
    std::string atk;
    Stays(first.out, atk);
    EXPECT_NE(atk, "1,1,1") << first.out;
    fs::remove_all(a);
    fs::remove_all(b);
}

// Regression: after a payment for time away the welcome back covered the screen and the bot
// neither collected nor bought in ten minutes.
TEST(Autoplay, AfterAnOfflinePaymentTheBotCollectsAndBuys) {
    const fs::path data = e2e::Scratch("autoplay_away");
    const std::string args = std::string("--headless --mute --dt ") + DT + " --data-dir " + data.string();
    ASSERT_EQ(e2e::RunGame(args + " --seconds 5").status, 0);
    // Two hours later by the game's clock: the gold for them is paid at the start.
    const e2e::Outcome run = e2e::RunGame(args + " --autoplay --clock-offset 2 --seconds 600");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string atk;
    Stays(run.out, atk);
    EXPECT_NE(atk, "1,1,1") << "the bot bought nothing";
    EXPECT_NE(e2e::ReadAll(data / "siegeworks.log").find("paid"), std::string::npos) << "no offline payment was made";
    fs::remove_all(data);
}

// With the strong tables the bot clears map 1 quickly and goes on to map 2 by itself, through
// the map page, without waiting.
TEST(Autoplay, TheBotTravelsAsSoonAsTheNextMapOpens) {
    const fs::path content = e2e::StrongContent("autoplay_travel_content");
    const fs::path data = e2e::Scratch("autoplay_travel");
    const e2e::Outcome run = e2e::RunGame(std::string("--headless --mute --autoplay --seconds 900 --dt ") + DT +
                                          " --content " + content.string() + " --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    static const std::regex line(R"(^t=(\d+)s .* map=(\d+) location=(\d+) battle=(-?\d+))");
    int left11 = -1, onMap2 = -1;
    std::istringstream in(run.out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        const int t = std::stoi(m[1]), map = std::stoi(m[2]), location = std::stoi(m[3]), battle = std::stoi(m[4]);
        if (location == 11 && battle == 1 && left11 < 0) left11 = t;
        if (map == 2 && onMap2 < 0) onMap2 = t;
    }
    ASSERT_GE(left11, 0) << "map 1's last location never fell";
    ASSERT_GE(onMap2, 0) << "the bot never travelled";
    EXPECT_LE(onMap2 - left11, 10) << "the bot travels right after the settlement";
    fs::remove_all(content);
    fs::remove_all(data);
}

}  // namespace
