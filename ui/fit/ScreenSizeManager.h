#pragma once
#include <cstdint>
#include <string>

#include "core/singleton/Singleton.h"
#include "engine/math/Math.h"

namespace BaseFramework {

/// How the real canvas departs from the ideal one.
enum class StretchType : int32_t { None = 0, Width = 1, Height = 2 };

/// How the real screen relates to the ideal one the UI is authored for: the canvas in ideal units,
/// the stretch type and the safe-area offset. Worked out once, at first use, from the engine's
/// screen and safe area; a later rotation or resize is not followed. Main thread only.
class ScreenSizeManager : public Singleton<ScreenSizeManager> {
public:
    /// Init(size, math) with the ideal sides and default match of ScreenSetting::instance().
    void Init();
    /// Computes everything from the screen; `size` holds the ideal sides in either order, `math`
    /// how far the scale follows the height (0 … 1). Does nothing after its first run.
    void Init(engine::Vec2 size, float math);

    /// The screen is held portrait (or upside down).
    bool IsPortrait() const;
    /// The screen is held landscape (left or right).
    bool IsLandscape() const;

    // Each getter runs Init() first.
    float GetIdealRatio();
    engine::Vec2 GetIdealSize();
    float GetScreenRatio();
    engine::Vec2 GetScreenSize();
    float GetCanvasRealRatio();
    engine::Vec2 GetCanvasRealSize();
    engine::Vec2 GetCanvasSize();
    StretchType GetStretchType();
    bool IsSpecificScreen();
    engine::Vec2 GetSpecificOffset();
    /// Init(); true when the stretch type is not None.
    bool ShouldFix();
    /// Init(); the description of the computation, built once and kept.
    std::string ToString();

private:
    friend class Singleton<ScreenSizeManager>;
    ScreenSizeManager() = default;

    bool _isSpecificScreen = false;
    engine::Vec2 _specificOffset;
    bool _isInit = false;
    StretchType _stretchType = StretchType::None;
    float _idealRatio = 0;
    engine::Vec2 _idealSize;
    float _screenRatio = 0;
    engine::Vec2 _screenSize;
    float _canvasRealRatio = 0;
    engine::Vec2 _canvasRealSize;
    engine::Vec2 _canvasSize;
    std::string _logString;
};

/// A 2D vector as the logs show it: "(1080.0, 1920.0)".
std::string VectorText(engine::Vec2 v);

}  // namespace BaseFramework
