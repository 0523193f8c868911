// The balance targets of the shipped tables, checked with a deterministic model of play, so that
// an edit of the CSVs cannot silently break them. The model (see content/Config/README.md):
// - a building of FRAGMENTS fragments, each with the location's HP; an explosion spends the
//   attack power on the fragments in order, nearest first, at most REACH of them, and a dented
//   fragment keeps its remaining hit points for the next bomb;
// - a volley is one bomb per catapult every interval; gold for the fragments a volley breaks
//   arrives LANDING seconds later, when they land;
// - the player buys the cheapest affordable upgrade at once, presses the bomb as soon as the
//   gauge (CollectNum) is full, which drops the rest of the building, and takes the double
//   reward; SETTLING seconds pass between the fall and the next location.
// Key fragments, which drop whole parts early, are left out: the model's times are upper bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "data/config/ConfigHelper.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "numbers/BigInt.h"

namespace {

constexpr int FRAGMENTS = 40;
constexpr int REACH = 6;
constexpr double LANDING = 3.0;
constexpr double SETTLING = 2.0;
constexpr float INTERVAL_FLOOR = 0.5f;
// The upgrade ladders carry the model through the first three maps within the targets; past them
// (more than 15 minutes a location in map 4, no attack power left in map 5) the later maps' rows
// continue the location curve and wait for longer ladders.
constexpr int MODELLED_MAPS = 3;

double Amount(const std::string& digits) { return std::stod(digits); }

struct Ladder {
    std::vector<double> price;
};

struct LocationRun {
    double seconds = 0;
    double earned = 0;  // gold from this location: fragments and reward
    int powerLv = 0, speedLv = 0, numLv = 0;
};

struct Playthrough {
    std::vector<LocationRun> locations;
    double firstUpgradeAt = -1;  // seconds of play
    bool stalled = false;
};

class BalanceModel {
public:
    BalanceModel(const std::vector<MapBean>& maps, const std::vector<AtkPowerBean>& power,
                 const std::vector<AtkSpdBean>& speed, const std::vector<AtkNumBean>& num)
        : _maps(maps), _power(power), _speed(speed), _num(num) {}

    Playthrough Play(bool upgrades, double limitPerLocation) const {
        Playthrough result;
        double gold = 0, clock = 0;
        int lv[3] = {0, 0, 0};
        for (const MapBean& map : _maps) {
            const double hp = Amount(map.HP), price = Amount(map.Price), reward = Amount(map.GoldNum);
            LocationRun run;
            double t = 0, current = hp;
            int remaining = FRAGMENTS, collected = 0;
            std::deque<std::pair<double, int>> falling;  // landing time, fragments
            while (true) {
                const double power = Amount(_power[lv[0]].PowerVal);
                const int catapults = _num[lv[2]].NumVal;
                int broken = 0;
                for (int b = 0; b < catapults && remaining - broken > 0; ++b) {
                    double left = power;
                    for (int hits = 0; left >= 1 && hits < REACH && remaining - broken > 0; ++hits) {
                        const double dented = current - left;
                        left -= current;
                        if (left >= 0) {
                            ++broken;
                            current = hp;
                        } else {
                            current = dented;
                        }
                    }
                }
                remaining -= broken;
                if (broken > 0) falling.emplace_back(t + LANDING, broken);
                t += _speed[lv[1]].SpdIntervalTime;
                while (!falling.empty() && falling.front().first <= t) {
                    gold += falling.front().second * price;
                    run.earned += falling.front().second * price;
                    collected += falling.front().second;
                    falling.pop_front();
                }
                while (upgrades && BuyCheapest(gold, lv))
                    if (result.firstUpgradeAt < 0) result.firstUpgradeAt = clock + t;
                if (collected >= map.CollectNum || remaining <= 0) {
                    int rest = remaining;
                    for (const auto& f : falling) rest += f.second;
                    gold += rest * price + 2 * reward;
                    run.earned += rest * price + 2 * reward;
                    t += LANDING + SETTLING;
                    break;
                }
                if (t > limitPerLocation) {
                    result.stalled = true;
                    return result;
                }
            }
            run.seconds = t;
            run.powerLv = lv[0];
            run.speedLv = lv[1];
            run.numLv = lv[2];
            result.locations.push_back(run);
            clock += t;
        }
        return result;
    }

private:
    bool BuyCheapest(double& gold, int lv[3]) const {
        double prices[3] = {-1, -1, -1};
        if (lv[0] + 1 < static_cast<int>(_power.size())) prices[0] = Amount(_power[lv[0]].Price);
        if (lv[1] + 1 < static_cast<int>(_speed.size())) prices[1] = Amount(_speed[lv[1]].Price);
        if (lv[2] + 1 < static_cast<int>(_num.size())) prices[2] = Amount(_num[lv[2]].Price);
        int best = -1;
        for (int k = 0; k < 3; ++k)
            if (prices[k] >= 0 && prices[k] <= gold && (best < 0 || prices[k] < prices[best])) best = k;
        if (best < 0) return false;
        gold -= prices[best];
        ++lv[best];
        return true;
    }

    const std::vector<MapBean>& _maps;
    const std::vector<AtkPowerBean>& _power;
    const std::vector<AtkSpdBean>& _speed;
    const std::vector<AtkNumBean>& _num;
};

class Balance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ConfigHelper::Reset();
        world = new engine::World();
        world->GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
        for (const MapBean& row : ConfigHelper::GetConfig<MapBean>())
            if (row.MapID <= MODELLED_MAPS) modelled.push_back(row);
        model = new BalanceModel(modelled, ConfigHelper::GetConfig<AtkPowerBean>(),
                                 ConfigHelper::GetConfig<AtkSpdBean>(), ConfigHelper::GetConfig<AtkNumBean>());
        play = new Playthrough(model->Play(true, 3600));
    }
    static void TearDownTestSuite() {
        delete play;
        delete model;
        delete world;
        modelled.clear();
        ConfigHelper::Reset();
    }
    static const std::vector<MapBean>& Maps() { return ConfigHelper::GetConfig<MapBean>(); }
    static const std::vector<AtkPowerBean>& Power() { return ConfigHelper::GetConfig<AtkPowerBean>(); }
    static const std::vector<AtkSpdBean>& Speed() { return ConfigHelper::GetConfig<AtkSpdBean>(); }
    static const std::vector<AtkNumBean>& Num() { return ConfigHelper::GetConfig<AtkNumBean>(); }

    static inline engine::World* world = nullptr;
    static inline std::vector<MapBean> modelled;  // the rows of the modelled maps
    static inline BalanceModel* model = nullptr;
    static inline Playthrough* play = nullptr;
};

bool HasTwoLetterUnit(const std::string& digits) {
    const std::string shown = BigInt(digits).ToUnitFormat();
    return shown.size() >= 2 && std::islower(static_cast<unsigned char>(shown[shown.size() - 1])) &&
           std::islower(static_cast<unsigned char>(shown[shown.size() - 2]));
}

}  // namespace

TEST_F(Balance, TablesHaveTheShapeTheGameNeeds) {
    ASSERT_GE(Maps().size(), 30u);
    ASSERT_GE(Power().size(), 60u);
    ASSERT_GE(Speed().size(), 60u);
    ASSERT_EQ(Num().size(), 5u);
    int maps = 1;
    for (size_t n = 0; n < Maps().size(); ++n)
        EXPECT_EQ(Maps()[n].SceneID, Maps()[n].ID) << "the building's save and restore keys must be one entry, row " << n;
    for (size_t n = 1; n < Maps().size(); ++n) {
        EXPECT_GE(Maps()[n].MapID, Maps()[n - 1].MapID) << "maps run in order, row " << n;
        if (Maps()[n].MapID != Maps()[n - 1].MapID) ++maps;
        EXPECT_TRUE(BigInt(Maps()[n].HP) > BigInt(Maps()[n - 1].HP)) << "row " << n;
        EXPECT_GT(Maps()[n].CollectNum, 0);
        EXPECT_LE(Maps()[n].CollectNum, FRAGMENTS);
    }
    EXPECT_GE(maps, 3);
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
    EXPECT_TRUE(HasTwoLetterUnit(Maps().back().Price)) << BigInt(Maps().back().Price).ToUnitFormat();
    EXPECT_TRUE(HasTwoLetterUnit(Maps().back().GoldNum)) << BigInt(Maps().back().GoldNum).ToUnitFormat();
}

TEST_F(Balance, FirstUpgradeWithinHalfAMinuteAndFirstBuildingInTwoToFourMinutes) {
    ASSERT_FALSE(play->stalled);
    EXPECT_GE(play->firstUpgradeAt, 0);
    EXPECT_LE(play->firstUpgradeAt, 30.0);
    ASSERT_FALSE(play->locations.empty());
    EXPECT_GE(play->locations[0].seconds, 120.0);
    EXPECT_LE(play->locations[0].seconds, 240.0);
    // Even a player who never upgrades gets the first building down.
    Playthrough idle = model->Play(false, 3600);
    ASSERT_FALSE(idle.locations.empty());
    EXPECT_LE(idle.locations[0].seconds, 240.0);
}

TEST_F(Balance, LaterLocationsTakeLongerButNeverStall) {
    ASSERT_FALSE(play->stalled);
    ASSERT_EQ(play->locations.size(), modelled.size());
    const double first = play->locations[0].seconds;
    double mapSum = 0, previousMean = 0;
    int mapCount = 0;
    for (size_t n = 0; n < play->locations.size(); ++n) {
        const double seconds = play->locations[n].seconds;
        if (n > 0) {
            EXPECT_GE(seconds, first) << "location " << n;
        }
        EXPECT_LE(seconds, 15 * 60.0) << "location " << n;
        mapSum += seconds;
        ++mapCount;
        if (n + 1 == play->locations.size() || Maps()[n + 1].MapID != Maps()[n].MapID) {
            const double mean = mapSum / mapCount;
            EXPECT_GT(mean, previousMean) << "map " << Maps()[n].MapID;
            previousMean = mean;
            mapSum = 0;
            mapCount = 0;
        }
    }
    EXPECT_GT(play->locations.back().seconds, 2 * first);
    std::string pace;
    for (const LocationRun& run : play->locations) pace += std::to_string(static_cast<int>(run.seconds)) + " ";
    RecordProperty("seconds_per_location", pace);
    // The ladders outlast the table: at its end there is still attack power to buy.
    EXPECT_LT(play->locations.back().powerLv + 1, static_cast<int>(Power().size()));
}

// The offline payment (volleys × attack power × HP) must not beat playing: Price = HP² keeps it
// below the gold that the same time of play earns.
TEST_F(Balance, OfflineIncomeStaysBelowPlaying) {
    ASSERT_EQ(play->locations.size(), modelled.size());
    for (size_t n = 0; n < play->locations.size(); ++n) {
        const LocationRun& run = play->locations[n];
        const double offlinePerSecond =
            Amount(Power()[run.powerLv].PowerVal) * Amount(Maps()[n].HP) / Speed()[run.speedLv].SpdIntervalTime;
        const double playingPerSecond = run.earned / run.seconds;
        EXPECT_LT(offlinePerSecond, playingPerSecond) << "location " << n;
    }
}
