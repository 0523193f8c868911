#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// SHA-1 of the bytes; nothing if the digest could not be made (the library refused).
std::optional<std::array<std::uint8_t, 20>> Sha1(std::string_view bytes);
/// SHA-256 of the bytes; nothing if the digest could not be made.
std::optional<std::array<std::uint8_t, 32>> Sha256(std::string_view bytes);
/// MD5 of the bytes; nothing if the digest could not be made.
std::optional<std::array<std::uint8_t, 16>> Md5(std::string_view bytes);

}  // namespace engine
