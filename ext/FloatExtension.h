#pragma once
#include <cmath>
#include <limits>

namespace BaseFramework {

/// Float comparisons with the engine's epsilon (the smallest positive float), as designers
/// write them in conditions.
class FloatExtension {
public:
    FloatExtension() = delete;
    /// The smallest positive value told apart from zero.
    static constexpr float EPSILON = std::numeric_limits<float>::denorm_min();

    /// Equal values, or a difference below EPSILON (equal infinities are equal; NaN equals nothing).
    static bool Eq(float value, float target) { return value == target || std::fabs(value - target) < EPSILON; }
    static bool Ne(float value, float target) { return !Eq(value, target); }
    static bool Lt(float value, float target) { return value < target && !Eq(value, target); }
    static bool Gt(float value, float target) { return value > target && !Eq(value, target); }
    static bool Le(float value, float target) { return value < target || Eq(value, target); }
    static bool Ge(float value, float target) { return value > target || Eq(value, target); }
    /// Nearly equal: a difference below max(1e-6 × the larger magnitude, 8 × EPSILON).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), EPSILON * 8);
    }
};

}  // namespace BaseFramework
