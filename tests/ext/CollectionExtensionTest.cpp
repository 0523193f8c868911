/*
 * Pins down how the list, array, dictionary and enumerable helpers treat ordinary, empty, absent
 * and out-of-range input. The helpers take collections by pointer, so a null pointer stands for an
 * absent collection. Bad input is expected to give an empty or unchanged result, often with a
 * warning, and not to throw. Tests that care about warnings create a LogCapture before the calls
 * and compare what it gathered, so both the text and the order of warnings are part of the
 * contract.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "../core/pool/LogCapture.h"
#include "engine/math/Random.h"
#include "ext/ArrayExtension.h"
#include "ext/DictionaryExtension.h"
#include "ext/IEnumerableExtension.h"
#include "ext/ListExtension.h"

namespace {

using namespace BaseFramework;
using testsupport::LogCapture;
using engine::LogSeverity;

// Leaves out other severities, so the comparisons below concern warnings alone.
std::vector<std::string> Warnings(const LogCapture& log) { return log.Texts(LogSeverity::Warning); }

// Every operation on an absent collection writes its family's warning and does nothing.
TEST(CollectionExtension, AbsentCollectionsWarnAndDoNothing) {
    // Has to exist before the first call, since the warnings are read back from it.
    LogCapture log;
    std::vector<int>* none = nullptr;
    std::map<int, int>* noMap = nullptr;
    int calls = 0;
    ListExtension::ForEach(none, [&](int, int) { ++calls; });
    ListExtension::ForEachReverse(none, [&](int) { ++calls; });
    EXPECT_FALSE(ListExtension::GetRandomItem(none));
    EXPECT_FALSE(ListExtension::RemoveFirst(none));
    ListExtension::Shuffle(none);
    ArrayExtension::ForEach(none, [&](int, int) { ++calls; });
    // The pointer's type picks the two-dimensional overload, whose action takes row, column and
    // value and whose warning is worded differently.
    const Array2D<int>* noGrid = nullptr;
    ArrayExtension::ForEach(noGrid, [&](int, int, int) { ++calls; });
    DictionaryExtension::ForEach(noMap, [&](int, int) { ++calls; });
    IEnumerableExtension::ForEach(none, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
    // One entry for each call above, in call order: five from the list helpers, two from the array
    // ones, then the dictionary and the enumerable. Adding or moving a call means changing this
    // list too.
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{
                                 "[ListExtension] List is null", "[ListExtension] List is null", "[ListExtension] List is null",
                                 "[ListExtension] List is null", "[ListExtension] List is null", "[ArrayExtension] int Array is null!",
                                 "[ArrayExtension] Array is null!", "[DictionaryExtension] Dictionary is null",
                                 "[IEnumerableExtension] IEnumerable is null!"}));
    // These run after the warnings were compared, so only their results are checked, not what they
    // may log.
    EXPECT_TRUE(ListExtension::Copy(none).empty());
    EXPECT_TRUE(ListExtension::GetRandomItemIndex(none, 3).empty());
    EXPECT_EQ(DictionaryExtension::ToCustomString(noMap), "{}");
    EXPECT_TRUE(ListExtension::IsNullOrEmpty(none));
    EXPECT_FALSE(DictionaryExtension::IsNotEmptyAndNull(noMap));
}

// An empty list is told apart from an absent one by the warning text, though both give no item.
TEST(ListExtension, EmptyListWarnsEmptyAndGivesNoItem) {
    LogCapture log;
    std::vector<int> empty;
    EXPECT_FALSE(ListExtension::GetRandomItem(&empty));
    EXPECT_FALSE(ListExtension::RemoveLast(&empty));
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"[ListExtension] List is empty", "[ListExtension] List is empty"}));
}

TEST(ListExtension, RemoveFirstAndLastTakeTheEnds) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(ListExtension::RemoveFirst(&list), "a");
    EXPECT_EQ(ListExtension::RemoveLast(&list), "c");
    EXPECT_EQ(list, std::vector<std::string>{"b"});
}

// Walking from the back means an erase shifts only items already visited. Erasing 6 at index 5 and
// then 4 at index 3 moves just the 5, which has been seen, so no item is skipped or given twice.
TEST(ListExtension, ForEachReverseMayRemoveTheItemItIsGiven) {
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    std::vector<int> seen;
    ListExtension::ForEachReverse(&list, [&](int i, int item) {
        seen.push_back(item);
        if (item % 2 == 0) list.erase(list.begin() + i);
    });
    EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5}));
}

// The length must be read again before each call. The first call leaves 3 items and index 1 is
// still inside; the second leaves 2, so index 2 ends the walk after two calls. A length taken once
// at the start would run past the end.
TEST(ListExtension, ForEachStopsWhenTheActionShortensTheList) {
    std::vector<int> list{1, 2, 3, 4};
    int calls = 0;
    ListExtension::ForEach(&list, [&](int, int) {
        ++calls;
        list.pop_back();
    });
    EXPECT_EQ(calls, 2);
}

// `changes` says whether the order must differ afterwards; the items themselves must survive in
// every row.
struct ShuffleCase {
    int count;
    bool changes;
};
class ListShuffle : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(ListShuffle, CountMinusOneMeansTheLengthAndOtherNonPositiveCountsNothing) {
    // With 64 distinct values it is practically impossible for a real shuffle to end in the
    // starting order, so the check for a change can be relied on without a seed.
    std::vector<int> sorted(64);
    for (int i = 0; i < 64; ++i) sorted[static_cast<size_t>(i)] = i;
    std::vector<int> list = sorted;
    ListExtension::Shuffle(&list, GetParam().count);
    EXPECT_EQ(list != sorted, GetParam().changes);
    // Sorting both undoes the shuffle and shows that no value was lost or doubled.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, sorted);  // a permutation
}
// -1 stands for the list's length, while -2 does nothing like 0. A count of 200 shows that more
// than the 64 items is accepted.
INSTANTIATE_TEST_SUITE_P(Table, ListShuffle, ::testing::Values(ShuffleCase{0, false}, ShuffleCase{-2, false},
                                                               ShuffleCase{-1, true}, ShuffleCase{200, true}));

// The predicate sees the values but the result holds indices: 11, 13 and 15 sit at 1, 3 and 5. The
// result is a set, so a size of 2 already means two different indices. A fixed seed makes the
// twenty rounds repeatable.
TEST(ListExtension, GetRandomItemIndexGivesDistinctEligibleIndices) {
    engine::Random::Seed(7);
    std::vector<int> list{10, 11, 12, 13, 14, 15};
    auto odd = [](int v) { return v % 2 == 1; };
    for (int round = 0; round < 20; ++round) {
        auto picked = ListExtension::GetRandomItemIndex(&list, 2, odd);
        ASSERT_EQ(picked.size(), 2u);
        for (int i : picked) EXPECT_TRUE(odd(list[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(ListExtension::GetRandomItemIndex(&list, 10, odd), (std::set<int>{1, 3, 5}));  // capped
    EXPECT_TRUE(ListExtension::GetRandomItemIndex(&list, 0).empty());
    EXPECT_TRUE(ListExtension::GetRandomItemIndex(&list, -3).empty());
}

// Swaps the first match into the wanted index instead of inserting it: "b" at 1 trades places with
// "a" at 0, and the later "b" stays put. A missing item warns, while an index outside the list is
// ignored without a warning, hence the single entry expected below.
TEST(ListExtension, KeepItemInIndex) {
    LogCapture log;
    std::vector<std::string> list{"a", "b", "c", "b"};
    ListExtension::KeepItemInIndex(&list, std::string("b"), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c", "b"}));  // first "b" swapped in
    ListExtension::KeepItemInIndex(&list, std::string("z"), 1);
    ListExtension::KeepItemInIndex(&list, std::string("c"), 4);       // index past the end: nothing
    ListExtension::KeepItemInIndex(&list, std::string("c"), -1);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c", "b"}));
    EXPECT_EQ(Warnings(log), std::vector<std::string>{"[ListExtension] KeepItemInIndex, this item:[z] not in IList"});
    int x = 1, y = 2;
    std::vector<int*> pointers{&x, &y};
    // The cast gives the null a pointer type, so that the item type can be deduced.
    ListExtension::KeepItemInIndex(&pointers, static_cast<int*>(nullptr), 0);  // an absent item: nothing
    EXPECT_EQ(pointers[0], &x);
}

// Index 3 equals the size and -1 lies before the start, so only the first swap may take effect.
TEST(ListExtension, SwapOnlyInside) {
    std::vector<int> list{1, 2, 3};
    ListExtension::Swap(&list, 0, 2);
    ListExtension::Swap(&list, 0, 3);
    ListExtension::Swap(&list, -1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

// For a refused row `expected` is the whole source array, not an empty one.
struct SubArrayCase {
    int sourceIndex, length;
    std::vector<int> expected;
    bool refused;
};
class ArraySubArray : public ::testing::TestWithParam<SubArrayCase> {};

TEST_P(ArraySubArray, TakesRangesInsideAndRefusesTheRest) {
    LogCapture log;
    const std::vector<int> array{0, 1, 2, 3, 4};
    const auto& c = GetParam();
    EXPECT_EQ(ArrayExtension::SubArray(&array, c.sourceIndex, c.length), c.expected);
    EXPECT_EQ(Warnings(log).size(), c.refused ? 1u : 0u);
}
// A range is taken when it starts on an item and ends no later than the last: 1 + 4 = 5 fits, 1 +
// 5 = 6 does not. Start 5 is refused even with length 0, whereas 2 with length 0 gives an empty
// result. In the last row start plus length does not fit in an int, so the bounds check must not
// depend on that sum.
INSTANTIATE_TEST_SUITE_P(Table, ArraySubArray, ::testing::Values(
    SubArrayCase{1, 3, {1, 2, 3}, false},
    SubArrayCase{1, 4, {1, 2, 3, 4}, false},         // ends at the last item
    SubArrayCase{0, 5, {0, 1, 2, 3, 4}, false},      // the whole array
    SubArrayCase{2, 0, {}, false},
    SubArrayCase{1, 5, {0, 1, 2, 3, 4}, true},       // past the end: the array itself
    SubArrayCase{5, 0, {0, 1, 2, 3, 4}, true},
    SubArrayCase{-1, 2, {0, 1, 2, 3, 4}, true},
    SubArrayCase{0, -1, {0, 1, 2, 3, 4}, true},
    SubArrayCase{2147483647, 2147483647, {0, 1, 2, 3, 4}, true}));

// Even a zero-length request is refused here, with one warning for each call.
TEST(ArrayExtension, SubArrayOfEmptyOrAbsentIsRefused) {
    LogCapture log;
    const std::vector<int> empty;
    EXPECT_TRUE(ArrayExtension::SubArray(&empty, 0).empty());
    EXPECT_TRUE(ArrayExtension::SubArray(static_cast<const std::vector<int>*>(nullptr), 0, 0).empty());
    EXPECT_EQ(Warnings(log).size(), 2u);
}

TEST(ArrayExtension, TwoDimensionalWalks) {
    Array2D<int> grid(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid(r, c) = 10 * r + c;
    std::vector<int> cells;
    // Packs row, column and value into one number, so a wrong index shows up as well as a wrong
    // order: row 1, column 1, value 11 gives 100 + 10 + 11 = 121.
    ArrayExtension::ForEach(&grid, [&](int r, int c, int v) { cells.push_back(r * 100 + c * 10 + v); });
    EXPECT_EQ(cells, (std::vector<int>{0, 11, 22, 110, 121, 132}));
    std::vector<std::pair<int, int>> pairs;
    // Each row hands over its first two cells; column 2 is not passed on. The three-argument
    // action gets the row index in front, and here only that index and the first cell are kept.
    ArrayExtension::ForEachPair(&grid, [&](int first, int second) { pairs.emplace_back(first, second); });
    ArrayExtension::ForEachPair(&grid, [&](int row, int first, int) { pairs.emplace_back(row, first); });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 1}, {10, 11}, {0, 0}, {1, 10}}));
    // Created only now, so the count covers just the one-column grid, which has no second cell to
    // pair and must warn without calling the action.
    LogCapture log;
    Array2D<int> column(3, 1);
    ArrayExtension::ForEachPair(&column, [&](int, int) { FAIL(); });
    EXPECT_EQ(Warnings(log).size(), 1u);
}

// By default a key already present keeps its value, so "b" stays 2; with the flag set it becomes
// 20. An empty source gives the same warning as an absent one and still returns the target
// pointer.
TEST(DictionaryExtension, AddRangeKeepsOrOverrides) {
    LogCapture log;
    std::map<std::string, int> target{{"a", 1}, {"b", 2}};
    const std::map<std::string, int> source{{"b", 20}, {"c", 30}};
    DictionaryExtension::AddRange(&target, &source);
    EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 30}}));
    DictionaryExtension::AddRange(&target, &source, true);
    EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 20}, {"c", 30}}));
    const std::map<std::string, int> empty;
    EXPECT_EQ(DictionaryExtension::AddRange(&target, &empty), &target);
    EXPECT_EQ(Warnings(log), std::vector<std::string>{"[DictionaryExtension] Dictionary is null"});
}

// Entries are joined by a bare comma, with a space only inside the brackets, and a bool is written
// as True. The unordered map holds one entry because its order is not fixed.
TEST(DictionaryExtension, ToCustomString) {
    std::map<std::string, float> empty;
    EXPECT_EQ(DictionaryExtension::ToCustomString(&empty), "{}");
    std::map<int, std::string> two{{1, "one"}, {2, "two"}};
    EXPECT_EQ(DictionaryExtension::ToCustomString(&two), "{[1, one],[2, two]}");
    std::unordered_map<std::string, bool> flag{{"on", true}};
    EXPECT_EQ(DictionaryExtension::ToCustomString(&flag), "{[on, True]}");
}

// Growing the copy must leave the source at two items.
TEST(CopyExtension, CopiesAreIndependent) {
    std::vector<int> list{1, 2};
    auto copy = ListExtension::Copy(&list);
    copy.push_back(3);
    EXPECT_EQ(list.size(), 2u);
    std::map<int, int> m{{1, 2}};
    auto items = IEnumerableExtension::Copy(&m);
    EXPECT_EQ(items.size(), 1u);
}

}  // namespace
