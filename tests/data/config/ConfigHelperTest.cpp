/*
 * Exercises ConfigHelper from the resource bytes of a table to the cached list, the single record
 * and the row count it hands out. Tests put serialized tables into a world's resources under
 * Config/Bean/, then request them by record type and optional variant. The cache is static and
 * outlives a test, so it has to be reset around each one. Faulty tables are checked through the
 * collected error lines and the recorded content faults. The last tests tie the records to the
 * designer CSVs and to the bytes of the sample graphs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "data/config/ConfigCsv.h"
#include "data/config/ConfigHelper.h"
#include "data/config/ErrorLines.h"
#include "data/serialize/SerialGraphs.h"
#include "engine/core/ContentFaults.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

using BaseFramework::SerializeUtil;

namespace {

// Gives each test a fresh world and an empty config cache. The second reset, in TearDown, keeps
// lists loaded from this world's tables from reaching a later test.
class Config : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigHelper::Reset();
        // The root is a scratch directory, so the tables a test sees are the ones it puts there
        // itself, unless it sets another root.
        world.GetResources().SetRoot(::testing::TempDir());
    }
    void TearDown() override { ConfigHelper::Reset(); }

    template <class T>
    void PutTable(const std::string& key, const std::vector<T>& rows) {
        PutBytes(key, SerializeUtil::SerializeToBinary(rows));
    }
    // Stores raw bytes as the resource of a table, which lets a test supply damaged data that
    // PutTable could not produce. Ownership of the asset passes to the world's resources.
    void PutBytes(const std::string& key, const std::vector<std::uint8_t>& bytes) {
        auto asset = std::make_unique<engine::TextAsset>();
        asset->bytes.assign(bytes.begin(), bytes.end());
        world.GetResources().Put<engine::TextAsset>("Config/Bean/" + key, std::move(asset));
    }
    void DropTable(const std::string& key) { world.GetResources().Unload<engine::TextAsset>("Config/Bean/" + key); }

    // Builds rows whose ID equals their position, as the CSV reader also demands. Row 4, for
    // example, has price "500" and NumVal 5.
    static std::vector<AtkNumBean> NumRows(int count) {
        std::vector<AtkNumBean> rows;
        for (int i = 0; i < count; ++i) rows.emplace_back(i, std::to_string(100 * (i + 1)), i + 1);
        return rows;
    }

    engine::World world;
};

}  // namespace

TEST(ConfigKey, ReplacesEveryBeanWithVariantAndBean) {
    struct Case {
        const char* type;
        const char* variant;
        const char* key;
    };
    // Each "Bean" in the type name becomes variant plus "Bean", so "BeanBean" with "X" gives
    // "XBeanXBean". A name without "Bean" stays as it is, and the variant has no effect on it.
    const Case cases[] = {{"MapBean", "", "MapBean"},
                          {"MapBean", "Test", "MapTestBean"},
                          {"AtkPowerBean", "Hard", "AtkPowerHardBean"},
                          {"BeanBean", "X", "XBeanXBean"},
                          {"Plain", "X", "Plain"}};
    for (const Case& c : cases) EXPECT_EQ(ConfigHelper::MakeKey(c.type, c.variant), c.key) << c.type << "/" << c.variant;
    EXPECT_EQ(ConfigHelper::MakeKey<AtkSpdBean>(""), "AtkSpdBean");
}

TEST_F(Config, LoadsOnceAndHandsOutTheCachedList) {
    PutTable("AtkNumBean", NumRows(5));
    const std::vector<AtkNumBean>& first = ConfigHelper::GetConfig<AtkNumBean>();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[4], AtkNumBean(4, "500", 5));
    // The resource is gone and replaced: a second request must not read it again.
    DropTable("AtkNumBean");
    // The replacement has 2 rows instead of 5, so a second read would show in the count as well as
    // in the address.
    PutTable("AtkNumBean", NumRows(2));
    EXPECT_EQ(&ConfigHelper::GetConfig<AtkNumBean>(), &first);
    EXPECT_EQ(ConfigHelper::GetConfigCount<AtkNumBean>(), 5);
    // The record is a pointer into the cached list, not a copy, so it must not be used after the
    // cache is reset.
    EXPECT_EQ(ConfigHelper::GetConfig<AtkNumBean>(2), &first[2]);
}

TEST_F(Config, VariantHasItsOwnResourceAndCacheEntry) {
    std::vector<MapBean> normal = {MapBean(0, 1, 1, "10", "5", "2", 20)};
    std::vector<MapBean> test = {MapBean(0, 9, 9, "1", "1", "1", 1), MapBean(1, 9, 9, "1", "1", "1", 1)};
    PutTable("MapBean", normal);
    PutTable("MapTestBean", test);
    // The variant is requested first, so a cache keyed by the record type alone would hand its two
    // rows to the plain request too.
    const auto& variant = ConfigHelper::GetConfig<MapBean>("Test");
    const auto& plain = ConfigHelper::GetConfig<MapBean>();
    EXPECT_EQ(variant, test);
    EXPECT_EQ(plain, normal);
    EXPECT_NE(&variant, &plain);
    EXPECT_EQ(&ConfigHelper::GetConfig<MapBean>("Test"), &variant);
}

TEST_F(Config, IndexOutsideTheTableLogsAndGivesNoRecord) {
    PutTable("AtkNumBean", NumRows(5));
    ErrorLines errors;
    EXPECT_EQ(ConfigHelper::GetConfig<AtkNumBean>(-1), nullptr);
    // Index 5 is the first one past a table of 5 rows; the last valid index, 4, is checked below.
    EXPECT_EQ(ConfigHelper::GetConfig<AtkNumBean>(5), nullptr);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"[ConfigHelper] GetConfig<AtkNumBean>, index:-1, maxCount:5",
                                                      "[ConfigHelper] GetConfig<AtkNumBean>, index:5, maxCount:5"}));
    ASSERT_NE(ConfigHelper::GetConfig<AtkNumBean>(4), nullptr);
    EXPECT_EQ(ConfigHelper::GetConfig<AtkNumBean>(4)->NumVal, 5);
}

TEST_F(Config, MissingTableLogsEveryRequestAndRetries) {
    ErrorLines errors;
    EXPECT_EQ(ConfigHelper::GetConfigCount<AtkNumBean>(), 0);
    // One request gives two lines: the failed load, then the caller's own report that it has no
    // table.
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_EQ(errors.lines[0].rfind("[ConfigHelper] LoadConfig<AtkNumBean>, ", 0), 0u) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("Config/Bean/AtkNumBean"), std::string::npos);
    EXPECT_EQ(errors.lines[1], "[ConfigHelper] GetConfigCount<AtkNumBean>, config is null");

    EXPECT_EQ(ConfigHelper::GetConfig<AtkNumBean>(0), nullptr);
    EXPECT_EQ(errors.lines.back(), "[ConfigHelper] GetConfig<AtkNumBean>, config is null");
    EXPECT_TRUE(ConfigHelper::GetConfig<AtkNumBean>().empty());
    // The count and the indexed request log two lines each and the whole-list request only the
    // load failure: 2 + 2 + 1 = 5.
    EXPECT_EQ(errors.lines.size(), 5u);  // each request tried the load again

    // A failed load leaves nothing in the cache, so the table is found as soon as it exists,
    // without a reset.
    PutTable("AtkNumBean", NumRows(3));
    EXPECT_EQ(ConfigHelper::GetConfigCount<AtkNumBean>(), 3);
}

// Each damaged or unsuitable table must give an empty list and exactly one load error. A
// well-formed graph is refused too when it holds another record type, a single record or no rows.
TEST_F(Config, UnreadableTablesAreLoadErrors) {
    struct Case {
        const char* why;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"not a graph", {1, 2, 3, 4, 5}},
        {"truncated", [] {
             auto bytes = SerializeUtil::SerializeToBinary(NumRows(4));
             // Half of the bytes keeps a valid beginning, so the reader fails partway through and
             // not at the start.
             bytes.resize(bytes.size() / 2);
             return bytes;
         }()},
        {"a list of another record", SerializeUtil::SerializeToBinary(NumRows(4))},
        {"a single record, not a list", SerializeUtil::SerializeToBinary(AtkPowerBean(0, "1", "1"))},
        {"no bytes", {}},
        {"a list without rows", SerializeUtil::SerializeToBinary(std::vector<AtkPowerBean>())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cache and the resource are both cleared, so that a case cannot be answered with what
        // the previous one left behind.
        ConfigHelper::Reset();
        DropTable("AtkPowerBean");
        PutBytes("AtkPowerBean", c.bytes);
        // Created inside the loop, so the count of one line applies to this case alone.
        ErrorLines errors;
        EXPECT_TRUE(ConfigHelper::GetConfig<AtkPowerBean>().empty());
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(errors.lines[0].rfind("[ConfigHelper] LoadConfig<AtkPowerBean>, ", 0), 0u) << errors.lines[0];
    }
}

// Regression: a truncated speed table left the ladder empty, so a new player's attack interval
// read 0 and was saved; the failure was only a muted log line. It is now a content fault that
// names the table and the field the data ran out in, which stops start-up.
TEST_F(Config, TruncatedTableIsAContentFaultNamingTableAndField) {
    std::vector<AtkSpdBean> rows = {AtkSpdBean(0, "60", 2.5f), AtkSpdBean(1, "96", 2.4f)};
    auto bytes = SerializeUtil::SerializeToBinary(rows);
    bytes.resize(bytes.size() - 3);  // the end marker and half of the last interval
    PutBytes("AtkSpdBean", bytes);
    // Faults are kept in static state, so earlier ones are cleared before First is read, and this
    // one is cleared at the end for the tests that follow.
    engine::ContentFaults::Clear();
    ErrorLines errors;
    EXPECT_EQ(ConfigHelper::GetConfig<AtkSpdBean>(0), nullptr);
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(engine::ContentFaults::First().has_value());
    const std::string fault = *engine::ContentFaults::First();
    EXPECT_EQ(fault.rfind("Config/Bean/AtkSpdBean: ", 0), 0u) << fault;
    EXPECT_NE(fault.find("member 'SpdIntervalTime' of AtkSpdBean"), std::string::npos) << fault;
    engine::ContentFaults::Clear();
}

// The built tables are exactly the designer CSVs, row for row.
TEST_F(Config, BuiltContentTablesMatchTheirCsv) {
    // Replaces the scratch root from SetUp with the built content before the first table is
    // requested.
    world.GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    // Reads a CSV whole and in binary mode, so its line ends arrive unchanged. A file that cannot
    // be opened gives empty text, which ConfigCsv::Read refuses with an exception, so the test
    // cannot pass by comparing two empty lists.
    auto csv = [](const std::string& type) {
        std::ifstream in(std::string(SIEGEWORKS_SOURCE_DIR) + "/content/Config/" + type + ".csv", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ErrorLines errors;
    EXPECT_EQ(ConfigHelper::GetConfig<MapBean>(), ConfigCsv::Read<MapBean>(csv("MapBean"), "MapBean.csv"));
    EXPECT_EQ(ConfigHelper::GetConfig<AtkPowerBean>(), ConfigCsv::Read<AtkPowerBean>(csv("AtkPowerBean"), "AtkPowerBean.csv"));
    EXPECT_EQ(ConfigHelper::GetConfig<AtkSpdBean>(), ConfigCsv::Read<AtkSpdBean>(csv("AtkSpdBean"), "AtkSpdBean.csv"));
    EXPECT_EQ(ConfigHelper::GetConfig<AtkNumBean>(), ConfigCsv::Read<AtkNumBean>(csv("AtkNumBean"), "AtkNumBean.csv"));
    EXPECT_TRUE(errors.lines.empty());
}

// The real records produce the graphs that the interop samples prove against the platform.
TEST(ConfigInterop, BeansWriteTheSampleGraphsBytes) {
    // The sample rows are a separate type, so they are copied field by field. Comparing the
    // serialized bytes then catches differences that comparing values would not, such as a changed
    // order of members.
    std::vector<MapBean> maps;
    for (const auto& r : SerialGraphs::MapRows(100))
        maps.emplace_back(r.ID, r.MapID, r.SceneID, r.GoldNum, r.HP, r.Price, r.CollectNum);
    EXPECT_EQ(SerializeUtil::SerializeToBinary(maps), SerializeUtil::SerializeToBinary(SerialGraphs::MapRows(100)));

    std::vector<AtkNumBean> nums;
    for (const auto& r : SerialGraphs::NumRows()) nums.emplace_back(r.ID, r.Price, r.NumVal);
    EXPECT_EQ(SerializeUtil::SerializeToBinary(nums), SerializeUtil::SerializeToBinary(SerialGraphs::NumRows()));

    // These two records have fixed rows written out on both sides; the values must stay the same
    // in the pair.
    EXPECT_EQ(SerializeUtil::SerializeToBinary(std::vector<AtkPowerBean>{{0, "100", "5"}, {1, "400", "10"}}),
              SerializeUtil::SerializeToBinary(std::vector<SerialGraphs::AtkPowerBean>{{0, "100", "5"}, {1, "400", "10"}}));
    EXPECT_EQ(SerializeUtil::SerializeToBinary(std::vector<AtkSpdBean>{{0, "200", 1.0f}, {1, "300", 0.9f}}),
              SerializeUtil::SerializeToBinary(std::vector<SerialGraphs::AtkSpdBean>{{0, "200", 1.0f}, {1, "300", 0.9f}}));
}
