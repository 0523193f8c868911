#pragma once
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"

/// A slider that shows any progress as at least minThreshold of the bar, so a barely started
/// bar is still visibly started. Content: the slider's fields and "minThreshold".
class BetterSlider : public engine::Slider {
public:
    /// Registers the type with the slider's content fields.
    static void Register(engine::ComponentRegistry& registry);

    float realValue = 0;       ///< the value last asked for
    float minThreshold = 0.1f;  ///< the least a bar with any progress shows

    /// 0 for val ≤ 0, else the larger of minThreshold and val; realValue keeps val.
    void SetValue(float val);
};
