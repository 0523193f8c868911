#pragma once
#include <cstdint>

namespace engine {

/// How a tween's progress is shaped over its duration.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The ease a tween has unless told otherwise.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

/// The eased progress for a linear progress t in 0..1: 0 at 0 and 1 at 1 (back and elastic
/// eases leave 0..1 in between).
float EaseValue(Ease ease, float t);

}  // namespace engine
