#pragma once
#include <map>
#include <string>
#include <string_view>

namespace BaseFramework {

/// File names of "/"-separated paths, and the files of a folder.
class FileUtil {
public:
    /// The part after the last "/" (the path itself when there is none after its first character).
    static std::string GetShortName(std::string_view path);
    /// GetShortName without its last "." and what follows (unless that "." is its first character).
    static std::string GetShortNameNoSuffix(std::string_view path);
    /// The part after the last "." ("" when there is none after the first character).
    static std::string GetSuffix(std::string_view path);
    /// Adds every file of the folder `path` to result (full path -> file name), with `recursion`
    /// also those of its subfolders, depth first. Nothing outside the folder is listed or entered:
    /// a link leading out of it is skipped with a warning, and a linked folder is not entered.
    static void GetFiles(const std::string& path, std::map<std::string, std::string>& result, bool recursion = false);
};

}  // namespace BaseFramework
