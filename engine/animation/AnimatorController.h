#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/resources/Resources.h"

namespace engine {

struct LoadContext;

/// A state machine of clips: trigger parameters, states, and transitions between them.
/// Immutable once loaded; shared by every Animator that plays it. Content (unknown fields are errors):
///   {"parameters": [{"name", "type": "Trigger"}], "defaultState": name (else the first state),
///    "states": [{"name", "clip": {"length" s, "loop", "curves": [{"path", "property":
///      "localPosition"|"localEulerAngles"|"localScale", "keys": [[t, x, y, z] …], "interpolation":
///      "linear"|"smooth"}], "events": [{"time" s, "function", "float", "int", "string"}]}, "speed"}],
///    "transitions": [{"from", "to", "trigger"?, "exitTime"? (normalized), "duration"? (s)}]}
class AnimatorController {
public:
    /// A way out of a state: taken when its trigger is set (if it has one) and the state's
    /// normalized time has reached `exitTime` (if it has one). Taking it consumes the trigger.
    struct Transition {
        int from = -1;          ///< state index
        int to = -1;            ///< state index
        int trigger = -1;       ///< parameter index, or -1
        float exitTime = -1;    ///< normalized time of `from`, or negative for none
        float duration = 0;     ///< read from content; transitions cut (no blend)
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1;                   ///< clip seconds per animator second (0 or less: held)
        std::vector<int> transitions;      ///< indices into `transitions`, in content order
    };

    std::vector<std::string> parameters;  ///< trigger parameter names
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    /// Index of a state or parameter by name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    /// Reads a controller from its content JSON; throws ContentError "file › field: message".
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const LoadContext& ctx);
    /// Parses JSON text read from `file` (syntax errors name the line and column).
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text, const std::string& file);
};

/// The asset a controller file loads as (extensions ".controller.json", ".controller", ".json").
class AnimatorControllerAsset final : public Asset {
public:
    std::shared_ptr<const AnimatorController> controller;
};

}  // namespace engine
