/*
 * Draws a small but non-zero progress as a readable minimum: at a threshold of 0.1, 0.03 shows as
 * 0.1 and 0.5 stays 0.5.
 */
#include "ui/main/BetterSlider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

void BetterSlider::Register(engine::ComponentRegistry& registry) {
    registry.Add<BetterSlider>("BetterSlider").Inherit<engine::Slider>().Field("minThreshold", &BetterSlider::minThreshold);
}

void BetterSlider::SetValue(float val) {
    realValue = val;
    Slider::SetValue(val <= 0 ? 0.0f : std::max(minThreshold, val));
}
