#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

/// Parses a content file's JSON text; a syntax error throws ContentError naming the file of
/// `ctx`, the line and the column.
nlohmann::json ParseContentJson(std::string_view text, const LoadContext& ctx);

}  // namespace engine
