#pragma once
#include <algorithm>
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
    static constexpr std::int32_t MIN_UI_SCALE = 90;
    static constexpr std::int32_t MAX_UI_SCALE = 150;

    /// Real seconds between two autosaves (default 3).
    float autosaveSeconds() const { return _autosaveSeconds; }
    void autosaveSeconds(float s) { _autosaveSeconds = std::clamp(s, MIN_AUTOSAVE_SECONDS, MAX_AUTOSAVE_SECONDS); }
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

    void CheckValue() override {
        autosaveSeconds(_autosaveSeconds);
        notation(static_cast<Notation>(_notation));
        uiScalePercent(_uiScalePercent);
        hotkeysOff(_hotkeysOff);
    }

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<OptionsInfo>& c) {
        c.Name("OptionsInfo")
            .Field("_autosaveSeconds", &OptionsInfo::_autosaveSeconds)
            .Field("_notation", &OptionsInfo::_notation)
            .Field("_reducedMotion", &OptionsInfo::_reducedMotion)
            .Field("_uiScalePercent", &OptionsInfo::_uiScalePercent)
            .Field("_hotkeysOff", &OptionsInfo::_hotkeysOff)
            .InheritedField("prefsKey", &OptionsInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

private:
    float _autosaveSeconds = 3.0f;
    std::int32_t _notation = 0;
    bool _reducedMotion = false;
    std::int32_t _uiScalePercent = 100;
    std::int32_t _hotkeysOff = 0;
};
