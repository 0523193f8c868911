/*
 * Turns key presses into actions once per Tick, and picks an unused file name for a screenshot.
 */
#include "app/KeyboardShortcuts.h"

#include <string>

#include "engine/input/Input.h"
#include "ui/main/KeyShortcuts.h"

void KeyboardShortcuts::Tick(engine::World& world, double) {
    KeyShortcuts::HandleKeys(world);
    // An unset hook is skipped, since calling an empty std::function throws.
    if (engine::Input::GetKeyDown(engine::KeyCode::F11) && toggleFullScreen && KeyShortcuts::IsOn(KeyShortcuts::FULL_SCREEN))
        toggleFullScreen();
    if (engine::Input::GetKeyDown(engine::KeyCode::F12) && takeScreenshot && KeyShortcuts::IsOn(KeyShortcuts::SCREENSHOT))
        takeScreenshot();
}

std::filesystem::path KeyboardShortcuts::ScreenshotPath(const std::filesystem::path& folder, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("screenshot-") + stamp;
    std::filesystem::path file = folder / (base + ".png");
    std::error_code ec;
    // If "-120000.png" is taken, "-120000-2.png" is tried next. A failed lookup counts as not
    // existing, which ends the loop. No file is created, so the name is free only until someone
    // writes it.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}
