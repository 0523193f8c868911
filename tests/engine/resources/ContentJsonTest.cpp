/*
 * Checks that malformed JSON content fails with an error naming the asset, line and column, and
 * that the first such error is also kept in ContentFaults. The fixture writes small files into a
 * temporary directory, points the world's resources at it, and turns a thrown ContentError into
 * its message for comparison with the record. That record is shared by the whole process, so it is
 * cleared before and after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace fs = std::filesystem;

namespace {

class BrokenContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, so leftovers are removed before it is created.
        root = fs::temp_directory_path() / ("sw_content_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Proto");
        world.GetResources().SetRoot(root);
        engine::RegisterRenderAssetLoaders();
        engine::ContentFaults::Clear();
    }
    void TearDown() override {
        engine::ContentFaults::Clear();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    // Catches ContentError only; an exception of another type escapes and fails the test.
    std::string FailureOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "no error";
    }
    fs::path root;
    engine::World world;
};

}  // namespace

// Regression: a JSON syntax error said only "not valid JSON", and whoever swallowed the throw (a
// hook guard) left start-up none the wiser.
TEST_F(BrokenContent, JsonSyntaxErrorNamesFileLineAndColumnAndIsRecorded) {
    Write("Proto/Cell.json", "{\n  \"name\": \"Cell\",\n  \"components\": [\n    {\"type\" \"AudioSource\"}\n  ]\n}\n");
    Write("Proto/Shiny.mat", "{\"shader\": \"Unlit\",,}");
    struct Case {
        std::function<void()> load;
        const char* expected;
    } cases[] = {
        {[&] { world.GetResources().LoadPrototype("Proto/Cell"); }, "Proto/Cell: not valid JSON at line 4, column 25: "},
        {[&] { world.GetResources().Load<engine::MaterialAsset>("Proto/Shiny"); },
         "Proto/Shiny: not valid JSON at line 1, column 20: "},
    };
    for (const Case& c : cases) {
        // Without this the second case would be compared with the first case's fault, as a later
        // fault does not replace an earlier one.
        engine::ContentFaults::Clear();
        std::string message = FailureOf(c.load);
        // rfind from position 0 can match only at the start, so this is a prefix test that leaves
        // the parser's own wording after the colon open.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
        ASSERT_TRUE(engine::ContentFaults::First().has_value());
        EXPECT_EQ(*engine::ContentFaults::First(), message);
    }
}

TEST_F(BrokenContent, OnlyTheFirstFaultIsKeptAndGoodContentRecordsNone) {
    Write("Proto/Good.json", "{\"name\": \"Good\"}");
    Write("Proto/Bad.json", "{");
    Write("Proto/Worse.json", "[");
    EXPECT_NE(world.GetResources().LoadPrototype("Proto/Good"), nullptr);
    EXPECT_FALSE(engine::ContentFaults::First().has_value());
    // FailureOf swallows the throw so that the second bad load can run; the returned message is
    // not needed here.
    FailureOf([&] { world.GetResources().LoadPrototype("Proto/Bad"); });
    FailureOf([&] { world.GetResources().LoadPrototype("Proto/Worse"); });
    ASSERT_TRUE(engine::ContentFaults::First().has_value());
    EXPECT_EQ(engine::ContentFaults::First()->rfind("Proto/Bad: ", 0), 0u) << *engine::ContentFaults::First();
}
