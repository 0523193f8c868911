// The shipped tables' shape: what the game needs of them whatever their numbers (rows in order,
// ladders that rise, a floor on the interval, the building's two keys one entry), and the few
// properties of the curves that the climb stands on. How the climb plays is measured in the real
// game: tests/e2e/AutoplayTest.cpp plays the first half hour, and `make balance` plays both of the
// bot's strategies through every location and checks them against content/Config/README.md's
// targets (tools/balance/targets.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/config/ConfigHelper.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "numbers/BigInt.h"

namespace {

constexpr float INTERVAL_FLOOR = 0.5f;
constexpr int LARGEST_BUILDING = 400;  // the level tool's budget of fragments for one building

double Amount(const std::string& digits) { return std::stod(digits); }

class Balance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ConfigHelper::Reset();
        world = new engine::World();
        world->GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
        ConfigHelper::Reset();
    }
    static const std::vector<MapBean>& Maps() { return ConfigHelper::GetConfig<MapBean>(); }
    static const std::vector<AtkPowerBean>& Power() { return ConfigHelper::GetConfig<AtkPowerBean>(); }
    static const std::vector<AtkSpdBean>& Speed() { return ConfigHelper::GetConfig<AtkSpdBean>(); }
    static const std::vector<AtkNumBean>& Num() { return ConfigHelper::GetConfig<AtkNumBean>(); }

    static inline engine::World* world = nullptr;
};

TEST_F(Balance, TablesHaveTheShapeTheGameNeeds) {
    ASSERT_EQ(Maps().size(), 72u);
    ASSERT_GE(Power().size(), 60u);
    ASSERT_GE(Speed().size(), 60u);
    ASSERT_EQ(Num().size(), 5u);
    int maps = 1;
    for (size_t n = 0; n < Maps().size(); ++n) {
        EXPECT_EQ(Maps()[n].SceneID, Maps()[n].ID) << "the building's save and restore keys must be one entry, row " << n;
        EXPECT_GT(Maps()[n].CollectNum, 0);
        EXPECT_LE(Maps()[n].CollectNum, LARGEST_BUILDING);
    }
    for (size_t n = 1; n < Maps().size(); ++n) {
        EXPECT_GE(Maps()[n].MapID, Maps()[n - 1].MapID) << "maps run in order, row " << n;
        if (Maps()[n].MapID != Maps()[n - 1].MapID) ++maps;
        EXPECT_TRUE(BigInt(Maps()[n].HP) > BigInt(Maps()[n - 1].HP)) << "row " << n;
        EXPECT_TRUE(BigInt(Maps()[n].Price) > BigInt(Maps()[n - 1].Price)) << "row " << n;
        EXPECT_GE(Maps()[n].CollectNum, Maps()[n - 1].CollectNum) << "row " << n;
    }
    EXPECT_EQ(maps, 6);
    for (size_t i = 1; i < Power().size(); ++i) {
        EXPECT_TRUE(BigInt(Power()[i].PowerVal) > BigInt(Power()[i - 1].PowerVal)) << "power level " << i;
        if (i + 1 < Power().size()) {
            EXPECT_TRUE(BigInt(Power()[i].Price) > BigInt(Power()[i - 1].Price)) << i;
        }
    }
    for (size_t i = 0; i < Speed().size(); ++i) {
        EXPECT_GE(Speed()[i].SpdIntervalTime, INTERVAL_FLOOR) << "speed level " << i;
        if (i > 0) {
            EXPECT_LT(Speed()[i].SpdIntervalTime, Speed()[i - 1].SpdIntervalTime) << "speed level " << i;
        }
        if (i > 0 && i + 1 < Speed().size()) {
            EXPECT_TRUE(BigInt(Speed()[i].Price) > BigInt(Speed()[i - 1].Price)) << i;
        }
    }
    for (size_t i = 0; i < Num().size(); ++i) EXPECT_EQ(Num()[i].NumVal, static_cast<int>(i) + 1);
    for (size_t i = 1; i + 1 < Num().size(); ++i) EXPECT_TRUE(BigInt(Num()[i].Price) > BigInt(Num()[i - 1].Price)) << i;
    // The last row of each ladder is never bought.
    EXPECT_EQ(Power().back().Price, "0");
    EXPECT_EQ(Speed().back().Price, "0");
    EXPECT_EQ(Num().back().Price, "0");
}

// The first fragment to land pays for a first upgrade: a new game has something to buy at once.
TEST_F(Balance, TheFirstFragmentPaysForAFirstUpgrade) {
    EXPECT_LE(Amount(Speed()[0].Price), Amount(Maps()[0].Price));
    EXPECT_LE(Amount(Power()[0].Price), Amount(Maps()[0].Price));
}

// Every ladder earns its price: for each attack-power level, the speed level whose price is
// nearest (by ratio) pays itself back (price ÷ the damage per second it adds) within three times
// the power level's payback, at the interval of that moment. With steps this even, the
// cheapest-first player and the best-value player both keep buying both ladders.
TEST_F(Balance, ASpeedLevelPaysItselfBackWithinThreeTimesAPowerLevelOfThatPrice) {
    for (size_t p = 0; p + 1 < Power().size(); ++p) {
        const double price = Amount(Power()[p].Price);
        size_t s = 0;
        for (size_t i = 1; i + 1 < Speed().size(); ++i)
            if (std::fabs(std::log(Amount(Speed()[i].Price) / price)) < std::fabs(std::log(Amount(Speed()[s].Price) / price))) s = i;
        const double power = Amount(Power()[p].PowerVal), next = Amount(Power()[p + 1].PowerVal);
        const double interval = Speed()[s].SpdIntervalTime, faster = Speed()[s + 1].SpdIntervalTime;
        const double paybackPower = price / ((next - power) / interval);
        const double paybackSpeed = Amount(Speed()[s].Price) / (power * (1 / faster - 1 / interval));
        const double ratio = paybackSpeed / paybackPower;
        EXPECT_LE(ratio, 3.0) << "power level " << p << " against speed level " << s;
        EXPECT_GE(ratio, 1 / 3.0) << "power level " << p << " against speed level " << s;
        if (s + 2 >= Speed().size()) break;  // the speed ladder is bought out from here
    }
}

// An hour away pays (volleys × attack power × HP) in the same proportion to a fragment's gold
// (Price) as the tables were tuned for: Price stays between 0.1 and 0.5 HP², so the offline
// income of the curves stays a share of playing and never runs away from it.
TEST_F(Balance, AFragmentsGoldStaysInProportionToTheSquareOfItsHitPoints) {
    for (size_t n = 0; n < Maps().size(); ++n) {
        const double hp = Amount(Maps()[n].HP);
        const double share = Amount(Maps()[n].Price) / (hp * hp);
        EXPECT_GE(share, 0.1) << "location " << n;
        EXPECT_LE(share, 0.5) << "location " << n;
        EXPECT_EQ(Maps()[n].GoldNum, (BigInt(Maps()[n].Price) * 5).ToString()) << "the reward is five fragments, location " << n;
    }
}

}  // namespace
