#pragma once

namespace engine {

class ComponentRegistry;

/// Registers every UI component type (UIRect, Canvas, CanvasGroup, UIImage, UIText, Button,
/// Slider, ScrollRect, ContentSizeFitter, RectMask and their bases) and the sprite, atlas and
/// font loaders. Call once at start-up, before UI content is loaded; calling again does nothing.
void RegisterUIToolkit(ComponentRegistry& registry);

}  // namespace engine
