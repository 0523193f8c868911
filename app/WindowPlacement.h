#pragma once
#include <filesystem>
#include <optional>

/// The window's size and desktop position as the player left it, kept in "window.txt" in the
/// data folder so that the next run opens the window where it was.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;

    /// The file's name in the data folder.
    static constexpr const char* FILE_NAME = "window.txt";
    /// The placement kept in `dataFolder`, or nothing when there is none or it does not read
    /// whole (sizes from 64 to 8192, as --window takes them).
    static std::optional<WindowPlacement> Load(const std::filesystem::path& dataFolder);
    /// Keeps this placement in `dataFolder`; false, with a log line, when it cannot be written.
    bool Save(const std::filesystem::path& dataFolder) const;
};
