#pragma once
#include <string_view>

#include "core/singleton/Singleton.h"
#include "engine/math/Math.h"

class EffectGo;
namespace engine {
class Transform;
}

/// Shows named particle effects from "PoolPrototype/Effect".
class EffectModule final : public BaseFramework::Singleton<EffectModule> {
public:
    /// The effect under target (at its origin) when isRelative, else at targetPos in the current
    /// level scene; active.
    EffectGo* PlayEffect(std::string_view name, engine::Transform* target, bool isRelative, engine::Vec3 targetPos);

private:
    friend class BaseFramework::Singleton<EffectModule>;
    EffectModule() = default;
};
