/*
 * Works out how the real screen compares with the ideal one and keeps the result. The plain Init
 * passes the ideal size and match from ScreenSetting to the other overload, which computes the
 * canvas size, the part of it inside the safe area and the axis to stretch by. The getters run
 * Init first, so callers need no set-up, but once _isInit is set they do not pick up a change of
 * window size.
 */
#include "ui/fit/ScreenSizeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/log/Log.h"
#include "core/log/Text.h"
#include "engine/platform/Screen.h"
#include "ui/fit/ScreenSetting.h"

namespace BaseFramework {
namespace {

// Equal within the smallest positive float: the ratios are compared as they were computed, so
// a screen of exactly the ideal shape needs no fitting and any other does.
bool Eq(float a, float b) { return std::abs(a - b) < std::numeric_limits<float>::denorm_min(); }

}  // namespace

std::string VectorText(engine::Vec2 v) {
    char buf[64];
    // Very large values are cut off at 63 characters, as snprintf never writes past the buffer.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", v.x, v.y);
    return buf;
}

void ScreenSizeManager::Init() {
    const ScreenSetting& setting = ScreenSetting::instance();
    Init({setting.idealScreenSizeMin, setting.idealScreenSizeMax}, setting.defaultMatch);
}

void ScreenSizeManager::Init(engine::Vec2 size, float math) {
    // The first call wins and later arguments are ignored, so a size or match other than the
    // setting's must be passed before any getter runs.
    if (_isInit) return;
    auto width = static_cast<float>(engine::Screen::Width());
    auto height = static_cast<float>(engine::Screen::Height());
    _screenSize = {width, height};
    _screenRatio = width / height;

    // Sorting the sides makes their order irrelevant: (1334, 750) and (750, 1334) lead to the same
    // ideal size.
    float s = std::min(size.x, size.y), l = std::max(size.x, size.y);
    // The desktop's orientation is always portrait or landscape (from the window's aspect); any
    // other would be taken as portrait, the game's own orientation.
    _idealSize = IsLandscape() ? engine::Vec2{l, s} : engine::Vec2{s, l};
    _idealRatio = _idealSize.x / _idealSize.y;

    float t = std::clamp(math, 0.0f, 1.0f);
    float logWidth = std::log2(width / _idealSize.x), logHeight = std::log2(height / _idealSize.y);
    // Pixels per canvas unit, blended as a geometric mean. A portrait screen of 1500 × 3000
    // against 750 × 1334 at match 0 gives 2 and so a canvas of 750 × 1500.
    float e = std::exp2(logWidth + (logHeight - logWidth) * t);
    _canvasSize = {width / e, height / e};
    _canvasRealSize = _canvasSize;

    engine::Rect safe = engine::Screen::SafeArea();
    engine::Vec2 safeSize{safe.width, safe.height};
    Log::I("ScreenSizeManager", "screensize: {0}, safeArea: {1}", VectorText(_screenSize), VectorText(safeSize));
    if (safeSize != _screenSize) {
        _isSpecificScreen = true;
        // The whole margin of both sides together, in canvas units: a safe height of 2868 out of
        // 3000 with e at 2 gives an offset of 66 and a real height of 1434.
        _specificOffset = {(width - safeSize.x) / e, (height - safeSize.y) / e};
        _canvasRealSize = {safeSize.x / e, safeSize.y / e};
    }
    _canvasRealRatio = _canvasRealSize.x / _canvasRealSize.y;

    if (Eq(_canvasRealRatio, _idealRatio)) {
        _stretchType = StretchType::None;
    } else {
        // Ratios are width over height. In portrait the chosen axis is the one with the smaller
        // real-to-ideal ratio, in landscape the one with the larger. For example, a portrait
        // canvas of 750 × 1500 has ratio 0.5 against about 0.562, is not wider, and gets Width.
        bool wider = _canvasRealRatio > _idealRatio;
        if (IsLandscape())
            _stretchType = wider ? StretchType::Width : StretchType::Height;
        else
            _stretchType = wider ? StretchType::Height : StretchType::Width;
    }
    // Set last, so the code above must read the fields directly; a getter there would enter Init
    // again and recurse without end.
    _isInit = true;
}

bool ScreenSizeManager::IsPortrait() const {
    engine::ScreenOrientation o = engine::Screen::Orientation();
    return o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
}

// Asks the screen each time, unlike the cached sizes, so the answer can change after Init.
bool ScreenSizeManager::IsLandscape() const {
    engine::ScreenOrientation o = engine::Screen::Orientation();
    return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

// The comma operator runs Init and then yields the field, here and in the getters below.
float ScreenSizeManager::GetIdealRatio() { return Init(), _idealRatio; }
engine::Vec2 ScreenSizeManager::GetIdealSize() { return Init(), _idealSize; }
float ScreenSizeManager::GetScreenRatio() { return Init(), _screenRatio; }
engine::Vec2 ScreenSizeManager::GetScreenSize() { return Init(), _screenSize; }
float ScreenSizeManager::GetCanvasRealRatio() { return Init(), _canvasRealRatio; }
engine::Vec2 ScreenSizeManager::GetCanvasRealSize() { return Init(), _canvasRealSize; }
engine::Vec2 ScreenSizeManager::GetCanvasSize() { return Init(), _canvasSize; }
StretchType ScreenSizeManager::GetStretchType() { return Init(), _stretchType; }
bool ScreenSizeManager::IsSpecificScreen() { return Init(), _isSpecificScreen; }
engine::Vec2 ScreenSizeManager::GetSpecificOffset() { return Init(), _specificOffset; }
bool ScreenSizeManager::ShouldFix() { return Init(), _stretchType != StretchType::None; }

std::string ScreenSizeManager::ToString() {
    Init();
    // The text is built once, so the orientation in it is the one at the first call.
    if (!_logString.empty()) return _logString;
    _logString = std::string("screenModle:") + engine::Screen::OrientationName(engine::Screen::Orientation()) +
                 "\n idealRatio:" + ToText(_idealRatio) + "\n idealSize:" + VectorText(_idealSize) +
                 "\n screenRatio:" + ToText(_screenRatio) + "\n screenSize" + VectorText(_screenSize) +
                 "\n canvasRealRatio:" + ToText(_canvasRealRatio) + "\n canvasRealSize:" + VectorText(_canvasRealSize);
    return _logString;
}

}  // namespace BaseFramework
