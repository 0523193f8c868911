#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Plays an animator controller asset ("Animator"; content "controller": its content path).
class Animator : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void Play(std::string_view state);
    const std::string& CurrentState() const;
    float NormalizedTime() const;
};

}  // namespace engine
