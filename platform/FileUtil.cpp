/*
 * Splits slash-separated paths into names and suffixes, and lists the files of a folder into a map
 * from path to short name. GetFiles resolves the starting folder once, and ListFolder then
 * descends from it, checking each entry against that same root.
 */
#include "platform/FileUtil.h"

#include <filesystem>
#include <vector>

#include "core/log/Log.h"
#include "engine/resources/PathGuard.h"

namespace BaseFramework {
namespace {
namespace fs = std::filesystem;

void ListFolder(const fs::path& root, const std::string& folder, std::map<std::string, std::string>& result, bool recursion) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // The error_code forms keep an unreadable folder from throwing. Entries gathered before an
    // error are still processed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) Log::W("FileUtil", "cannot read the folder '{0}': {1}", folder, ec.message());
    std::vector<std::string> subfolders;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::string full = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
        if (!engine::ResolveInside(root, entry.path())) {
            Log::W("FileUtil", "skipped '{0}': it leads out of '{1}'", full, root.string());
            continue;
        }
        std::error_code kind;
        // Links are tested first because is_directory and is_regular_file follow them. A linked
        // file is listed under the link's name, but linked folders are never entered, so a link
        // back to a parent cannot cause endless recursion.
        if (entry.is_symlink(kind)) {
            if (entry.is_regular_file(kind)) result[full] = name;
            continue;  // a linked folder is listed where it really is, if at all
        }
        if (entry.is_directory(kind)) {
            subfolders.push_back(full);
        } else if (entry.is_regular_file(kind)) {
            result[full] = name;
        }
    }
    if (!recursion) return;
    for (const std::string& sub : subfolders) ListFolder(root, sub, result, true);
}
}  // namespace

std::string FileUtil::GetShortName(std::string_view path) {
    const size_t slash = path.rfind('/');
    // A slash at the very start does not split: "/a.txt" stays whole, while "dir/a.txt" gives
    // "a.txt".
    if (slash == std::string_view::npos || slash == 0) return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string FileUtil::GetShortNameNoSuffix(std::string_view path) {
    const std::string name = GetShortName(path);
    const size_t dot = name.rfind('.');
    // A leading dot belongs to the name, so ".profile" is kept; "a.tar.gz" loses only ".gz".
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string FileUtil::GetSuffix(std::string_view path) {
    const size_t dot = path.rfind('.');
    // The suffix comes without its dot: "a.tar.gz" gives "gz", and ".profile" gives nothing.
    if (path.empty() || dot == std::string_view::npos || dot == 0) return {};
    return std::string(path.substr(dot + 1));
}

void FileUtil::GetFiles(const std::string& path, std::map<std::string, std::string>& result, bool recursion) {
    std::error_code ec;
    const fs::path root = fs::canonical(path, ec);
    if (ec || !fs::is_directory(root, ec)) {
        Log::W("FileUtil", "no folder '{0}'", path);
        return;
    }
    // `root` is for the containment check, while `path` as the caller wrote it prefixes the keys.
    // Entries are added to what `result` already holds, replacing equal keys.
    ListFolder(root, path, result, recursion);
}

}  // namespace BaseFramework
