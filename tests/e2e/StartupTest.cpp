#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

using e2e::Outcome;
using e2e::ReadAll;
using e2e::RunGame;
using e2e::Scratch;

// Gives the record names stored by a finished run. The database is opened read-only, so a missing
// file is not created; that case, like a missing table, gives an empty set. A check that a key is
// present then fails, while a check that it is absent passes.
std::set<std::string> StoredKeys(const fs::path& dataDir) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it has to be closed as well.
        sqlite3_close(db);
        return keys;
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    // The statement goes before the connection, since sqlite3_close refuses while a statement is
    // still open. If the prepare failed, q is null and finalizing it does nothing.
    sqlite3_finalize(q);
    sqlite3_close(db);
    return keys;
}

// A copy of the built content with one file changed.
// A copy of the built content with `file` edited; a picture is edited in both the forms the
// game reads it in (its PNG and the pixel file beside it, which falls back to the PNG).
fs::path BrokenCopy(const std::string& name, const std::string& file, const std::function<std::string(std::string)>& edit) {
    fs::path dir = Scratch("content_" + name);
    fs::copy(SIEGEWORKS_CONTENT_DIR, dir, fs::copy_options::recursive);
    std::vector<fs::path> files = {dir / file};
    if (files[0].extension() == ".png") files.push_back(fs::path(files[0]).replace_extension(".pixels"));
    for (const fs::path& f : files) {
        std::string bytes = ReadAll(f);
        std::ofstream(f, std::ios::binary | std::ios::trunc) << edit(bytes);
    }
    return dir;
}

}  // namespace

// Regression: the quit save went through the 3-second rule, so a 3-second run stored only the
// version record.
TEST(Startup, AShortRunSavesThePlayerRecordsOnQuit) {
    for (const char* args : {"--seconds 3 --dt 0.05", "--seconds 1"}) {
        SCOPED_TRACE(args);
        fs::path data = Scratch("quit");
        ASSERT_EQ(RunGame(std::string("--headless ") + args + " --data-dir " + data.string()).status, 0);
        std::set<std::string> keys = StoredKeys(data);
        for (const char* key : {"BePVID_SettingInfo", "BePVID_TimeInfo", "BePVID_CounterInfo", "BePVID_DeviceInfo",
                                "BePVID_UserInfo", "BePVID_VersionInfo"})
            EXPECT_TRUE(keys.count(key)) << key;
        fs::remove_all(data);
    }
}

// Regression: a float step made 250 frames of 0.02 s fall short of 5 s, so the last line was lost.
TEST(Startup, ARunPrintsALineAtEachWholeSecondOfFrames) {
    struct Case {
        const char* args;
        std::vector<std::string> lines;  // the start of each line
    } cases[] = {
        {"--seconds 5 --dt 0.02",
         {"t=1s frame=50 ", "t=2s frame=100 ", "t=3s frame=150 ", "t=4s frame=200 ", "t=5s frame=250 game_time=5.000"}},
        {"--seconds 2 --dt 0.3", {"t=1s frame=4 ", "t=2s frame=7 "}},  // 7 frames: 2.1 s of game
        {"--seconds 1.5 --dt 0.1", {"t=1s frame=10 "}},
        {"--seconds 3", {"t=1s frame=30 ", "t=2s frame=60 ", "t=3s frame=90 "}},
        {"--seconds 2 --report-allocs", {"t=1s frame=30 ", "t=2s frame=60 ", "allocations: total="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        fs::path data = Scratch("lines");
        Outcome run = RunGame(std::string("--headless ") + c.args + " --data-dir " + data.string());
        EXPECT_EQ(run.status, 0);
        std::istringstream in(run.out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.lines.size()) << run.out;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        fs::remove_all(data);
    }
}

// A long busy run: the battle's pools (bombs, dust, gold texts, coins) reach their size within a
// few volleys of a location, and from then on the live objects hold still there; a location left
// behind takes its objects with it.
TEST(Startup, ALongAutoplayRunKeepsTheLiveObjectsBoundedAtEveryLocation) {
    fs::path data = Scratch("long");
    Outcome run = RunGame("--headless --seconds 900 --autoplay --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    auto field = [](const std::string& line, const std::string& name) {
        const size_t at = line.find(" " + name + "=");
        return at == std::string::npos ? -1L : std::stol(line.substr(at + name.size() + 2));
    };
    std::istringstream in(run.out);
    long location = -1, seconds = 0, settled = 0;
    int locations = 0;
    for (std::string line; std::getline(in, line);) {
        const long here = field(line, "location"), objects = field(line, "objects");
        ASSERT_GE(here, 0) << line;
        if (here != location) {
            location = here, seconds = 0, settled = 0;
            ++locations;
        }
        // The fall's settlement (coins, dialog, the next scene loading) comes and goes: the fight
        // is what must hold still.
        if (field(line, "battle") != 0) continue;
        if (++seconds == 20) settled = objects;  // the pools have their size
        if (settled > 0) {
            EXPECT_LE(objects, settled + 12) << "objects gather at location " << location << ": " << line;
        }
    }
    EXPECT_GE(locations, 4) << "the run moves on through the locations";
    fs::remove_all(data);
}

// Reads the help in three stages: the usage line, the flag lines up to the keys heading, then the
// key lines to the end. If the heading never comes, the failed read leaves the line empty and the
// check for the heading stops the test.
TEST(Startup, HelpListsEveryFlagOnItsOwnLineAndTheReadmeDoesToo) {
    Outcome run = RunGame("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string readme = ReadAll(fs::path(SIEGEWORKS_SOURCE_DIR) / "README.md");
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("usage: ", 0), 0u) << line;
    std::set<std::string> flags;
    while (std::getline(in, line) && line != "keys in the window:") {
        ASSERT_EQ(line.rfind("  --", 0), 0u) << "not a flag line: " << line;
        // The search starts after the two-space indent. In "  --seconds N" the next space is at
        // 11, so 9 characters are taken: "--seconds". A flag with nothing after it takes the rest
        // of the line.
        std::string flag = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_TRUE(flags.insert(flag).second) << flag << " twice";
        // Only the opening backtick is part of the search, so the README may write a value after
        // the flag inside the same code span.
        EXPECT_NE(readme.find("`" + flag), std::string::npos) << flag << " is not in the README";
    }
    // The loop above compares the help with the README; this fixed list also catches a flag that
    // has gone from both.
    for (const char* flag : {"--headless", "--seconds", "--dt", "--data-dir", "--content", "--verbose", "--mute",
                             "--window", "--screenshot", "--at", "--autoplay", "--clock-offset", "--help"})
        EXPECT_TRUE(flags.count(flag)) << flag;
    // The keys follow the flags, one line each, and the README's key table has every one.
    ASSERT_EQ(line, "keys in the window:");
    std::string keys;
    while (std::getline(in, line)) {
        ASSERT_EQ(line.rfind("  ", 0), 0u) << "not a key line: " << line;
        // A key's name ends at the first double space, so names with single spaces in them, such
        // as "B or Space", stay whole.
        const std::string key = line.substr(2, line.find("  ", 2) - 2);
        EXPECT_NE(readme.find("| " + key + " |"), std::string::npos) << key << " is not in the README's key table";
        keys += key + "\n";
    }
    for (const char* key : {"1, 2, 3", "B or Space", "Enter", "F11", "F12"}) EXPECT_NE(keys.find(key), std::string::npos) << key;
}

TEST(Startup, ABadValueNamesTheFlagAndWhatIsWrong) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--headless --seconds 5 --dt 1", "--dt: '1' is above the engine's longest frame step (1/3 s)"},
        {"--headless --seconds 5 --dt 0.34", "--dt: '0.34' is above"},
        {"--headless --seconds 1 --dt 0", "--dt: '0' must be above 0"},
        {"--headless --seconds x", "--seconds: 'x' is not a number"},
        {"--headless --seconds 5 --autoplay=fast", "--autoplay: 'fast' is not a strategy; give cheapest or value"},
        {"--headless --seconds inf", "--seconds: 'inf' is not a number"},
        {"--headless --seconds", "--seconds needs a number"},
        {"--headless", "--headless needs --seconds"},
        {"--window 10x", "--window: '10x' is not a size WxH"},
        {"--window 10x10", "--window: '10x10' is out of range"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--idle-after 0", "--idle-after: '0' must be above 0"},
        {"--headless --seconds 1 --screenshot a.png", "--screenshot needs a window"},
        {"--report-allocs", "--report-allocs needs --headless"},
        {"--bogus", "unknown flag '--bogus'"},
        {"--clock-offset", "--clock-offset needs a number of hours"},
        {"--clock-offset 1h", "--clock-offset: '1h' is not a number of hours"},
        {"--clock-offset -900000", "--clock-offset: '-900000' is out of range"},
        // Regression: sscanf wrapped the width to 64, and huge or tiny numbers ran no frames.
        {"--window 4294967360x100", "--window: '4294967360x100' is out of range"},
        {"--window 540x960x", "--window: '540x960x' is not a size WxH"},
        {"--headless --seconds 1e308", "--seconds: '1e308' is out of range"},
        {"--headless --seconds 1e400", "--seconds: '1e400' is out of range"},
        {"--headless --seconds 1e19 --dt 0.1", "--seconds: '1e19' is out of range"},
        {"--headless --seconds 1 --dt 4.9e-324", "--dt: '4.9e-324' is out of range"},
        {"--headless --seconds 0.001", "--seconds: the run is shorter than one frame step"},
        {"--headless --seconds nan", "--seconds: 'nan' is not a number"},
        {"--headless --seconds 1e308 --at 5", "--seconds: '1e308' is out of range"},
        {"--at 1e300", "--at: '1e300' is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome run = RunGame(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind(std::string("siegeworks: ") + c.says, 0), 0u) << run.err;
    }
}

// Regression: content errors at start were swallowed by the hook guard and the muted log, and
// the game ran half-booted (a truncated table even saved an attack interval of 0).
TEST(Startup, ABrokenInstallStopsWithOneLineNamingFileAndPosition) {
    auto addToLine = [](int line, const std::string& extra) {
        return [=](std::string text) {
            size_t at = 0;
            for (int i = 1; i < line; ++i) at = text.find("\r\n", at) + 2;
            return text.insert(text.find("\r\n", at), extra);
        };
    };
    // The first "name": loses its colon, a syntax error on a known line.
    auto dropFirstColon = [](std::string t) { return t.replace(t.find("\"name\":"), 7, "\"name\""); };
    struct Case {
        const char* name;
        const char* file;
        std::function<std::string(std::string)> edit;
        const char* says;
    } cases[] = {
        {"prototype", "PoolPrototype/AudioSourceCell.json", dropFirstColon,
         "content error: PoolPrototype/AudioSourceCell: not valid JSON at line 2, column"},
        {"scene", "Scenes/Main.json", [](std::string t) { return t.substr(0, t.size() / 2); },
         "content error: Scenes/Main: not valid JSON at line "},
        {"truncated table", "Config/Bean/AtkSpdBean.bytes", [](std::string t) { return t.substr(0, t.size() - 3); },
         "content error: Config/Bean/AtkSpdBean: binary graph: data ends early"},
        {"empty table", "Config/Bean/AtkNumBean.bytes", [](std::string) { return std::string(); },
         "content error: Config/Bean/AtkNumBean: the table has no rows"},
        {"language line", "Language/English.txt", addToLine(3, "\r\nno separator"),
         "content error: Language/English: line 4: no field separator"},
        // Regression: a number beyond a double escaped the parser's own error and aborted the game.
        {"overflowing number", "Scenes/Main.json",
         [](std::string t) { return t.replace(t.find("13.961000442504883"), 18, "1e400"); },
         "content error: Scenes/Main: not valid JSON at line 19, column 11: number overflow parsing '1e400'"},
        // Regression: prototypes first loaded inside a hook failed there, leaving a dead game with exit 0.
        {"dialog", "Dialog/HudDialog.json", dropFirstColon,
         "content error: Dialog/HudDialog: not valid JSON at line 2"},
        {"catapult", "PoolPrototype/Catapult/CatapultGo.json", dropFirstColon,
         "content error: PoolPrototype/Catapult/CatapultGo: not valid JSON at line 2"},
        {"controller", "Animation/Catapult.controller.json", dropFirstColon,
         "content error: Animation/Catapult.controller: not valid JSON at line 4"},
        {"atlas", "SpriteAtlas/MainUIAtlas.json",
         [](std::string t) { return t.replace(t.find("\"MainUIAtlas.png\""), 17, "5"); },
         "content error: SpriteAtlas/MainUIAtlas › texture: expected a file name"},
        {"name of another kind", "PoolPrototype/Bomb/BombGo.json",
         [](std::string t) { return t.replace(t.find("\"BombGo\""), 8, "[1]"); },
         "content error: PoolPrototype/Bomb/BombGo › name: expected a text"},
        {"ground texture", "Texture/Ground/Map1.png", [](std::string) { return std::string("not a picture"); },
         "content error: SceneLv/Lv0 › Lv0/Ground › material.texture: no picture at 'Texture/Ground/Map1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path content = BrokenCopy("broken", c.file, c.edit);
        fs::path data = Scratch("broken_data");
        Outcome run = RunGame("--headless --seconds 4 --content " + content.string() + " --data-dir " + data.string());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind(std::string("siegeworks: ") + c.says, 0), 0u) << run.err;
        EXPECT_FALSE(StoredKeys(data).count("BePVID_CounterInfo"));
        fs::remove_all(content);
        fs::remove_all(data);
    }
}

// Regression: a missing level or bomb prototype was met inside a hook and left a dead game, exit 0.
TEST(Startup, AMissingStartPrototypeStopsWithOneLine) {
    struct Case {
        const char* removed;
        const char* says;
    } cases[] = {
        {"SceneLv", "content error: SceneLv/Lv0 is missing"},
        {"PoolPrototype/Bomb/BombGo.json", "content error: PoolPrototype/Bomb/BombGo is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        fs::path content = Scratch("missing");
        fs::copy(SIEGEWORKS_CONTENT_DIR, content, fs::copy_options::recursive);
        fs::remove_all(content / c.removed);
        fs::path data = Scratch("missing_data");
        Outcome run = RunGame("--headless --seconds 4 --content " + content.string() + " --data-dir " + data.string());
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind(std::string("siegeworks: ") + c.says, 0), 0u) << run.err;
        EXPECT_FALSE(StoredKeys(data).count("BePVID_CounterInfo"));
        fs::remove_all(content);
        fs::remove_all(data);
    }
}

// A window shows the loading screen before the prototypes are checked: a broken one still ends
// the start with its one line and exit 1 and no progress saved, whether the run stops at the
// first frame (a start screenshot) or goes on past it.
TEST(Startup, ABrokenPrototypeStopsAWindowedStartAfterItsFirstFrame) {
    auto dropFirstColon = [](std::string t) { return t.replace(t.find("\"name\":"), 7, "\"name\""); };
    fs::path content = BrokenCopy("broken_window", "PoolPrototype/Catapult/CatapultGo.json", dropFirstColon);
    for (const char* at : {"0", "0.5"}) {
        SCOPED_TRACE(at);
        fs::path data = Scratch("broken_window_data");
        Outcome run = RunGame("--mute --screenshot " + (data / "shot.png").string() + " --at " + at + " --content " +
                                  content.string() + " --data-dir " + data.string(),
                              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(run.status, 1);
        std::vector<std::string> ours;
        for (const std::string& line : run.ErrLines())
            if (line.rfind("[Window] ", 0) != 0 && line.rfind("[Audio] ", 0) != 0) ours.push_back(line);
        ASSERT_EQ(ours.size(), 1u) << run.err;
        EXPECT_EQ(ours[0].rfind("siegeworks: content error: PoolPrototype/Catapult/CatapultGo: not valid JSON at line 2", 0), 0u)
            << run.err;
        EXPECT_FALSE(StoredKeys(data).count("BePVID_CounterInfo"));
        fs::remove_all(data);
    }
    fs::remove_all(content);
}

// A windowed start reads the loading screen's files on a worker while its window opens: a broken
// one still ends the start with the start's one line, and a pixel file that falls back to its
// PNG says nothing, as when they were read on the main thread behind the start's check.
TEST(Startup, TheLoadingScreensFilesReadWhileTheWindowOpensSayOnlyWhatTheStartSays) {
    auto dropFirstColon = [](std::string t) { return t.replace(t.find("\"name\":"), 7, "\"name\""); };
    struct Case {
        const char* name;
        const char* file;
        std::function<std::string(std::string)> edit;
        const char* says;  ///< nullptr: the start goes on
    } cases[] = {
        {"loading dialog", "Dialog/LoadingDialog.json", dropFirstColon,
         "content error: Dialog/LoadingDialog: not valid JSON at line 2"},
        {"atlas", "SpriteAtlas/MainUIAtlas.json",
         [](std::string t) { return t.replace(t.find("\"MainUIAtlas.png\""), 17, "5"); },
         "content error: SpriteAtlas/MainUIAtlas › texture: expected a file name"},
        {"pixel file", "SpriteAtlas/MainUIAtlas.pixels", [](std::string t) { return t.substr(0, 1000); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path content = BrokenCopy("loading_screen", c.file, c.edit);
        fs::path data = Scratch("loading_screen_data");
        Outcome run = RunGame("--mute --screenshot " + (data / "shot.png").string() + " --at 0 --content " +
                                  content.string() + " --data-dir " + data.string(),
                              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        std::vector<std::string> ours;
        for (const std::string& line : run.ErrLines())
            if (line.rfind("[Window] ", 0) != 0 && line.rfind("[Audio] ", 0) != 0) ours.push_back(line);
        if (c.says) {
            EXPECT_EQ(run.status, 1);
            ASSERT_EQ(ours.size(), 1u) << run.err;
            EXPECT_EQ(ours[0].rfind(std::string("siegeworks: ") + c.says, 0), 0u) << run.err;
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_TRUE(ours.empty()) << run.err;
        }
        fs::remove_all(data);
        fs::remove_all(content);
    }
}

// The same cut of three bytes as in the truncated table case above, but checked for the later part
// of the message, which names the member being read when the data ran out.
TEST(Startup, ATruncatedTableNamesTheFieldItEndsIn) {
    fs::path content = BrokenCopy("field", "Config/Bean/AtkSpdBean.bytes", [](std::string t) { return t.substr(0, t.size() - 3); });
    Outcome run = RunGame("--headless --seconds 1 --content " + content.string() + " --data-dir " + Scratch("field_data").string());
    EXPECT_NE(run.err.find("in member 'SpdIntervalTime' of AtkSpdBean"), std::string::npos) << run.err;
    fs::remove_all(content);
    fs::remove_all(Scratch("field_data"));
}

// The game switches the engine log off; its lines still go to the log file, and --verbose keeps
// them on standard error. A damaged language file runs, with one warning naming file and line.
TEST(Startup, LogLinesReachTheLogFileAndVerboseKeepsThemOnStandardError) {
    fs::path content = BrokenCopy("utf8", "Language/English.txt", [](std::string t) {
        size_t second = t.find("\r\n") + 2;
        return t.insert(t.find("\r\n", second), "\xFF\xFE");
    });
    fs::path data = Scratch("log_data");
    const std::string args = "--headless --seconds 1 --content " + content.string() + " --data-dir " + data.string();
    const std::string warning = "warning: [LocalizationManager] Language/English: line 2: invalid UTF-8, shown as U+FFFD";

    Outcome quiet = RunGame(args);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    // Read before the second run, which uses the same data folder and moves this log to
    // siegeworks.log.1.
    const std::string firstLog = ReadAll(data / "siegeworks.log");
    EXPECT_NE(firstLog.find(warning + "\n"), std::string::npos) << firstLog;

    Outcome verbose = RunGame(args + " --verbose");
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find(warning + "\n"), std::string::npos) << verbose.err;
    // The extra lines go to standard error alone; standard output must be the same with and
    // without --verbose.
    EXPECT_EQ(verbose.out, quiet.out);
    // The previous run's log is kept beside the new one.
    EXPECT_EQ(ReadAll(data / "siegeworks.log.1"), firstLog);
    EXPECT_NE(ReadAll(data / "siegeworks.log").find(warning), std::string::npos);
    fs::remove_all(content);
    fs::remove_all(data);
}

// Without a sound device, one line of ours, not the sound library's own complaints.
TEST(Startup, NoSoundDeviceGivesOneLineOfOurs) {
    fs::path data = Scratch("sound");
    fs::path shot = data / "shot.png";
    // A screenshot needs a window, so SDL's offscreen video driver stands in for a display, while
    // the ALSA device name matches no device and makes opening the sound fail.
    Outcome run = RunGame("--screenshot " + shot.string() + " --at 0.1 --data-dir " + data.string(),
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=sw_no_such_device");
    EXPECT_EQ(run.status, 0) << run.err;
    int ours = 0;
    // Sorts the error output: lines with the [Audio] tag are counted, and any other line must
    // start with the [Window] tag, so a message printed directly by a library fails the test.
    for (const std::string& line : run.ErrLines()) {
        if (line.find("[Audio]") != std::string::npos) {
            ++ours;
            continue;
        }
        EXPECT_EQ(line.rfind("[Window] ", 0), 0u) << "not ours: " << line;
    }
    EXPECT_LE(ours, 1);
    fs::remove_all(data);
}
