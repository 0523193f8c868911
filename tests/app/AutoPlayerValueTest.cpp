// The value strategy's choice: the upgrade with the most damage gained per gold, bought when the
// gold pays it, saved for while the gold is at least half its price, else the best one paid.
#include <gtest/gtest.h>

#include <vector>

#include "app/AutoPlayer.h"

namespace {

using Offer = AutoPlayer::Offer;

struct ValueCase {
    const char* name;
    std::vector<Offer> offers;  // power, speed, catapults
    const char* gold;
    int pick;
};

class ValueChoice : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueChoice, PicksByDamagePerGold) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(AutoPlayer::ChooseByValue(c.offers, BigInt(c.gold)), c.pick);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueChoice,
    ::testing::Values(
        // +10 % for 10 gold (0.01 a gold) beats +50 % for 100 (0.005) and +100 % for 1,000 …
        ValueCase{"TheCheaperGainPerGoldWins", {{0.5, BigInt(100), true}, {0.1, BigInt(10), true}, {1.0, BigInt(1000), true}}, "1000", 1},
        // … and a dearer one wins when its gain per gold is higher, even though a cheaper one is paid.
        ValueCase{"NotTheCheapest", {{0.5, BigInt(40), true}, {0.05, BigInt(10), true}, {1.0, BigInt(1000), true}}, "1000", 0},
        // The best is 120 and 70 gold is more than half of it: save, buy nothing.
        ValueCase{"SavesWhenNear", {{0.6, BigInt(120), true}, {0.01, BigInt(10), true}, {0.0, BigInt(5), true}}, "95", -1},
        // 50 gold is less than half of 120: the best that 50 pays, the speed level.
        ValueCase{"FarBuysTheBestPaid", {{0.6, BigInt(120), true}, {0.01, BigInt(10), true}, {0.001, BigInt(5), true}}, "50", 1},
        // A ladder at its top, or one that adds nothing, is never chosen.
        ValueCase{"TopOfLadderSkipped", {{9.0, BigInt(1), false}, {0.1, BigInt(10), true}, {0.0, BigInt(1), true}}, "100", 1},
        ValueCase{"NothingOpen", {{0.5, BigInt(1), false}, {0.5, BigInt(1), false}, {0.5, BigInt(1), false}}, "100", -1},
        // Prices far beyond a double's integer precision still compare by their ratio.
        ValueCase{"HugePrices",
                  {{0.5, BigInt("500000000000000000000000000000"), true}, {0.5, BigInt("100000000000000000000000000000"), true},
                   {0.5, BigInt("900000000000000000000000000000"), true}},
                  "100000000000000000000000000000", 1}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

}  // namespace
