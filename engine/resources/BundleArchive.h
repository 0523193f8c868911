#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The plain (unencrypted) contents of one asset bundle: its name, the bundles it depends on and
/// its files by content path with extension. The byte layout is described in tools/bundles/README.md.
/// Plain standard C++ so that the bundle builder shares it.
struct BundleArchive {
    static constexpr char MAGIC[4] = {'S', 'W', 'A', 'B'};
    static constexpr unsigned VERSION = 1;

    std::string name;
    std::vector<std::string> dependencies;                  ///< direct dependencies, by bundle name
    std::vector<std::pair<std::string, std::string>> files;  ///< (content path with extension, bytes)

    /// The archive's bytes.
    std::string Write() const;
    /// The archive in `bytes`; nothing, with the reason in `error`, when they are not a whole,
    /// well-formed archive (bad magic or version, a table or an entry running past the end,
    /// an unsafe or repeated file name).
    static std::optional<BundleArchive> Read(std::string_view bytes, std::string& error);
    /// True when `path` is a relative "/"-separated path without "", "." or ".." parts.
    static bool IsSafeName(std::string_view path);
};

}  // namespace engine
