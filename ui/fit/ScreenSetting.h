#pragma once
#include <string>

#include "engine/resources/Resources.h"

/// The ideal screen the UI is authored for and the default match factor: a content asset found
/// by the name "ScreenSetting" (content/ScreenSetting.json). Owned by the resource database.
class ScreenSetting final : public engine::Asset {
public:
    static constexpr const char* SETTING_PATH = "Assets/_Base/ScreenFit/Resources/";
    static constexpr const char* SETTING_NAME = "ScreenSetting";
    /// Where the authoring tools keep the record (kept for them; the game loads by name).
    static const std::string SETTING_FILE_PATH;

    float idealScreenSizeMin = 750;   ///< content "idealScreenSizeMin": the ideal screen's shorter side
    float idealScreenSizeMax = 1334;  ///< content "idealScreenSizeMax": its longer side
    float defaultMatch = 0.5f;        ///< content "defaultMatch": 0 follows the width, 1 the height

    /// The fewest pixels the smallest text may take on screen.
    static constexpr float MIN_TEXT_PIXELS = 11;
    /// The smallest font size any layout uses, in canvas units.
    static constexpr float SMALLEST_FONT_SIZE = 21;
    /// The smallest UI scale that keeps the smallest text legible (for Screen::SetSmallestUIScale).
    static constexpr float SMALLEST_UI_SCALE = MIN_TEXT_PIXELS / SMALLEST_FONT_SIZE;

    /// The record, loaded on first use (and again after it was unloaded). Without a current world
    /// or with the asset missing or malformed: one error line and the values of a new record.
    static const ScreenSetting& instance();
    /// Teaches the resource database to read the record from JSON (called by the UI registration).
    static void RegisterLoader();
};
