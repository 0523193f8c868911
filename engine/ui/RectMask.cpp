/*
 * Binds the name "RectMask" to its type in the caller's registry, adding no fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RectMask::Register(ComponentRegistry& registry) { registry.Add<RectMask>("RectMask"); }

}  // namespace engine
