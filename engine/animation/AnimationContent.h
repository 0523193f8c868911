#pragma once
// Small readers shared by the clip and controller parsers (engine/animation only).
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct LoadContext;

namespace detail {
/// "a.b", or "b" when `field` is empty.
std::string SubField(const std::string& field, std::string_view key);
/// "a[3]".
std::string Indexed(const std::string& field, size_t index);
/// Fails unless `j` is an object whose keys are all in `known`.
void CheckFields(const nlohmann::json& j, const LoadContext& ctx, const std::string& field,
                 std::initializer_list<std::string_view> known);
float ReadNumber(const nlohmann::json& j, const LoadContext& ctx, const std::string& field);
std::string ReadText(const nlohmann::json& j, const LoadContext& ctx, const std::string& field);
}  // namespace detail

}  // namespace engine
