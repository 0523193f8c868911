/*
 * Keeps content paths inside their folder in two steps: a text check on the relative path that
 * never touches the disk, then a check of the real file once links are followed.
 */
#include "engine/resources/PathGuard.h"

namespace engine {

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    auto canonical = std::filesystem::canonical(file, ec);
    if (ec) return std::nullopt;
    // A link inside the folder must not lead out of it.
    auto rel = canonical.lexically_relative(root);
    // root must itself be canonical, as the comparison is purely textual: for root /content, the
    // file /other/a gives ../other/a and is refused.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return canonical;
}

}  // namespace engine
