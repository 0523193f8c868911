// The bundle set built from tests/res/bundles by tools/bundles, loaded back through the bundle
// manager and ResHelper: every asset kind, dependencies, reference counts, asynchronous loads,
// and the damaged files that must give one tagged line and nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/BundleArchive.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Ref.h"
#include "res/AssetBundleManager.h"
#include "res/ResHelper.h"
#include "res/RijndaelCryptUtil.h"
#include "ResFixture.h"

using BaseFramework::AssetBundleManager;
using BaseFramework::AssetBundleUnit;
using BaseFramework::ResHelper;
using BaseFramework::RijndaelCryptUtil;
using engine::LogSeverity;
namespace fs = std::filesystem;

namespace {

// Checks the bundle manager and ResHelper against a private copy of the built bundle set, so a
// test may damage or delete files without touching the build. Each test starts with a new manager
// that has just read the manifest, then loads from three bundles: "level" needs "ui" and "common",
// and "ui" needs "common". Results are judged by the pointers handed back, the reference counts
// and the recorded log lines. Asynchronous loads move on only as the test steps the world. The
// damaged files form one table that is run through both the synchronous and the asynchronous path.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content. The stream is a temporary, closed at the end of the statement, so
// the bytes are on disk before the next load reads the file.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class Bundles : public restest::ResFixture {
protected:
    // The order matters: the base makes the empty root, the bundles are copied into it, and the
    // path is set before Fresh(), because the new manager reads its manifest from there.
    void SetUp() override {
        ResFixture::SetUp();
        streaming = root / "StreamingAssets";
        fs::copy(fs::path(SIEGEWORKS_BINARY_DIR) / "test-content" / "StreamingAssets", streaming,
                 fs::copy_options::recursive);
        engine::Application::SetStreamingAssetsPath(streaming.string());
        engine::RegisterRenderAssetLoaders();  // as the game does at start
        Fresh();
    }
    // The manager lets go of its bundles and the global path is cleared before the base deletes
    // the folder, so nothing carries over into the next test.
    void TearDown() override {
        manager->Dispose();
        engine::Application::SetStreamingAssetsPath("");
        ResFixture::TearDown();
    }
    /// A new manager, which reads the manifest again.
    void Fresh() {
        // The old manager is disposed before instance() is asked again, and the pointer is stored
        // anew because the earlier one must not be used any more.
        AssetBundleManager::instance()->Dispose();
        manager = AssetBundleManager::instance();
    }
    using ResFixture::Count;
    // Gives 0 for a bundle that is not cached, so 0 alone does not tell "unloaded" from "never
    // loaded". The using line above is needed because this overload would otherwise hide the
    // log-counting Count of the base.
    int Count(const std::string& name) {
        AssetBundleUnit* unit = manager->GetFormCache(name);
        return unit ? unit->referenceCount() : 0;
    }
    // The order is level, ui, common in each expectation below.
    std::vector<int> Counts() { return {Count(std::string("level")), Count(std::string("ui")), Count(std::string("common"))}; }
    // Each frame is 0.02 s, so Frames(20) covers 0.4 s of world time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    // Reads the file the bundles were built from, so a comparison covers both packing and loading.
    static std::string Source(const std::string& path) {
        return ReadAll(fs::path(SIEGEWORKS_SOURCE_DIR) / "tests" / "res" / "bundles" / path);
    }

    fs::path streaming;
    AssetBundleManager* manager = nullptr;
};

TEST_F(Bundles, ManifestGivesEveryDependency) {
    ASSERT_TRUE(manager->HasManifest());
    // Vector equality also fixes the order of the list, not just its members.
    EXPECT_EQ(manager->GetDependencies("level"), (std::vector<std::string>{"ui", "common"}));
    EXPECT_EQ(manager->GetDependencies("ui"), (std::vector<std::string>{"common"}));
    EXPECT_EQ(manager->GetDependencies("common"), std::vector<std::string>{});
    EXPECT_EQ(manager->GetFormCache("StreamingAssets"), nullptr) << "the manifest bundle is given back";
}

TEST_F(Bundles, ResHelperLoadsEveryAssetKindFromTheBuiltBundles) {
    auto* bytes = ResHelper::LoadAsset<engine::TextAsset>("level", "Data/Level");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->bytes, Source("level/Data/Level.bytes")) << "binary bytes kept exactly";
    auto* title = ResHelper::LoadAsset<engine::TextAsset>("ui", "Text/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Siegeworks");

    auto* picture = ResHelper::LoadAsset<engine::TextureAsset>("common", "Pics/Red");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture->Width(), 2);
    EXPECT_EQ(picture->texture->GetImage().GetPixel(1, 1).r, 1.0f);

    // The material lives in "ui", its picture in "common": found through the dependency.
    auto* material = ResHelper::LoadAsset<engine::MaterialAsset>("ui", "Materials/Tinted");
    ASSERT_NE(material, nullptr);
    // Comparing pointers shows that the material shares the texture already loaded from "common"
    // and does not get a second copy.
    EXPECT_EQ(material->material->GetMainTexture().get(), picture->texture.get());

    auto* panel = ResHelper::LoadAsset<engine::Prototype>("ui", "Prototypes/Panel");
    ASSERT_NE(panel, nullptr);
    // This must be an ASSERT, since the lines below index both children.
    ASSERT_EQ(panel->root->GetTransform()->GetChildren().size(), 2u);
    EXPECT_FALSE(panel->root->GetTransform()->GetChildren()[1]->GetSceneObject()->IsActiveSelf());
    engine::SceneObject* copy = world.Instantiate(*panel->root);
    EXPECT_EQ(copy->GetTransform()->GetChildren()[0]->GetSceneObject()->GetName(), "Title");

    EXPECT_EQ(ResHelper::LoadAsset<engine::TextAsset>("ui", "Text/Absent"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Warning, "[AssetBundle] no asset 'Text/Absent'"), 1);
    EXPECT_EQ(ResHelper::LoadAsset<engine::TextureAsset>("ui", "Text/Title"), nullptr) << "a file of another kind";
}

TEST_F(Bundles, TwoLoadsNeedTwoReleases) {
    // level's list is {ui, common}; ui, loaded as part of it, lists {common} itself.
    AssetBundleUnit* level = manager->Load("level");
    ASSERT_NE(level, nullptr);
    // One load of level counts common twice, once from level's own list and once from ui's, while
    // level and ui get one each.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(manager->Load("level"), level);
    // Loading a cached bundle walks the same lists again, so each count doubles: 1, 1, 2 becomes
    // 2, 2, 4.
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 4}));

    manager->ExportCurrentMessage();
    // Cached in the order they finished loading: dependencies first.
    EXPECT_EQ(Count(LogSeverity::Plain, "AssetBundle path:common, referenceCount:4\nAssetBundle path:ui, referenceCount:2\n"
                                        "AssetBundle path:level, referenceCount:2\n"),
              1);

    // A release takes back exactly what one load added: 2, 2, 4 returns to 1, 1, 2.
    manager->Release(level, false);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 2})) << "after one release all stay loaded";
    ASSERT_NE(level->assetBundle()->LoadAsset<engine::TextAsset>("Data/Level"), nullptr);
    manager->Release(level, false);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(manager->GetFormCache("level"), nullptr);
    for (const char* name : {"level", "ui", "common"})
        EXPECT_EQ(Count(LogSeverity::Plain, std::string("[AssetBundleManager] unload ") + name), 1) << name;
    EXPECT_EQ(level->referenceCount(), 0);
    EXPECT_EQ(level->assetBundle(), nullptr) << "the unit is reset, and still safe to hold";
    manager->Release(level, false);  // one release too many: the reset unit only logs its unload
    // Without a text part this counts every warning of the test, so the surplus release must have
    // stayed quiet too.
    EXPECT_EQ(Count(LogSeverity::Warning), 0);
}

TEST_F(Bundles, ReleaseSkipsADependencyNoLongerCached) {
    AssetBundleUnit* ui = manager->Load("ui");
    // Unload takes common out of the cache although ui still counts on it, so the release below
    // meets a listed dependency that is gone.
    manager->Unload(manager->GetFormCache("common"), false);
    manager->Release(ui, false);
    EXPECT_EQ(manager->GetFormCache("ui"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Warning), 0);
}

TEST_F(Bundles, ReleaseWithUnloadDestroysWhatWasTakenOut) {
    auto* panel = ResHelper::LoadAsset<engine::Prototype>("ui", "Prototypes/Panel");
    ASSERT_NE(panel, nullptr);
    // The prototype may go away with its bundle, so the tree is watched through a Ref, which turns
    // false once the object is destroyed.
    engine::Ref<engine::SceneObject> tree = panel->root;
    auto* hello = ResHelper::LoadAsset<engine::TextAsset>("common", "Text/Hello");
    ASSERT_NE(hello, nullptr);
    manager->Release("ui", true);  // ui had one reference: unloaded with its objects
    EXPECT_FALSE(tree) << "the prototype tree is freed";
    EXPECT_EQ(Count(std::string("ui")), 0);
    // common still has its own load plus ui's; give both back, keeping the objects.
    manager->Release("common", false);
    manager->Release("common", false);
    EXPECT_EQ(Count(std::string("common")), 0);
    EXPECT_EQ(hello->text(), "hello from common") << "kept objects stay usable";
    // The world's resource database knows a bundle asset as "bundle:name" and still returns the
    // same object after its bundle was released.
    EXPECT_EQ(world.GetResources().Load<engine::TextAsset>("common:Text/Hello"), hello);
}

TEST_F(Bundles, AsyncLoadsAnswerOnLaterFramesAndCountAsOneRequest) {
    AssetBundleUnit* got = nullptr;
    // The callback must not run inside this call or on the first frame; both are checked before
    // the longer wait.
    manager->LoadAsync("level", [&](AssetBundleUnit* unit) { got = unit; });
    EXPECT_EQ(got, nullptr);
    Frames(1);
    EXPECT_EQ(got, nullptr);
    Frames(20);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "level");
    // Unlike the synchronous load, which gives common 2, the asynchronous one counts each bundle
    // of the request once.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Count(LogSeverity::Plain, "[AssetBundleManager] load level"), 1);

    // Cached now: answered at once, counted on it and its list.
    AssetBundleUnit* again = nullptr;
    manager->LoadAsync("level", [&](AssetBundleUnit* unit) { again = unit; });
    EXPECT_EQ(again, got);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 2}));
    manager->Release(got, false);
    manager->Release(got, false);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Bundles, ResHelperAsyncLoadDeliversThenGivesTheBundleBack) {
    // The starting text tells a callback that never ran from one that ran with null, which would
    // give "nothing".
    std::string got = "not called";
    ResHelper::LoadAssetAsync<engine::TextAsset>("ui", "Text/Title", [&](engine::TextAsset* a) {
        got = a ? a->text() : "nothing";
    }, true);
    Frames(1);
    EXPECT_EQ(got, "not called");
    Frames(30);
    EXPECT_EQ(got, "Siegeworks");
    EXPECT_EQ(manager->GetFormCache("ui"), nullptr) << "released after delivery";
    EXPECT_EQ(manager->GetFormCache("common"), nullptr);
}

// One way to spoil a bundle file. The damage is done in place, the reason is text the warning must
// contain, and the name ends up in the test's name, so it may hold only letters, digits and
// underscores.
struct BrokenFile {
    const char* name;
    void (*damage)(const fs::path& file);
    const char* reason;
};

// Encrypts the given plain bytes and overwrites the file, so damage can sit inside an encryption
// layer that is itself well formed.
void Reencrypt(const fs::path& file, const std::string& plain, std::string_view key) {
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    auto cipher = RijndaelCryptUtil::Encrypt(bytes, key);
    WriteAll(file, std::string(cipher.begin(), cipher.end()));
}

// The rows reach successive stages of loading: reading, block length, padding, archive format,
// entry ranges. Cutting 5 bytes from a 64-byte file leaves 59, which is three blocks and 11 bytes,
// so the length check fails. Cutting 16 leaves 48, still whole blocks, but the last one no longer
// ends in padding.
const BrokenFile BROKEN[] = {
    {"Missing", [](const fs::path& f) { fs::remove(f); }, "cannot read"},
    {"Empty", [](const fs::path& f) { WriteAll(f, ""); }, ""},
    {"CutMidBlock", [](const fs::path& f) { std::string b = ReadAll(f); WriteAll(f, b.substr(0, b.size() - 5)); },
     "whole number of 16-byte blocks"},
    {"CutAtABlock", [](const fs::path& f) { std::string b = ReadAll(f); WriteAll(f, b.substr(0, b.size() - 16)); },
     "bad padding"},
    {"BadPadding", [](const fs::path& f) { std::string b = ReadAll(f); b.back() ^= 0x33; WriteAll(f, b); }, "bad padding"},
    {"WrongKey", [](const fs::path& f) {
         // The content is decrypted first and encrypted again under another key, so the length
         // stays valid and only the padding check can notice.
         std::string error;
         auto plain = RijndaelCryptUtil::TryDecrypt(ReadAll(f), "", error);
         Reencrypt(f, *plain, "another key of thirty-two bytes!");
     }, "bad padding"},
    {"NotAnArchive", [](const fs::path& f) { Reencrypt(f, "just some text", ""); }, "not an asset bundle archive"},
    {"CutArchive", [](const fs::path& f) {
         // The cut is made in the plain archive before encrypting it again. Decryption therefore
         // succeeds, and it is the archive reader that finds an entry reaching beyond the data.
         std::string error;
         auto plain = RijndaelCryptUtil::TryDecrypt(ReadAll(f), "", error);
         Reencrypt(f, plain->substr(0, plain->size() - 3), "");
     }, "run past the end"},
};

// Runs two tests over eight rows, each with its own copied folder, so damage from one row cannot
// reach another.
class BrokenBundles : public Bundles, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenBundles, SynchronousLoadGivesOneWarningAndNothing) {
    // "common" has no dependencies, so the log speaks of this one file. The manifest was read in
    // SetUp and is not affected.
    GetParam().damage(streaming / "common");
    EXPECT_EQ(manager->Load("common"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Warning, "[AssetBundleManager] load asset bundle common error! "), 1);
    EXPECT_EQ(Count(LogSeverity::Warning, GetParam().reason), 1);
    EXPECT_EQ(Count(LogSeverity::Warning) + Count(LogSeverity::Error), 1) << "one line in all";
    EXPECT_EQ(manager->GetFormCache("common"), nullptr) << "nothing cached";
    // Comes after the line counts on purpose, because ResHelper logs a warning of its own when it
    // gets no unit.
    EXPECT_EQ(ResHelper::LoadAsset<engine::TextAsset>("common", "Text/Hello"), nullptr);
}

// A failed asynchronous load is logged as an error, not a warning, and its callback never runs, so
// a caller cannot learn of the failure from the callback.
TEST_P(BrokenBundles, AsynchronousLoadGivesOneErrorAndNoCallback) {
    GetParam().damage(streaming / "common");
    int calls = 0;
    manager->LoadAsync("common", [&](AssetBundleUnit*) { ++calls; });
    Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Count(LogSeverity::Error, "[AssetBundleManager] load asset bundle common "), 1);
    EXPECT_EQ(Count(LogSeverity::Warning) + Count(LogSeverity::Error), 1) << "one line in all";
    EXPECT_EQ(manager->GetFormCache("common"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenBundles, ::testing::ValuesIn(BROKEN),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bundles, ANameLeadingOutOfTheFolderIsRefused) {
    // The file outside is an intact bundle, so only the name can be the reason for the refusal.
    WriteAll(root / "outside", ReadAll(streaming / "common"));
    EXPECT_EQ(manager->Load("../outside"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Warning, "load asset bundle ../outside error! not a bundle name"), 1);
}

TEST_F(Bundles, WithoutAManifestBundlesLoadWithoutDependencies) {
    // SetUp has already read the manifest, so the file is removed first and Fresh() then makes a
    // manager that cannot find it.
    fs::remove(streaming / "StreamingAssets");
    Fresh();
    EXPECT_FALSE(manager->HasManifest());
    EXPECT_EQ(Count(LogSeverity::Warning, "load asset bundle StreamingAssets error!"), 1);
    AssetBundleUnit* ui = manager->Load("ui");
    ASSERT_NE(ui, nullptr);
    // An unset list means the dependencies are unknown, which differs from the empty list the
    // manifest gives for "common".
    EXPECT_FALSE(ui->dependencies.has_value());
    EXPECT_EQ(manager->GetFormCache("common"), nullptr);
    // The material's picture is in a bundle nobody loaded: the material is refused with its path.
    EXPECT_EQ(ResHelper::LoadAsset<engine::MaterialAsset>("ui", "Materials/Tinted"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Error, "Materials/Tinted"), 1);
}

}  // namespace
