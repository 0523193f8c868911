// One entry for database and bundle assets: path rules, the synchronous and asynchronous forms,
// and the hand-back of bundle units, over a bundle side of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "res/ResHelper.h"
#include "ResFixture.h"

using BaseFramework::AssetBundleUnit;
using BaseFramework::BundleAssetRequest;
using BaseFramework::IAssetBundleSource;
using BaseFramework::ResHelper;
using engine::LogSeverity;

namespace {

// Checks how ResHelper turns a path into a database name or a bundle request, and how it delivers
// assets and gives units back. The path rules are tested from a table; the loads run against a
// fake bundle source that the fixture registers with ResHelper. An asynchronous bundle load has
// two stages: the test hands over the unit with DeliverUnits, then the asset request counts down
// as frames are stepped. Releases and some callbacks are written to one shared event list, which
// is how their order is proved.
struct PathCase {
    const char* path;
    const char* name;
    const char* expected;
};

class ResourcesName : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResourcesName, MatchesTable) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ResHelper::GetResourcesName(c.path, c.name), c.expected);
}

// "Resources/UI/" loses "Resources/" and the name is appended, giving "UI/Icon". A path without
// that exact word, in that exact case, adds nothing: "Bundles/ui" with "Main" is just "Main".
INSTANTIATE_TEST_SUITE_P(Table, ResourcesName, ::testing::Values(
    PathCase{"Resources/UI/", "Icon", "UI/Icon"},
    PathCase{"Resources/Dialog/", "Main", "Dialog/Main"},
    PathCase{"Resources", "Icon", "Icon"},
    PathCase{"ResourcesX/", "a", "X/a"},                  // no "Resources/": every "Resources" goes
    PathCase{"Resources/A/Resources/B/", "n", "A/B/n"},   // every occurrence, not just the first
    PathCase{"Bundles/ui", "Main", "Main"},
    PathCase{"resources/UI/", "Icon", "Icon"}));

// The test is case-sensitive and needs no slash after the word, so "ResourcesX" counts as a
// database path too.
TEST(ResHelperPaths, IsResourcesIsAPrefixTest) {
    EXPECT_TRUE(ResHelper::IsResources("Resources"));
    EXPECT_TRUE(ResHelper::IsResources("ResourcesX"));
    EXPECT_FALSE(ResHelper::IsResources("resources/a"));
    EXPECT_FALSE(ResHelper::IsResources("Bundles/Resources"));
    EXPECT_FALSE(ResHelper::IsResources(""));
}

// A bundle side whose units are entries of its own table; assets come from a map, and an
// asynchronous load finishes after a set number of frames.
class FakeBundles : public IAssetBundleSource {
public:
    // The unit owns its assets, so pointers handed out stay valid as long as the fake source
    // lives. Clearing hasBundle makes a unit that is found but has nothing to load from.
    struct Unit {
        std::string name;
        bool hasBundle = true;
        std::map<std::string, std::unique_ptr<engine::TextAsset>> assets;
    };
    class Request : public BundleAssetRequest {
    public:
        Request(engine::Asset* asset, int frames) : _asset(asset), _frames(frames) {}
        // Compares before decrementing: starting at 2 it answers true, true, then false, which is
        // two waits before the result is taken.
        bool KeepWaiting() override { return _frames-- > 0; }
        engine::Asset* Result() override { return _asset; }

    private:
        engine::Asset* _asset;
        int _frames;
    };

    // Map entries do not move when others are added, so references and handles to earlier units
    // stay valid. Adding a name twice returns the same unit.
    Unit& Add(const std::string& name) {
        Unit& u = units[name];
        u.name = name;
        return u;
    }
    // An AssetBundleUnit pointer from this source is only a handle to a Unit. It must be cast back
    // before use and never read as a real AssetBundleUnit.
    static Unit* Of(AssetBundleUnit* unit) { return reinterpret_cast<Unit*>(unit); }
    AssetBundleUnit* Handle(Unit& unit) { return reinterpret_cast<AssetBundleUnit*>(&unit); }

    AssetBundleUnit* Load(const std::string& name) override {
        auto it = units.find(name);
        return it == units.end() ? nullptr : Handle(it->second);
    }
    void LoadAsync(const std::string& name, std::function<void(AssetBundleUnit*)> loadAction) override {
        // The unit is looked up now but delivered later. An unknown name queues nothing, so its
        // callback never runs.
        if (auto* unit = Load(name)) pendingLoads.push_back([unit, loadAction] { loadAction(unit); });
    }
    // Only records the call; the unit stays loadable, and its place in the list shows whether the
    // callback came first.
    void Release(AssetBundleUnit* unit) override { events.push_back("release " + Of(unit)->name); }
    std::string GetName(const AssetBundleUnit& unit) override { return reinterpret_cast<const Unit&>(unit).name; }
    bool HasBundle(const AssetBundleUnit& unit) override { return reinterpret_cast<const Unit&>(unit).hasBundle; }
    engine::Asset* LoadAsset(AssetBundleUnit& unit, std::type_index type, const std::string& name) override {
        // Types are compared exactly, so asking for a Prototype under a text asset's name gives
        // null.
        if (type != std::type_index(typeid(engine::TextAsset))) return nullptr;
        auto& assets = reinterpret_cast<Unit&>(unit).assets;
        auto it = assets.find(name);
        return it == assets.end() ? nullptr : it->second.get();
    }
    std::shared_ptr<BundleAssetRequest> LoadAssetAsync(AssetBundleUnit& unit, std::type_index type,
                                                       const std::string& name) override {
        // A missing asset still yields a request, which waits its frames and then results in null.
        return std::make_shared<Request>(LoadAsset(unit, type, name), asyncFrames);
    }
    /// Delivers the units asked for asynchronously.
    void DeliverUnits() {
        // The list is emptied before the callbacks run, so one that asks for another load adds to
        // the next delivery and does not disturb this loop.
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& load : loads) load();
    }

    std::map<std::string, Unit> units;
    std::vector<std::function<void()>> pendingLoads;
    std::vector<std::string> events;
    int asyncFrames = 2;
};

class ResHelperLoads : public restest::ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        FakeBundles::Unit& ui = bundles.Add("bundles/ui");
        auto asset = std::make_unique<engine::TextAsset>();
        asset->bytes = "from the bundle";
        ui.assets["Title"] = std::move(asset);
        bundles.Add("bundles/empty").hasBundle = false;
        // ResHelper keeps pointing at this fixture's member, so TearDown has to take it back
        // before the fixture is destroyed.
        ResHelper::SetBundleSource(&bundles);
    }
    void TearDown() override {
        ResHelper::SetBundleSource(nullptr);
        ResFixture::TearDown();
    }
    // At the default step, ten frames make one second, which the delayed release test relies on.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    FakeBundles bundles;
    std::vector<std::string> trace;
};

TEST_F(ResHelperLoads, ChoosesTheDatabaseOrABundleByPath) {
    WriteFile("Dialog/Note.txt", "from the database");
    auto* fromDatabase = ResHelper::LoadAsset<engine::TextAsset>("Resources/Dialog/", "Note");
    ASSERT_NE(fromDatabase, nullptr);
    EXPECT_EQ(fromDatabase->text(), "from the database");
    auto* fromBundle = ResHelper::LoadAsset<engine::TextAsset>("bundles/ui", "Title");
    ASSERT_NE(fromBundle, nullptr);
    EXPECT_EQ(fromBundle->text(), "from the bundle");
    EXPECT_EQ(ResHelper::LoadAsset<engine::Prototype>("bundles/ui", "Title"), nullptr) << "an asset of another kind";
    EXPECT_TRUE(bundles.events.empty()) << "the plain load keeps its unit";
}

TEST_F(ResHelperLoads, MissingUnitOrBundleWarnsWithTheUnitName) {
    EXPECT_EQ(ResHelper::LoadAsset<engine::TextAsset>("bundles/none", "Title"), nullptr);
    // An unknown unit has no name to print, hence the two spaces; a unit without a bundle is named
    // below.
    EXPECT_EQ(Count(LogSeverity::Warning, "[ResHelper] Load Asset Title from  is null"), 1);
    EXPECT_EQ(ResHelper::LoadAsset<engine::TextAsset>("bundles/empty", "Title"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Warning, "[ResHelper] Load Asset Title from bundles/empty is null"), 1);

    ResHelper::SetBundleSource(nullptr);
    EXPECT_EQ(ResHelper::LoadAsset<engine::TextAsset>("bundles/ui", "Title"), nullptr);
    // Having no bundle source is reported like an unknown unit, so the same line is now counted a
    // second time.
    EXPECT_EQ(Count(LogSeverity::Warning, "[ResHelper] Load Asset Title from  is null"), 2);
}

TEST_F(ResHelperLoads, ReleaseAfterASynchronousLoadWaitsOneSecond) {
    AssetBundleUnit* unit = ResHelper::LoadAssetBundleUnit("bundles/ui");
    ASSERT_NE(unit, nullptr);
    // The last argument asks for the unit to be released after the load.
    auto* asset = ResHelper::LoadAssetFromAssetBundleUnit<engine::TextAsset>(unit, "Title", true);
    ASSERT_NE(asset, nullptr);
    Frames(9);  // 0.9 s
    EXPECT_TRUE(bundles.events.empty());
    // Eleven frames make 1.1 s, one step beyond the limit, so rounding in the summed time cannot
    // decide the result.
    Frames(2);
    EXPECT_EQ(bundles.events, std::vector<std::string>{"release bundles/ui"});
    EXPECT_EQ(Count(LogSeverity::Plain, "[ResHelper] Release asset bundle unit by time delay"), 1);
}

TEST_F(ResHelperLoads, DatabaseAsyncLoadAnswersOnALaterFrame) {
    WriteFile("Dialog/Note.txt", "later");
    std::string got = "not called";
    ResHelper::LoadAssetAsync<engine::TextAsset>("Resources/Dialog/", "Note", [&](engine::TextAsset* a) {
        got = a ? a->text() : "nothing";
    }, true);
    EXPECT_EQ(got, "not called");
    Frames(2);
    EXPECT_EQ(got, "later");
    EXPECT_TRUE(bundles.events.empty()) << "release plays no part for database paths";

    std::string missing = "not called";
    ResHelper::LoadAssetAsync<engine::TextAsset>("Resources/Dialog/", "Missing", [&](engine::TextAsset* a) {
        missing = a ? a->text() : "nothing";
    });
    Frames(2);
    EXPECT_EQ(missing, "nothing");
}

TEST_F(ResHelperLoads, BundleAsyncLoadDeliversBeforeItReleases) {
    ResHelper::LoadAssetAsync<engine::TextAsset>("bundles/ui", "Title", [&](engine::TextAsset* a) {
        bundles.events.push_back(a ? "got " + a->text() : "got nothing");
    }, true);
    EXPECT_TRUE(bundles.events.empty());
    bundles.DeliverUnits();
    EXPECT_TRUE(bundles.events.empty()) << "the asset itself loads in the background";
    // Two frames of waiting fit well within four. These are only 0.4 s, so here the release
    // follows the callback without the one-second delay of the synchronous form.
    Frames(4);
    EXPECT_EQ(bundles.events, (std::vector<std::string>{"got from the bundle", "release bundles/ui"}));
}

TEST_F(ResHelperLoads, AsyncLoadWithoutABundleStillCallsBack) {
    AssetBundleUnit* empty = ResHelper::LoadAssetBundleUnit("bundles/empty");
    int calls = 0;
    // A dummy non-null value, never followed, so that a delivered null can be told from no
    // delivery.
    engine::TextAsset* got = reinterpret_cast<engine::TextAsset*>(1);
    ResHelper::LoadAssetFromAssetBundleUnitAsync<engine::TextAsset>(empty, "Title", [&](engine::TextAsset* a) {
        ++calls;
        got = a;
    }, true);
    EXPECT_EQ(calls, 1) << "at once";
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(Count(LogSeverity::Warning, "[ResHelper] Load Asset Title from bundles/empty is null"), 1);
    Frames(3);
    EXPECT_TRUE(bundles.events.empty()) << "nothing to release";

    // A bundle that never arrives: nobody calls back.
    ResHelper::LoadAssetAsync<engine::TextAsset>("bundles/none", "Title", [&](engine::TextAsset*) { ++calls; });
    bundles.DeliverUnits();
    Frames(3);
    // Still 1 from the first part: the unknown bundle was never queued, so there was nothing to
    // deliver.
    EXPECT_EQ(calls, 1);
}

// Here the bundle exists and only the asset is absent, so null arrives through the request after
// its frames, not at once as for a unit without a bundle. The last argument is false, so no
// release may follow.
TEST_F(ResHelperLoads, AssetMissingFromTheBundleArrivesAsNothing) {
    AssetBundleUnit* unit = ResHelper::LoadAssetBundleUnit("bundles/ui");
    std::string got = "not called";
    ResHelper::LoadAssetFromAssetBundleUnitAsync<engine::TextAsset>(unit, "Absent", [&](engine::TextAsset* a) {
        got = a ? a->text() : "nothing";
    }, false);
    Frames(4);
    EXPECT_EQ(got, "nothing");
    EXPECT_TRUE(bundles.events.empty());
}

}  // namespace
