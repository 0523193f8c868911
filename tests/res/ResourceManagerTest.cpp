// Assets by path through the plain facade and the data registry.
#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "res/DataHub.h"
#include "res/ResourceManager.h"
#include "ResFixture.h"

using BaseFramework::DataHub;
using BaseFramework::ResourceManager;
using engine::LogSeverity;

namespace {

// Loads text and material assets by extensionless path, and data assets by type alone, from small
// files that each test writes into the fixture's content folder. The path tests check caching, a
// fresh read after an unload, and null for bad input. The registry tests check lookup by type and
// order, and what happens on a miss or a second registration. The registry is static state, so it
// is emptied before and after each test.
class Resources : public restest::ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        DataHub::Clear();
    }
    void TearDown() override {
        // The registration test stores addresses of its own locals, which are gone by the time
        // this runs; clearing drops those pointers.
        DataHub::Clear();
        ResFixture::TearDown();
    }
};

TEST_F(Resources, LoadsCachesAndUnloads) {
    WriteFile("Data/Note.txt", "first");
    auto* note = ResourceManager::LoadAsset<engine::TextAsset>("Data/Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "first");
    EXPECT_EQ(ResourceManager::LoadAsset<engine::TextAsset>("Data/Note"), note);

    // The file changes before the unload, so "second" can come only from a new read.
    WriteFile("Data/Note.txt", "second");
    ResourceManager::UnloadAsset(note);
    auto* again = ResourceManager::LoadAsset<engine::TextAsset>("Data/Note");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "second") << "the unloaded asset is read afresh";

    EXPECT_EQ(ResourceManager::LoadAsset<engine::TextAsset>("Data/Missing"), nullptr);
    EXPECT_EQ(ResourceManager::LoadAsset<engine::TextAsset>("../Data/Note"), nullptr);
    // A null pointer must be accepted; the check is that the call returns.
    ResourceManager::UnloadAsset<engine::TextAsset>(nullptr);
}

TEST_F(Resources, MalformedContentIsReportedWithItsPath) {
    // The JSON is well formed, so the failure comes from the number given as shader.
    WriteFile("Shader/Broken.mat", "{\"shader\": 3}");
    EXPECT_EQ(ResourceManager::LoadAsset<engine::MaterialAsset>("Shader/Broken"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Error, "Shader/Broken"), 1);
}

// Data assets of kinds that only this test uses, so registrations do not leak into others.
TEST_F(Resources, DataHubLoadsByTypeNameAndOrderAndRemembersMisses) {
    WriteFile("AssetsRes/TextAsset.txt", "plain");
    WriteFile("AssetsRes/TextAsset2.txt", "second");
    auto* plain = DataHub::Get<engine::TextAsset>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text(), "plain");
    // The order is appended to the type name, so 2 reads TextAsset2, while no order reads plain
    // TextAsset.
    auto* two = DataHub::Get<engine::TextAsset>(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->text(), "second");
    EXPECT_EQ(DataHub::Get<engine::TextAsset>(), plain);

    EXPECT_EQ(DataHub::Get<engine::TextAsset>(7), nullptr);
    WriteFile("AssetsRes/TextAsset7.txt", "late");
    EXPECT_EQ(DataHub::Get<engine::TextAsset>(7), nullptr) << "a miss is not retried";
}

TEST_F(Resources, DataHubRegistersOnce) {
    engine::TextAsset first, second;
    first.bytes = "first";
    EXPECT_EQ(DataHub::Register<engine::TextAsset>(&first), &first);
    EXPECT_EQ(DataHub::Register<engine::TextAsset>(&second), &first);
    EXPECT_EQ(Count(LogSeverity::Warning, "TextAsset is registered already"), 1);
    EXPECT_EQ(DataHub::Get<engine::TextAsset>(), &first);

    // An object registered under a kind it is not of reads as nothing, and is not replaced by
    // a load.
    engine::TextAsset text;
    EXPECT_EQ(DataHub::Register<engine::Prototype>(&text), nullptr);
    WriteFile("AssetsRes/Prototype.json", R"({"name": "P"})");
    EXPECT_EQ(DataHub::Get<engine::Prototype>(), nullptr);
}

}  // namespace
