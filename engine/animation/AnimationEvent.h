#pragma once
#include <string>

namespace engine {

/// An event of a clip, raised when playback passes its time.
struct AnimationEvent {
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

/// Implemented by components of an animated object that answer its clips' events by name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace engine
