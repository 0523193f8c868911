/*
 * Scales or resizes an element by how far the real canvas differs from the ideal one. OnCreate
 * caches the rectangle and calls Fit, which takes both sizes from ScreenSizeManager, blends their
 * width and height ratios into one factor and applies it as fitType says. The factor multiplies
 * the element's current values, so calling Fit again compounds the change.
 */
#include "ui/fit/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "ui/fit/ScreenSizeManager.h"

namespace BaseFramework {

void ScreenFit::Register(engine::ComponentRegistry& registry) {
    registry.Add<ScreenFit>("ScreenFit")
        .Field("matchWidthOrHeight", &ScreenFit::matchWidthOrHeight)
        .Field("auto", &ScreenFit::isAuto)
        .Field("fitType", &ScreenFit::fitType);
}

void ScreenFitSpecific::Register(engine::ComponentRegistry& registry) {
    registry.Add<ScreenFitSpecific>("ScreenFitSpecific");
}

void ScreenFit::OnCreate() {
    // Null when the transform is not a UIRect; the size types then change nothing, while the scale
    // types still work.
    _rectTransform = dynamic_cast<engine::UIRect*>(GetTransform());
    Fit();
}

void ScreenFit::Fit() {
    ScreenSizeManager* screen = ScreenSizeManager::instance();
    screen->Init();
    StretchType stretch = screen->GetStretchType();
    if (stretch == StretchType::None) return;
    // Height takes the height ratio alone and anything else the width ratio alone; the value
    // loaded from content is overwritten.
    if (isAuto) matchWidthOrHeight = stretch == StretchType::Height ? 1.0f : 0.0f;
    engine::Vec2 real = screen->GetCanvasRealSize(), ideal = screen->GetIdealSize();
    float logX = std::log2(real.x / ideal.x), logY = std::log2(real.y / ideal.y);
    // Blending the logarithms gives a weighted geometric mean: ratios of 2 and 0.5 at match 0.5
    // cancel out to 1, where a plain average would give 1.25.
    float c = std::exp2(logX + (logY - logX) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));

    engine::Transform* t = GetTransform();
    engine::Vec3 scale = t->GetLocalScale();
    engine::UIRect* rect = _rectTransform.Get();
    auto resize = [&](engine::RectAxis axis) {
        if (!rect) return;  // a plain transform has no size to change
        engine::Vec2 size = rect->GetSize();
        rect->SetSizeWithCurrentAnchors(axis, (axis == engine::RectAxis::Horizontal ? size.x : size.y) * c);
    };
    switch (fitType) {
        case FitType::ChangeScale: t->SetLocalScale(scale * c); break;
        case FitType::ChangeSize:
            resize(engine::RectAxis::Horizontal);
            resize(engine::RectAxis::Vertical);
            break;
        case FitType::WidthScale: t->SetLocalScale({scale.x * c, scale.y, scale.z}); break;
        case FitType::HeightScale: t->SetLocalScale({scale.x, scale.y * c, scale.z}); break;
        case FitType::WidthSize: resize(engine::RectAxis::Horizontal); break;
        case FitType::HeightSize: resize(engine::RectAxis::Vertical); break;
    }
}

}  // namespace BaseFramework
