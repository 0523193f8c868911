#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Cuts everything drawn below its object to the object's rectangle (its screen bounds), and
/// keeps ray casts outside the rectangle from reaching what lies below it. A scroll view's
/// viewport carries one. Content: no fields.
class RectMask final : public Behaviour {
public:
    /// Registers the type.
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
