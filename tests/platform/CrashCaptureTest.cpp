/*
 * Checks that failures reach the handler in CrashCapture::onPostException as a condition and a
 * trace. Error lines of the log, exceptions logged with a context and exceptions raised as
 * unhandled feed it; warnings and information do not. CleanStackTrace is tried on its own, and the
 * death test follows an escaping exception until the process ends. Init has to come before the
 * failures, and the handler is shared state that the fixture sets and clears around its tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "engine/core/UnhandledException.h"
#include "platform/CrashCapture.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;

namespace {

struct Report {
    std::string condition, trace;
};

class Crash : public ::testing::Test {
protected:
    void SetUp() override {
        CrashCapture::Init();
        CrashCapture::Init();  // a second call adds nothing
        CrashCapture::onPostException = [this](const std::string& c, const std::string& t) { reports.push_back({c, t}); };
    }
    // The handler captures this fixture, so it must be cleared before the fixture and its reports
    // are destroyed.
    void TearDown() override { CrashCapture::onPostException = nullptr; }
    testsupport::LogCapture quiet;
    std::vector<Report> reports;
};

TEST_F(Crash, StackLinesAreTidied) {
    struct Case {
        const char* trace;
        const char* cleaned;
    };
    // Kept lines lose their outer spaces and end in a newline; blank lines and the constructor,
    // generic list and ShimEnumerator lines are dropped. In the bomb line the path is cut to begin
    // at /Assets, and the colon before 42 stays.
    const Case cases[] = {
        {"", "Empty"},
        {"Game.Bomb:Explode () (at /home/dev/Assets/Scripts/Bomb.cs:42)",
         "Game.Bomb.Explode () (at /Assets/Scripts/Bomb.cs:42)\n"},
        {"Game.Bomb:Explode ()", "Game.Bomb.Explode ()\n"},
        {"  a:b  \n\n\r\n  c  \n", "a.b\nc\n"},
        {"Foo..ctor ()\nSystem.Collections.Generic.List:Add\nShimEnumerator:Next\nkept:line", "kept.line\n"},
        {"(at /assets/x.cs:1)", "(at /assets/x.cs.1)\n"},  // "(at" at the very start: colons only
    };
    for (const Case& c : cases) EXPECT_EQ(CrashCapture::CleanStackTrace(c.trace), c.cleaned) << c.trace;
}

TEST_F(Crash, ErrorLinesOfTheLogAreReportedWithTheirStack) {
    Log::W("Tag", "only a warning");
    Log::I("Tag", "only information");
    ASSERT_TRUE(reports.empty());
    Log::E("Tag", "it broke");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, "[Tag] it broke");
    // Empty is what an empty stack text is tidied to, so a real stack was passed here.
    EXPECT_NE(reports[0].trace, "Empty");
    EXPECT_EQ(reports[0].trace.find(':'), std::string::npos);  // colons turned into points
    engine::EngineLog::Exception("bad cast", "Root/Child");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].condition, "bad cast (in Root/Child)");
}

TEST_F(Crash, UnhandledExceptionsAreReportedByTypeAndMessage) {
    const std::vector<engine::StackFrame> stack = {{"game::Catapult::Shot(float, int)", "siegeworks"},
                                                   {"main", "siegeworks"},
                                                   {"0x4012ab", ""}};
    engine::UnhandledException::Raise(std::make_exception_ptr(std::runtime_error("out of bombs")), stack);
    engine::UnhandledException::Raise(std::make_exception_ptr(42), {});
    // A null pointer holds no exception and adds no report, so the count below stays at two.
    engine::UnhandledException::Raise(nullptr, {});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].condition, "AppDomain-exception runtime_error\nout of bombs");
    // Only the last :: before the method name becomes a point, and the module names are left out.
    EXPECT_EQ(reports[0].trace, "game::Catapult.Shot (float, int) \nmain () \n0x4012ab () \n");
    // A thrown int has no message, so nothing follows the newline.
    EXPECT_EQ(reports[1].condition, "AppDomain-exception int\n");
}

// The process still ends as it did, after the report.
TEST(CrashDeath, AnUncaughtExceptionIsReportedThenTheProcessEnds) {
    // The threadsafe style starts the test binary afresh for the child instead of just continuing
    // from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CrashCapture::Init();
            CrashCapture::onPostException = [](const std::string& c, const std::string&) {
                std::fprintf(stderr, "reported: %s\n", c.c_str());
            };
            // Nothing may catch it on its way out (the test framework would).
            void (*volatile thrower)() = [] { throw std::logic_error("no catapult"); };
            [thrower]() noexcept { thrower(); }();
        },
        "reported: AppDomain-exception logic_error\nno catapult");
}

}  // namespace
