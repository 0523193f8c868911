#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/Math.h"

namespace engine {

struct LoadContext;

/// The transform value a curve drives.
enum class CurveProperty { LocalPosition, LocalEulerAngles, LocalScale };
/// Between keys: straight lines, or eased in and out of every key (Hermite, zero tangents).
enum class CurveInterpolation { Linear, Smooth };

/// One key of a curve: a clip time in seconds and a value.
struct Keyframe {
    float time = 0;
    Vec3 value;
};

/// Keys for one property of one transform, found by `path` from the animated object.
/// Euler angles interpolate per component in degrees, so a key pair may swing past 180°.
struct AnimationCurve {
    std::string path;  ///< child path from the animated object ("" for itself)
    CurveProperty property = CurveProperty::LocalPosition;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;  ///< at least one, in time order
    /// The value at clip time `t`; before the first key the first value, after the last the last.
    Vec3 Evaluate(float t) const;
};

/// An event at a clip time.
struct AnimationEventKey {
    float time = 0;
    AnimationEvent event;
};

/// A keyframed transform clip: curves, events (sorted by time) and its length in seconds.
struct AnimationClip {
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEventKey> events;

    /// Reads a clip object; content errors name `field` and below (e.g. "states[1].clip.curves[0].keys").
    static AnimationClip Parse(const nlohmann::json& j, const LoadContext& ctx, const std::string& field);
};

}  // namespace engine
