#pragma once
#include <optional>
#include <string>

#include "engine/platform/Screen.h"

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    double seconds = 0;              ///< headless: game seconds to run (0 = until quit)
    double dt = 1.0 / 30.0;          ///< headless and screenshot runs: fixed frame step, seconds
    std::string dataDir;             ///< empty: $XDG_DATA_HOME/siegeworks
    bool autoplay = false;
    std::string autoplayStrategy = "cheapest";  ///< --autoplay=NAME: "cheapest" or "value"
    bool mute = false;
    bool verbose = false;            ///< the engine log stays on standard error after the game switches it off
    bool saveTimes = false;          ///< headless: one line on the autosaves' times at the end
    bool help = false;               ///< print the usage to standard output and exit 0
    bool reportAllocs = false;       ///< headless: print the heap allocations of the run's frames at the end
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;        ///< --window was given: that size, not the remembered one
    std::string screenshotFile;      ///< non-empty: write the frame at `screenshotAt` to this PNG and exit
    double screenshotAt = 0;
    double idleAfter = 60;           ///< seconds untouched before the window draws at its idle rate
    std::string contentDir;          ///< empty: the content folder beside the executable
    engine::SafeAreaInsets safeArea;  ///< pixels kept clear at each edge (a notch to try layouts with)
    std::string exportSave;          ///< non-empty: write the save to this file and exit
    std::string importSave;          ///< non-empty: replace the save with this file's and exit
    double clockOffsetHours = 0;     ///< the game's local clock runs this many hours ahead (behind when negative)
};

/// Parses argv; on a bad flag or value gives nothing and sets `error` to one line naming the
/// flag and what is wrong with it.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error);
/// The usage text: one line per flag.
std::string UsageText(const char* program);
/// Shifts the game's local clock by `hours` from the device's (0 restores the device clock).
void ApplyClockOffset(double hours);

/// The window runner (app/WindowRunner.cpp): opens the window and runs the frame loop; exit code.
int RunWindowed(const AppOptions& options);
/// The page's runner (app/WebRunner.cpp, browser build only): opens the canvas and schedules
/// one frame per animation frame of the browser, then returns; exit code of the start.
int RunInPage(const AppOptions& options);
/// Heap allocations the program has made so far.
using AllocationCounter = long long (*)();
/// The headless runner (app/HeadlessRunner.cpp): runs the loop without a window; exit code.
/// With `reportAllocs`, `allocations` (non-null) counts the frames' heap allocations.
int RunHeadless(const AppOptions& options, AllocationCounter allocations = nullptr);
