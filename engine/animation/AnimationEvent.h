#pragma once
#include <string>

namespace engine {

/// What an animation event hands its receivers: the handler's name and the event's parameters.
struct AnimationEvent {
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

/// Implemented by components that answer animation events; each receiver dispatches by name.
/// Called on the animated object's enabled components when a clip's playhead passes an event.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace engine
