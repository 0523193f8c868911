#pragma once
#include "core/singleton/MonoSingleton.h"

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework {

/// The object under which recycled scene objects wait, inactive; kept across scene changes.
class MonoPoolRoot final : public MonoSingleton<MonoPoolRoot> {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace BaseFramework
