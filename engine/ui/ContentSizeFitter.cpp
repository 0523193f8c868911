/*
 * Resizes the object's rectangle to its text or sprite, on the axes set to PreferredSize. Width is
 * set before height, because wrapped text gets its height from its width.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace engine {

void ContentSizeFitter::Register(ComponentRegistry& registry) {
    registry.Add<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::_verticalFit);
}

void ContentSizeFitter::Apply() {
    auto* rect = dynamic_cast<UIRect*>(GetTransform());
    bool fitX = _horizontalFit == FitMode::PreferredSize, fitY = _verticalFit == FitMode::PreferredSize;
    if (!rect || (!fitX && !fitY)) return;
    if (auto* text = GetComponent<UIText>()) {
        if (fitX) rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, text->GetPreferredWidth());
        // Height follows the width just set (or the authored one, which the text wraps at).
        if (fitY) rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, text->GetPreferredHeight(fitX ? -1 : rect->GetSize().x));
        // Text takes precedence: an image on the same object is not looked at.
        return;
    }
    if (auto* image = GetComponent<UIImage>()) {
        const std::shared_ptr<Sprite>& sprite = image->GetActiveSprite();
        // Without a sprite the size is zero, so the fitted axes collapse to 0 instead of keeping
        // their old size.
        Vec2 size = sprite ? sprite->Size() : Vec2{};
        if (fitX) rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
        if (fitY) rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
    }
}

}  // namespace engine
