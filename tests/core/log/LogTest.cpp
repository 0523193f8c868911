/*
 * Checks how log calls become finished lines: tag and placeholder formatting, severity, level
 * filtering, and delivery to listeners that log themselves. The fixture registers a listener that
 * collects each delivered line with its severity, and the tests compare that list with what they
 * logged. Level, echo and listeners are process-wide state, so whatever a test changes has to be
 * put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/Log.h"
#include "engine/core/Log.h"

using BaseFramework::Log;
using engine::EngineLog;
using engine::LogSeverity;

namespace {

struct Line {
    std::string text;
    LogSeverity severity;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLog::SetEchoToStderr(false);
        // The view is copied into a string because the text behind it is written over by the
        // thread's next line.
        handle = EngineLog::AddListener([this](std::string_view m, LogSeverity s) { lines.push_back({std::string(m), s}); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        EngineLog::RemoveListener(handle);
        EngineLog::SetEchoToStderr(true);
        Log::logLevel(Log::LogLevel::Verbose);
    }
    std::vector<Line> lines;
    int handle = 0;
};

}  // namespace

TEST_F(LogTest, FormatsTagAndPlaceholdersAtTheMatchingSeverity) {
    Log::W("Pool<TextHUD>", "{0} pool have unusefulness data!", "TextHUD");
    Log::I("CoroutineTaskManager", "Recycle coroutine task [{0}]", std::string("Bomb_delay_0.4"));
    Log::E("MonoPool", "[MonoPool] [Pop], {0}, {1}, this pool UnInit", "BombGo", 7);
    // Indices pick arguments by position, not order: {1} takes true, printed as True, and {0}
    // takes 1.5.
    Log::D("T", "kept {1} {0} {2}", 1.5f, true);  // a placeholder beyond the list stays as written
    Log::V("T", "{0} no arguments: {braces} stay");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "[Pool<TextHUD>] TextHUD pool have unusefulness data!");
    EXPECT_EQ(lines[0].severity, LogSeverity::Warning);
    EXPECT_EQ(lines[1].text, "[CoroutineTaskManager] Recycle coroutine task [Bomb_delay_0.4]");
    EXPECT_EQ(lines[1].severity, LogSeverity::Plain);
    EXPECT_EQ(lines[2].text, "[MonoPool] [MonoPool] [Pop], BombGo, 7, this pool UnInit");
    EXPECT_EQ(lines[2].severity, LogSeverity::Error);
    EXPECT_EQ(lines[3].text, "[T] kept True 1.5 {2}");
    EXPECT_EQ(lines[4].text, "[T] {0} no arguments: {braces} stay");
}

TEST_F(LogTest, LevelFiltersLowerLinesAndTheEngineSwitchOnlyMutesOutput) {
    Log::logLevel(Log::LogLevel::Warn);
    Log::I("T", "hidden");
    Log::W("T", "shown");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "[T] shown");
    // TearDown does not restore this switch, so the test turns it back on itself.
    EngineLog::SetEnabled(false);
    Log::E("T", "still heard by listeners");
    EngineLog::SetEnabled(true);
    EXPECT_EQ(lines.size(), 2u);
}

// Each thread writes its lines in one kept text: a listener that logs while a line is delivered
// must not write over the line the listeners after it still read.
TEST_F(LogTest, ALineLoggedByAListenerLeavesTheLineBeingDeliveredWhole) {
    bool echoed = false;
    const int echo = EngineLog::AddListener([&](std::string_view m, LogSeverity) {
        // The line logged below reaches this listener too; the flag stops endless recursion.
        if (echoed) return;
        echoed = true;
        Log::I("Echo", "heard a line of " + std::to_string(m.size()) + " bytes, and this one is longer than it");
    });
    std::vector<std::string> late;
    const int after = EngineLog::AddListener([&](std::string_view m, LogSeverity) { late.emplace_back(m); });
    Log::I("Battle", "the building fell");
    // Both listeners hold references to locals, so they go before an ASSERT can return early.
    EngineLog::RemoveListener(echo);
    EngineLog::RemoveListener(after);
    ASSERT_EQ(late.size(), 2u);
    // The echo comes first because it is delivered in full inside the first listener's call,
    // before the later listener gets the outer line.
    EXPECT_EQ(late[0], "[Echo] heard a line of 26 bytes, and this one is longer than it");
    EXPECT_EQ(late[1], "[Battle] the building fell");
    Log::I("Battle", "a short one");
    EXPECT_EQ(lines.back().text, "[Battle] a short one") << "the kept text is written over, not appended to";
}
