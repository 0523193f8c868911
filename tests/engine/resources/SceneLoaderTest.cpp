// Whole scenes by name: progress to 0.9, held activation, the swap at the end of the frame that
// allows it, and the names that cannot load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "engine/scene/World.h"

namespace fs = std::filesystem;
using engine::SceneLoader;

namespace {

// Starts each test with Alpha instantiated, a Keeper object marked to outlive scene loads, and
// error lines from the log gathered in `errors`.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test so that tests don't share files. A parameterised test's
        // name contains a slash, as in "OneLineAndTheOldSceneStays/0", which gives a nested
        // directory that create_directories makes in full.
        root = fs::path(::testing::TempDir()) /
               ("scenes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "Scenes");
        Write("Alpha", R"({"name": "Alpha", "children": [{"name": "A1"}]})");
        Write("Beta", R"({"name": "Beta", "children": [{"name": "B1"}, {"name": "B2"}]})");
        Write("Broken", R"({"name": "Broken", "children": [)");
        Write("BadField", R"({"name": "BadField", "colour": 3})");
        world.GetResources().SetRoot(root);
        engine::EngineLog::SetEchoToStderr(false);
        // The callback holds `this`, so TearDown has to remove it before the fixture is destroyed.
        // The text arrives as a view and is copied into `errors` to outlast the call.
        listener = engine::EngineLog::AddListener([this](std::string_view text, engine::LogSeverity severity) {
            if (severity == engine::LogSeverity::Error) errors.emplace_back(text);
        });
        world.Instantiate(*world.GetResources().LoadPrototype("Scenes/Alpha"));
        keeper = world.CreateObject("Keeper");
        world.DontDestroyOnLoad(keeper);
    }
    void TearDown() override {
        engine::EngineLog::RemoveListener(listener);
        engine::EngineLog::SetEchoToStderr(true);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& json) { std::ofstream(root / "Scenes" / (name + ".json")) << json; }
    // A root already marked for destruction counts as gone, even while the world still lists it.
    bool HasRoot(const std::string& name) const {
        for (engine::SceneObject* r : world.GetRoots())
            if (r->GetName() == name && !r->IsDestroying()) return true;
        return false;
    }

    engine::World world;
    fs::path root;
    engine::SceneObject* keeper = nullptr;
    std::vector<std::string> errors;
    int listener = 0;
};

TEST_F(SceneLoading, ProgressReachesNineTenthsAndWaitsForActivation) {
    SceneLoader& loader = SceneLoader::Of(world);
    EXPECT_EQ(&SceneLoader::Of(world), &loader) << "one per world";
    EXPECT_EQ(loader.GetActiveSceneName(), "Alpha");
    auto op = loader.LoadSceneAsync("Beta");
    ASSERT_TRUE(op);
    // Set before the first step, so the load has no chance to activate on its own.
    op->allowSceneActivation = false;
    EXPECT_LT(op->progress(), 0.9f);
    float last = op->progress();
    // Ten steps leave time to reach 0.9 and then sit there, which is why the check inside accepts
    // equal values.
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
        EXPECT_GE(op->progress(), last) << "never goes back";
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(HasRoot("Alpha")) << "held: the old scene stays";

    op->allowSceneActivation = true;
    // A single step must be enough for the whole swap once activation is allowed.
    world.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(HasRoot("Alpha"));
    EXPECT_TRUE(HasRoot("Beta"));
    EXPECT_TRUE(HasRoot("Keeper")) << "marked to survive loads";
    // The loader has a root object of its own, which has to survive the swap it carries out.
    EXPECT_TRUE(HasRoot("SceneLoader"));
    EXPECT_EQ(loader.GetActiveSceneName(), "Beta");
    EXPECT_TRUE(errors.empty());
}

// `startsAtAll` separates names refused at the call, which return an empty operation, from scenes
// whose operation starts and then ends as failed.
struct BadName {
    const char* name;
    const char* reason;
    bool startsAtAll;
};

// Adds the parameter through WithParamInterface because SceneLoading already derives from Test,
// which TestWithParam would bring in a second time.
class UnloadableScenes : public SceneLoading, public ::testing::WithParamInterface<BadName> {};

TEST_P(UnloadableScenes, OneLineAndTheOldSceneStays) {
    const BadName& c = GetParam();
    auto op = SceneLoader::Of(world).LoadSceneAsync(c.name);
    EXPECT_EQ(static_cast<bool>(op), c.startsAtAll);
    // Steps even when no operation was returned, so that an error reported late or twice would
    // show up in the count below.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    if (op) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
    }
    // An ASSERT rather than an EXPECT, since the lines below index errors[0]. The count also
    // covers the load of Alpha in SetUp, which must log no error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[SceneLoader] cannot load scene '" + std::string(c.name) + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_TRUE(HasRoot("Alpha"));
}

// The first three names are turned down at the call. Broken and BadField have files, so they fail
// only after starting: Broken stops in mid-array, while BadField parses but carries a "colour"
// field that the error must name.
INSTANTIATE_TEST_SUITE_P(Table, UnloadableScenes, ::testing::Values(
    BadName{"Missing", "no Scenes/Missing.json", false},
    BadName{"../Outside", "not a scene name", false},
    BadName{"", "not a scene name", false},
    BadName{"Broken", "not valid JSON", true},
    BadName{"BadField", "colour", true}));

}  // namespace
