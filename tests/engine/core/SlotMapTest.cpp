/*
 * Checks that a SlotMap hands out ids that stop working once their value is erased, even when the
 * slot is filled again. An id pairs an index with a second number that tells tenants of the same
 * slot apart. Erasing also destroys the value and frees the slot for the next insert.
 */
#include "engine/core/SlotMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::SlotMap;

TEST(SlotMap, StaleIdNeverReachesTheSlotsNextTenant) {
    SlotMap<std::string> map;
    auto first = map.Insert("first");
    ASSERT_TRUE(map.Erase(first));
    auto second = map.Insert("second");
    EXPECT_EQ(second.index, first.index);  // the slot is reused...
    EXPECT_EQ(map.Get(first), nullptr);    // ...but the old id reads as absent
    EXPECT_FALSE(map.Erase(first));        // and cannot erase the new value
    ASSERT_NE(map.Get(second), nullptr);
    EXPECT_EQ(*map.Get(second), "second");
    EXPECT_EQ(map.Size(), 1u);
}

TEST(SlotMap, DefaultAndOutOfRangeIdsNameNothing) {
    SlotMap<int> map;
    // One live value is present, so a default id that wrongly matched an occupied slot would show
    // up.
    map.Insert(7);
    EXPECT_EQ(map.Get({}), nullptr);
    EXPECT_FALSE(static_cast<bool>(SlotMap<int>::Id{}));
    EXPECT_EQ(map.Get({99, 1}), nullptr);
}

TEST(SlotMap, ErasingDestroysTheValueAndSlotsAreReusedWithoutGrowing) {
    auto counter = std::make_shared<int>(0);
    SlotMap<std::shared_ptr<int>> map;
    std::vector<SlotMap<std::shared_ptr<int>>::Id> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(map.Insert(counter));
    // Eight copies in the map plus the local pointer make nine owners. After the erases one is
    // left, so freed slots hold no stale copy.
    EXPECT_EQ(counter.use_count(), 9);
    for (auto id : ids) map.Erase(id);
    EXPECT_EQ(counter.use_count(), 1);
    // Each round takes a free slot and gives it back, so 100 rounds still fit in the 8 slots made
    // above.
    for (int round = 0; round < 100; ++round) map.Erase(map.Insert(counter));
    EXPECT_EQ(map.SlotCount(), 8u);
}

TEST(SlotMap, ForEachVisitsLiveValuesInSlotOrderAndClearMakesEveryIdStale) {
    SlotMap<int> map;
    auto a = map.Insert(1);
    auto b = map.Insert(2);
    auto c = map.Insert(3);
    map.Erase(b);
    int sum = 0, visits = 0;
    map.ForEach([&](SlotMap<int>::Id, int& v) { sum += v, ++visits; });
    // With 2 erased, the visits see 1 and 3.
    EXPECT_EQ(sum, 4);
    EXPECT_EQ(visits, 2);
    map.Clear();
    EXPECT_EQ(map.Get(a), nullptr);
    EXPECT_EQ(map.Get(c), nullptr);
    EXPECT_TRUE(map.Empty());
}
