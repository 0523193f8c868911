#include "engine/core/FileBytes.h"

#include <fstream>

namespace engine {

// The size first and one read into a string of that size: a stream copied through a string
// stream, or character by character, costs several copies of a picture or a font at start-up.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

}  // namespace engine
