#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/BuildingSerialData.h"
#include "numbers/BigInt.h"

/// The building's rules that need no scene: how the target walks on, and how an explosion spends
/// its power. Written over any fragment type, so the rules run on plain objects too.
class TargetRules {
public:
    /// The walk of GetTargetFragment from data's indices: every fragment on the fragment layer
    /// becomes the target, and the walk stops at the first that is also active. parts[p][i] is
    /// fragment i of part p (any container of that shape: a part has size(), empty() and gives
    /// F* by index); over() tells (and announces) whether the building is down. Returns the last
    /// fragment made the target (current when none was).
    template <class F, class Parts, class OnLayer, class Active, class Over>
    static F* Advance(BuildingSerialData& data, const Parts& parts, F* current, OnLayer onLayer, Active active,
                      Over over) {
        if (over()) return nullptr;
        F* target = current;
        do {
            const auto& part = parts[static_cast<size_t>(data.targetPartIdx)];
            // A part without fragments has nothing to aim at: step past it.
            if (!part.empty()) {
                F* f = part[static_cast<size_t>(data.targetNodeIdx)];
                if (f && onLayer(f)) {
                    target = f;
                    if (active(f)) return target;
                }
            }
            if (++data.targetNodeIdx >= static_cast<std::int32_t>(part.size())) {
                data.targetNodeIdx = 0;
                ++data.targetPartIdx;
            }
        } while (!over());
        return target;
    }

    /// New hit points and power after a fragment with hp absorbs power (both from the old
    /// values); true when the fragment breaks (the power left is 0 or more).
    static bool Absorb(BigInt& hp, BigInt& power) {
        BigInt newHp = hp - power;
        BigInt newPower = power - hp;
        hp = std::move(newHp);
        power = std::move(newPower);
        return !(power < BigInt(0));
    }

    /// Spends power on the items nearest first (distance(item) as a float) through hurt(item,
    /// power), stopping once the power is below 1. The first item is always hurt.
    template <class C, class Distance, class Hurt>
    static void SpendNearestFirst(std::vector<C*>& items, BigInt& power, Distance distance, Hurt hurt) {
        // Each distance once; equal ones keep their order (the index breaks the tie), in a list
        // whose storage is handed on from one call to the next (a call made while this one
        // hurts finds none and makes its own).
        thread_local std::vector<std::pair<float, std::size_t>> spare;
        std::vector<std::pair<float, std::size_t>> order = std::move(spare);
        order.clear();
        for (std::size_t i = 0; i < items.size(); ++i) order.emplace_back(static_cast<float>(distance(items[i])), i);
        std::sort(order.begin(), order.end());
        for (const auto& [d, i] : order) {
            hurt(items[i], power);
            if (power < BigInt(1)) break;
        }
        spare = std::move(order);
    }
};
