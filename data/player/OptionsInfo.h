#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/player/PlayerDataInfo.h"

/// The comfort settings the settings dialog changes, kept beside the player's switches in a
/// record of their own (the switches' stored shape stays as it is). Plain get and set; the
/// values are held to their ranges on load and on set.
class OptionsInfo final : public PlayerDataInfoOf<OptionsInfo> {
public:
    /// How unit-formatted numbers are written.
    enum class Notation : std::int32_t { Units = 0, Scientific = 1, Digits = 2 };

    static constexpr float MIN_AUTOSAVE_SECONDS = 1.0f;
    static constexpr float MAX_AUTOSAVE_SECONDS = 60.0f;
    static constexpr float DEFAULT_AUTOSAVE_SECONDS = 3.0f;
    static constexpr std::int32_t MIN_UI_SCALE = 90;
    static constexpr std::int32_t MAX_UI_SCALE = 150;
    static constexpr std::int32_t MAX_WELCOME_BACK_SECONDS = 7 * 86400;

    /// Real seconds between two autosaves (default 3).
    float autosaveSeconds() const { return _autosaveSeconds; }
    /// Held to MIN..MAX_AUTOSAVE_SECONDS; a value that is no number gives the default.
    void autosaveSeconds(float s) {
        // clamp lets NaN through, and a NaN interval saved at every frame.
        _autosaveSeconds = std::isnan(s) ? DEFAULT_AUTOSAVE_SECONDS : std::clamp(s, MIN_AUTOSAVE_SECONDS, MAX_AUTOSAVE_SECONDS);
    }
    Notation notation() const { return static_cast<Notation>(_notation); }
    void notation(Notation n) { _notation = std::clamp(static_cast<std::int32_t>(n), 0, 2); }
    /// No pulsing, bobbing or screen-wide tweens.
    bool reducedMotion() const { return _reducedMotion; }
    void reducedMotion(bool on) { _reducedMotion = on; }
    /// The hotkey groups switched off, one bit each (the keyboard's own numbering; 0: all on).
    std::int32_t hotkeysOff() const { return _hotkeysOff; }
    void hotkeysOff(std::int32_t bits) { _hotkeysOff = bits < 0 ? 0 : bits; }
    /// The UI's scale in percent of its reference size (90–150, default 100).
    std::int32_t uiScalePercent() const { return _uiScalePercent; }
    void uiScalePercent(std::int32_t p) { _uiScalePercent = std::clamp(p, MIN_UI_SCALE, MAX_UI_SCALE); }

    /// Seconds away from which coming back shows the welcome back dialog (0 to a week, default
    /// 300); a shorter absence is paid the same, shown as a floating gold text.
    std::int32_t welcomeBackSeconds() const { return _welcomeBackSeconds; }
    void welcomeBackSeconds(std::int32_t s) { _welcomeBackSeconds = std::clamp(s, 0, MAX_WELCOME_BACK_SECONDS); }

    /// When the page's export reminder counts from, in CounterInfo::LocalSeconds: the last
    /// export of the save, or its first start in a page before any export; 0 before either.
    std::int64_t lastExportSeconds() const { return _lastExportSeconds; }
    void lastExportSeconds(std::int64_t s) { _lastExportSeconds = s < 0 ? 0 : s; }
    /// The export reminder was shown (and answered) since the last export: it shows once.
    bool exportReminderShown() const { return _exportReminderShown; }
    void exportReminderShown(bool shown) { _exportReminderShown = shown; }

    void CheckValue() override {
        autosaveSeconds(_autosaveSeconds);
        notation(static_cast<Notation>(_notation));
        uiScalePercent(_uiScalePercent);
        welcomeBackSeconds(_welcomeBackSeconds);
        hotkeysOff(_hotkeysOff);
        lastExportSeconds(_lastExportSeconds);
    }

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<OptionsInfo>& c) {
        c.Name("OptionsInfo")
            .Field("_autosaveSeconds", &OptionsInfo::_autosaveSeconds)
            .Field("_notation", &OptionsInfo::_notation)
            .Field("_reducedMotion", &OptionsInfo::_reducedMotion)
            .Field("_uiScalePercent", &OptionsInfo::_uiScalePercent)
            .Field("_welcomeBackSeconds", &OptionsInfo::_welcomeBackSeconds)
            .Field("_hotkeysOff", &OptionsInfo::_hotkeysOff)
            .Field("_lastExportSeconds", &OptionsInfo::_lastExportSeconds)
            .Field("_exportReminderShown", &OptionsInfo::_exportReminderShown)
            .InheritedField("prefsKey", &OptionsInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

private:
    float _autosaveSeconds = DEFAULT_AUTOSAVE_SECONDS;
    std::int32_t _notation = 0;
    bool _reducedMotion = false;
    std::int32_t _uiScalePercent = 100;
    std::int32_t _welcomeBackSeconds = 300;
    std::int32_t _hotkeysOff = 0;
    std::int64_t _lastExportSeconds = 0;
    bool _exportReminderShown = false;
};
