#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

class World;
class SceneObject;

/// Builds an asset-side tree from prototype JSON:
///   {"name", "active", "layer" (number or name), "tag",
///    "transform": {"type"?, fields...}, "components": [{"type", "enabled"?, fields...}],
///    "children": [...]}
/// Unknown keys and fields are content errors ("file › object › field: message").
SceneObject* LoadPrototypeTree(World& world, const nlohmann::json& json, LoadContext& ctx);

/// Loads prototype JSON text and instantiates it into the live scene (for scenes and tests).
SceneObject* InstantiateFromJson(World& world, const nlohmann::json& json, const std::string& file = "<memory>");

}  // namespace engine
