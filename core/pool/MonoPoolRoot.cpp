/*
 * Enters the pool root component in the engine's registry by name.
 */
#include "core/pool/MonoPoolRoot.h"

#include "engine/scene/ComponentRegistry.h"

namespace BaseFramework {

void MonoPoolRoot::Register(engine::ComponentRegistry& registry) { registry.Add<MonoPoolRoot>("MonoPoolRoot"); }

}  // namespace BaseFramework
