/*
 * Maps progress t to an eased fraction by closed formulas, without any state. Ends are pinned to
 * exactly 0 and 1 first, then a switch picks the curve. Back and elastic curves leave the 0 to 1
 * range on the way, so callers must accept such values.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {

constexpr float BACK = 1.70158f;
// The in-out form halves each swing, so it needs a larger constant, about 2.595, to keep the
// overshoot near 0.1.
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas that touch 1 where they meet. Since n equals d * d, t = 1 / d gives 1, and the
// second arc ends at 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Needed because some formulas miss the ends: InExpo at 0 would give 2^-10, not 0. It also
    // keeps the circular roots from going negative.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * PI * 0.5f);
        case Ease::OutSine: return std::sin(t * PI * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The factor 2 makes both halves meet at 0.5; higher powers use 4, 8 and 16 for the same
        // reason.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3.0f);
        case Ease::InQuart: return std::pow(t, 4.0f);
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - 8 * std::pow(1 - t, 4.0f);
        case Ease::InQuint: return std::pow(t, 5.0f);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - 16 * std::pow(1 - t, 5.0f);
        case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                            : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
        case Ease::InBack: return t * t * ((BACK + 1) * t - BACK);
        case Ease::OutBack: {
            float u = t - 1;
            // At t = 0.5, u is -0.5 and the result is about 1.088, already past the target.
            return u * u * ((BACK + 1) * u + BACK) + 1;
        }
        case Ease::InOutBack: {
            float u = t * 2;
            if (u < 1) return 0.5f * u * u * ((BACK_IN_OUT + 1) * u - BACK_IN_OUT);
            u -= 2;
            return 0.5f * (u * u * ((BACK_IN_OUT + 1) * u + BACK_IN_OUT) + 2);
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * (2 * PI) / 0.3f);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * PI) / 0.3f) + 1;
        case Ease::InOutElastic: {
            float u = t * 2 - 1;
            // The shift s is a quarter period, so the sine is -1 at u = 0 and both halves give
            // 0.5.
            constexpr float p = 0.45f, s = p / 4;
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * PI) / p);
            return 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * PI) / p) + 1;
        }
        // The in form is the out form turned around: time and value are both flipped.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // A value of ease that matches no case falls back to linear.
    return t;
}

}  // namespace engine
