// The game played as a newcomer plays it, without a window: the bar's target at each location
// the settlement delivers, and the tutorial's steps however the player acts.
#include <gtest/gtest.h>

#include "PlaySession.h"
#include "battle/BattleModule.h"
#include "data/player/CounterInfo.h"
#include "engine/store/KeyValueStore.h"

namespace {

using GameLogic::Battle::BattleModule;
using Play = e2e::PlaySession;

// From location 2 on the map's targets grow: the bar must fill at the delivered location's own.
TEST_F(Play, TheBarFillsAtTheTargetOfEachDeliveredLocation) {
    BattleModule* battle = BattleModule::instance();
    const std::int32_t first = battle->GetMapBeanByLocationID(CounterInfo::instance().locationID).CollectNum;
    EXPECT_EQ(main->taskNum, static_cast<float>(first));
    bool grew = false;
    for (int i = 0; i < 3; ++i) {
        // What the settlement does before the delivery.
        engine::KeyValueStore::Default().DeleteAll();
        battle->DeliverToNextScene();
        Seconds(0.5);
        const std::int32_t target = battle->GetMapBeanByLocationID(CounterInfo::instance().locationID).CollectNum;
        grew |= target != first;
        EXPECT_EQ(main->taskNum, static_cast<float>(target)) << "at location " << CounterInfo::instance().locationID;
    }
    EXPECT_TRUE(grew) << "the content gives a later location another target";
}

}  // namespace
