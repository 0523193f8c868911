#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A random (version 4) UUID from the system's random source.
std::array<std::uint8_t, 16> NewUuid();
/// The standard 36-character hyphenated lower-case form.
std::string UuidText(const std::array<std::uint8_t, 16>& uuid);
/// True for text in that form.
bool IsUuidText(std::string_view text);

}  // namespace engine
