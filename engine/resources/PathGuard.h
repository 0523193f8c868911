#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

/// True when `path` is a well-formed relative path: not empty, not absolute, "/" separated,
/// without ".", "..", empty parts, backslashes, colons or NUL.
bool IsSafeRelativePath(std::string_view path);

/// The canonical form of `file` when it exists and, links followed, lies inside the canonical
/// folder `root`; nothing otherwise.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, const std::filesystem::path& file);

}  // namespace engine
