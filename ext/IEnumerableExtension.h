#pragma once
#include <ranges>
#include <vector>

#include "core/log/Log.h"

namespace BaseFramework {

/// Operations on any sequence (a range); an absent one is a null pointer.
class IEnumerableExtension {
public:
    IEnumerableExtension() = delete;
    static constexpr const char* TAG = "IEnumerableExtension";

    /// action(item) for each item in order; an absent sequence logs "IEnumerable is null!".
    template <std::ranges::range R, typename F>
    static void ForEach(R* sequence, F&& action) {
        if (!sequence) {
            Log::W(TAG, "IEnumerable is null!");
            return;
        }
        for (auto&& item : *sequence) action(item);
    }

    /// A new list of the items; empty for an absent sequence.
    template <std::ranges::range R>
    static auto Copy(const R* sequence) {
        using Item = std::ranges::range_value_t<R>;
        if (!sequence) return std::vector<Item>();
        return std::vector<Item>(std::ranges::begin(*sequence), std::ranges::end(*sequence));
    }
};

}  // namespace BaseFramework
