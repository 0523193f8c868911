/*
 * Sets a graphic's colour, one channel of it, or an image's fill amount, and hands the same
 * pointer back so that calls can be chained; a null stays null along the chain. The single-channel
 * setters read the current colour, replace one component and write the whole back, which keeps the
 * other three.
 */
#include "ui/ext/GraphicExtension.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UIImage.h"

engine::Graphic* GraphicExtension::Color(engine::Graphic* self, engine::Color color) {
    if (self) self->SetColor(color);
    return self;
}
engine::Graphic* GraphicExtension::ColorAlpha(engine::Graphic* self, float value) {
    if (!self) return self;
    engine::Color c = self->GetColor();
    // Not clamped here; 0.5 on (1, 0, 0, 1) gives (1, 0, 0, 0.5).
    c.a = value;
    self->SetColor(c);
    return self;
}
engine::Graphic* GraphicExtension::ColorRed(engine::Graphic* self, float value) {
    if (!self) return self;
    engine::Color c = self->GetColor();
    c.r = value;
    self->SetColor(c);
    return self;
}
engine::Graphic* GraphicExtension::ColorGreen(engine::Graphic* self, float value) {
    if (!self) return self;
    engine::Color c = self->GetColor();
    c.g = value;
    self->SetColor(c);
    return self;
}
engine::Graphic* GraphicExtension::ColorBlue(engine::Graphic* self, float value) {
    if (!self) return self;
    engine::Color c = self->GetColor();
    c.b = value;
    self->SetColor(c);
    return self;
}

namespace BaseFramework {
engine::UIImage* ImageExtension::FillAmount(engine::UIImage* image, float amount) {
    if (image) image->SetFillAmount(amount);
    return image;
}
}  // namespace BaseFramework
