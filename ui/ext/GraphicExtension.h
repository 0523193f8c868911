#pragma once

#include "engine/math/Math.h"

namespace engine {
class Graphic;
class UIImage;
}  // namespace engine

/// Colour setters for UI graphics; an absent graphic is left alone. Each returns the graphic.
class GraphicExtension {
public:
    static engine::Graphic* Color(engine::Graphic* self, engine::Color color);
    static engine::Graphic* ColorAlpha(engine::Graphic* self, float value);
    static engine::Graphic* ColorRed(engine::Graphic* self, float value);
    static engine::Graphic* ColorGreen(engine::Graphic* self, float value);
    static engine::Graphic* ColorBlue(engine::Graphic* self, float value);
};

namespace BaseFramework {

/// The framework's image helper (the grey-out one is ::ImageExtension).
class ImageExtension {
public:
    /// Sets the fill amount (clamped to 0 … 1) of a present image; returns the image.
    static engine::UIImage* FillAmount(engine::UIImage* image, float amount);
};

}  // namespace BaseFramework
