// The in-game export and its weekly reminder: when the reminder is due, and that an export
// stamps its time into the very text it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <variant>

#include "data/player/OptionsInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveExport.h"
#include "data/player/SaveText.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr std::int64_t DAY = 86400;
constexpr std::int64_t NOW = 63'900'000'000;  // a local clock reading, in CounterInfo::LocalSeconds

class SaveExportTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        PlayerData::Forget();
        engine::KeyValueStore::Default().DeleteAll();
    }
    engine::World world;  // the clock a save batch reads
};

struct ReminderCase {
    const char* name;
    std::int64_t lastExport;  // 0: never exported
    bool shown;
    std::int64_t now;
    bool due;
    std::int64_t lastAfter;  // the options' export time after the question
};

class Reminder : public SaveExportTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(Reminder, IsDueOnceTheLastExportIsAWeekOld) {
    const ReminderCase& c = GetParam();
    OptionsInfo& options = PlayerData::optionsInfo();
    options.lastExportSeconds(c.lastExport);
    options.exportReminderShown(c.shown);
    EXPECT_EQ(SaveExport::ReminderDue(options, c.now), c.due);
    EXPECT_EQ(options.lastExportSeconds(), c.lastAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reminder,
    ::testing::Values(ReminderCase{"NeverExportedStartsTheWeekNow", 0, false, NOW, false, NOW},
                      ReminderCase{"SixDaysOld", NOW - 6 * DAY, false, NOW, false, NOW - 6 * DAY},
                      ReminderCase{"AWeekOld", NOW - 7 * DAY, false, NOW, true, NOW - 7 * DAY},
                      ReminderCase{"AMonthOldButAlreadyShown", NOW - 30 * DAY, true, NOW, false, NOW - 30 * DAY},
                      ReminderCase{"StampAheadOfTheClock", NOW + 30 * DAY, false, NOW, false, NOW + 30 * DAY}),
    [](const ::testing::TestParamInfo<ReminderCase>& info) { return std::string(info.param.name); });

TEST_F(SaveExportTest, AnExportCarriesItsOwnTimeAndLiftsTheShownReminder) {
    OptionsInfo& options = PlayerData::optionsInfo();
    options.lastExportSeconds(NOW - 8 * DAY);
    options.exportReminderShown(true);
    const std::string text = SaveExport::Write(NOW);
    EXPECT_EQ(options.lastExportSeconds(), NOW);
    EXPECT_FALSE(options.exportReminderShown());

    // The text, imported in place of the save, reads back with the stamp: the reminder counts a
    // week from this export on the machine that imports it too.
    auto read = SaveText::Read(text);
    ASSERT_TRUE(std::holds_alternative<engine::KeyValueStore::Entries>(read)) << std::get<std::string>(read);
    Reset();
    for (const auto& [key, value] : std::get<engine::KeyValueStore::Entries>(read))
        engine::KeyValueStore::Default().Set(key, value);
    const OptionsInfo& imported = PlayerData::optionsInfo();
    EXPECT_EQ(imported.lastExportSeconds(), NOW);
    EXPECT_FALSE(imported.exportReminderShown());
    EXPECT_FALSE(SaveExport::ReminderDue(PlayerData::optionsInfo(), NOW + 6 * DAY));
    EXPECT_TRUE(SaveExport::ReminderDue(PlayerData::optionsInfo(), NOW + 7 * DAY));
}

}  // namespace
