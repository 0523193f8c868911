#pragma once
#include <algorithm>
#include <concepts>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/log/Log.h"
#include "engine/math/Random.h"
#include "ext/ExtText.h"

namespace BaseFramework {

/// Operations on lists (std::vector). An absent list is a null pointer: operations on one log
/// "List is null" (tag "ListExtension") and do nothing, unless they say otherwise.
class ListExtension {
public:
    ListExtension() = delete;
    static constexpr const char* TAG = "ListExtension";

    /// True for an absent or empty list.
    template <typename T>
    static bool IsNullOrEmpty(const std::vector<T>* list) { return !list || list->empty(); }
    /// False for an absent or empty list.
    template <typename T>
    static bool IsNotNullAndEmpty(const std::vector<T>* list) { return !IsNullOrEmpty(list); }
    /// The same as IsNotNullAndEmpty.
    template <typename T>
    static bool Any(const std::vector<T>* list) { return !IsNullOrEmpty(list); }

    /// A new list with the same items; empty for an absent or empty list (no warning).
    template <typename T>
    static std::vector<T> Copy(const std::vector<T>* list) {
        return list ? *list : std::vector<T>();
    }

    /// action(index, item) for each index from first to last. The length is read before each
    /// call, so an action that removes items ends the walk early instead of running off the end.
    template <typename V, typename F>
    static void ForEach(V* list, F&& action) {
        if (!list) return Warn();
        for (int i = 0; i < static_cast<int>(list->size()); ++i) action(i, (*list)[static_cast<size_t>(i)]);
    }

    /// action(item) or action(index, item) from last to first; the action may remove the item
    /// it is given.
    template <typename V, typename F>
    static void ForEachReverse(V* list, F&& action) {
        if (!list) return Warn();
        for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
            if (i >= static_cast<int>(list->size())) continue;
            auto& item = (*list)[static_cast<size_t>(i)];
            if constexpr (std::invocable<F&, int, decltype(item)>) {
                action(i, item);
            } else {
                action(item);
            }
        }
    }

    /// An item at a uniformly random index; none (with a warning) for an absent or empty list.
    template <typename T>
    static std::optional<T> GetRandomItem(const std::vector<T>* list) {
        if (!CheckNotEmpty(list)) return std::nullopt;
        return (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
    }

    /// min(count, eligible items) distinct random indices of eligible items; an item is eligible
    /// when isUsed is absent or returns true for it. Empty for count ≤ 0 or an absent or empty list.
    template <typename T, typename P = std::nullptr_t>
    static std::set<int> GetRandomItemIndex(const std::vector<T>* list, int count, P isUsed = nullptr) {
        std::set<int> picked;
        if (count <= 0 || !list || list->empty()) return picked;
        std::vector<int> eligible;
        for (int i = 0; i < static_cast<int>(list->size()); ++i) {
            if constexpr (std::is_null_pointer_v<P>) {
                eligible.push_back(i);
            } else {
                const auto& item = (*list)[static_cast<size_t>(i)];
                bool use;
                if constexpr (std::is_pointer_v<P> || requires { isUsed.operator bool(); }) {
                    use = !isUsed || isUsed(item);  // an empty predicate is an absent one
                } else {
                    use = isUsed(item);
                }
                if (use) eligible.push_back(i);
            }
        }
        // A partial shuffle: each pick is uniform among the eligible indices not yet taken.
        const int n = static_cast<int>(eligible.size());
        for (int k = 0; k < count && k < n; ++k) {
            std::swap(eligible[static_cast<size_t>(k)], eligible[static_cast<size_t>(engine::Random::Range(k, n))]);
            picked.insert(eligible[static_cast<size_t>(k)]);
        }
        return picked;
    }

    /// Removes and returns the first item; none (with a warning) for an absent or empty list.
    template <typename T>
    static std::optional<T> RemoveFirst(std::vector<T>* list) {
        if (!CheckNotEmpty(list)) return std::nullopt;
        T item = std::move(list->front());
        list->erase(list->begin());
        return item;
    }
    /// Removes and returns the last item; none (with a warning) for an absent or empty list.
    template <typename T>
    static std::optional<T> RemoveLast(std::vector<T>* list) {
        if (!CheckNotEmpty(list)) return std::nullopt;
        T item = std::move(list->back());
        list->pop_back();
        return item;
    }

    /// count swaps of two uniformly random indices (count −1: the list's length; other counts
    /// below 1: nothing), from a generator seeded afresh on each call.
    template <typename T>
    static void Shuffle(std::vector<T>* list, int count = -1) {
        if (!list) return Warn();
        if (count == -1) count = static_cast<int>(list->size());
        if (count <= 0 || list->empty()) return;
        std::mt19937 generator(engine::Random::SystemSeed());
        std::uniform_int_distribution<size_t> index(0, list->size() - 1);
        for (int k = 0; k < count; ++k) {
            size_t a = index(generator), b = index(generator);
            std::swap((*list)[a], (*list)[b]);
        }
    }

    /// Moves keepItem to keepIndex by swapping its first position with keepIndex, when keepItem
    /// is present and keepIndex lies inside the list; an item not in the list logs
    /// "KeepItemInIndex, this item:[{0}] not in IList" and changes nothing.
    template <typename T, typename U>
    static void KeepItemInIndex(std::vector<T>* list, const U& keepItem, int keepIndex) {
        if (!list) return Warn();
        if (!ExtPresent(keepItem) || list->empty() || keepIndex < 0 || keepIndex >= static_cast<int>(list->size())) return;
        auto found = std::find(list->begin(), list->end(), keepItem);
        if (found == list->end()) {
            Log::W(TAG, "KeepItemInIndex, this item:[{0}] not in IList", ExtText(keepItem));
            return;
        }
        auto& at = (*list)[static_cast<size_t>(keepIndex)];
        if (!(at == keepItem)) std::swap(*found, at);
    }

    /// Swaps the items at x and y when both lie inside a non-empty list; otherwise nothing.
    template <typename T>
    static void Swap(std::vector<T>* list, int x, int y) {
        if (!list) return Warn();
        const int n = static_cast<int>(list->size());
        if (n == 0 || x < 0 || y < 0 || x >= n || y >= n) return;
        std::swap((*list)[static_cast<size_t>(x)], (*list)[static_cast<size_t>(y)]);
    }

private:
    static void Warn() { Log::W(TAG, "List is null"); }
    template <typename T>
    static bool CheckNotEmpty(const std::vector<T>* list) {
        if (!list) {
            Warn();
            return false;
        }
        if (list->empty()) {
            Log::W(TAG, "List is empty");
            return false;
        }
        return true;
    }
};

}  // namespace BaseFramework
