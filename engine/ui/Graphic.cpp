/*
 * Finds a graphic's rectangle, its final draw colour and whether a screen point hits it, from the
 * fields content fills in and the tint set at run time.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/RenderAssets.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/UIRect.h"

namespace engine {

void Graphic::Register(ComponentRegistry& registry) {
    registry.Add<Graphic>("Graphic")
        .Field("color", &Graphic::_color)
        .Field("material", &Graphic::_material)
        .Field("raycastTarget", &Graphic::_raycastTarget);
}

UIRect* Graphic::GetRect() const { return dynamic_cast<UIRect*>(GetTransform()); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = _color * _tint;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    // Without a UIRect transform the cast gives null, and nothing hits.
    const UIRect* rect = GetRect();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
