#pragma once
#include <ctime>
#include <filesystem>
#include <functional>

#include "engine/scene/WorldSystem.h"

/// The keyboard of a game with a window, read late in each frame: the game's keys press their
/// buttons (KeyShortcuts: 1, 2, 3, B, Space, Enter), F11 and F12 ask the window runner for full
/// screen and a screenshot, each while its group is switched on. Added by the world builder to
/// every world with input.
class KeyboardShortcuts final : public engine::WorldSystem {
public:
    std::function<void()> toggleFullScreen;  ///< F11; set by the window runner (nothing without)
    std::function<void()> takeScreenshot;    ///< F12; set by the window runner (nothing without)

    void Tick(engine::World& world, double dt) override;

    /// Where a screenshot taken at `now` goes in `folder`: "screenshot-YYYYMMDD-HHMMSS.png" in
    /// local time, or with "-2", "-3" … before the extension when that file exists already.
    static std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::time_t now);
};
