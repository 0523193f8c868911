/*
 * Sets up the content side of the UI in one call, handing the registry to each component type in
 * turn and then adding the asset loaders.
 */
#include "engine/ui/UIToolkit.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace engine {

// UIRect stands for the whole set: once it is found in the registry, nothing else here runs, so
// registering it separately beforehand would block the rest.
void RegisterUIToolkit(ComponentRegistry& registry) {
    // A second registration would append every field table again.
    if (registry.Find(std::type_index(typeid(UIRect)))) return;
    // Bases before the types that inherit their fields.
    UIRect::Register(registry);
    Graphic::Register(registry);
    UIImage::Register(registry);
    UIText::Register(registry);
    Canvas::Register(registry);
    CanvasGroup::Register(registry);
    RectMask::Register(registry);
    ContentSizeFitter::Register(registry);
    Selectable::Register(registry);
    Button::Register(registry);
    Slider::Register(registry);
    ScrollRect::Register(registry);
    RegisterSpriteLoaders();
    // UIText::Register has already made this call, so it must tolerate being repeated.
    RegisterFontLoader();
}

}  // namespace engine
