/*
 * Checks where a log line goes: to the file, to standard error and into the counters. The file
 * gets lines even while the log is switched off, and opening it again moves the previous run to a
 * ".1" file. The switches are static, so the fixture puts them back and closes the file after each
 * test, and gives each test an empty folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::EngineLog;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sw_log_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Closing comes first so that the folder is removed with no log file still open in it.
        EngineLog::CloseFile();
        EngineLog::SetEnabled(true);
        EngineLog::SetVerbose(false);
        EngineLog::SetEchoToStderr(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

}  // namespace

// Regression: with the log switched off by the game, recovery lines reached nobody.
TEST_F(LogFile, KeepsEveryLineSwitchedOffOrNotAndThePreviousRun) {
    const fs::path file = dir / "siegeworks.log";
    EngineLog::SetEchoToStderr(false);
    ASSERT_TRUE(EngineLog::OpenFile(file));
    EngineLog::Plain("first run");
    EngineLog::CloseFile();

    ASSERT_TRUE(EngineLog::OpenFile(file));
    EngineLog::Plain("before the switch");
    EngineLog::SetEnabled(false);
    EngineLog::Warning("[Player] unreadable entry kept aside");
    EngineLog::Error("save rolled back");
    // Written through at once, without closing.
    EXPECT_EQ(ReadAll(file), "before the switch\nwarning: [Player] unreadable entry kept aside\nerror: save rolled back\n");
    // The += works on a copy and appends to the name without a separator, giving siegeworks.log.1,
    // while file itself stays unchanged.
    EXPECT_EQ(ReadAll(fs::path(file) += ".1"), "first run\n");

    // A third run keeps only the one before it.
    EngineLog::CloseFile();
    ASSERT_TRUE(EngineLog::OpenFile(file));
    // A result of 0 from rfind with start 0 means the text begins with this line, so the first run
    // is gone from the kept file.
    EXPECT_EQ(ReadAll(fs::path(file) += ".1").rfind("before the switch\n", 0), 0u);
    EXPECT_EQ(ReadAll(file), "");
}

TEST_F(LogFile, StandardErrorFollowsTheSwitchUnlessVerbose) {
    // The four rows are the whole truth table of enabled or verbose: only with both off is there
    // no echo.
    struct Case {
        bool enabled, verbose, expectEcho;
    } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        EngineLog::SetEnabled(c.enabled);
        EngineLog::SetVerbose(c.verbose);
        ::testing::internal::CaptureStderr();
        EngineLog::Plain("a line");
        std::string echoed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(echoed == "a line\n", c.expectEcho) << c.enabled << c.verbose << " got '" << echoed << "'";
    }
}

TEST_F(LogFile, AFileThatCannotBeOpenedLeavesTheLogWorking) {
    EngineLog::SetEchoToStderr(false);
    // A regular file stands where the path needs a folder, so the open must fail whatever the
    // user's rights are.
    std::ofstream(dir / "plain-file") << "x";
    EXPECT_FALSE(EngineLog::OpenFile(dir / "plain-file" / "siegeworks.log"));
    // Counters are static and may already hold lines from earlier tests, so the check compares
    // with the value before.
    int before = EngineLog::Count(engine::LogSeverity::Plain);
    EngineLog::Plain("still counted");
    EXPECT_EQ(EngineLog::Count(engine::LogSeverity::Plain), before + 1);
}
