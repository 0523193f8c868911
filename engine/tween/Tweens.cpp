/*
 * Turns typed requests such as "move this transform" or "fade this group" into one generic form: a
 * property tag, a target, an end value packed into a Vec4 and a duration. The typed functions go
 * through Property, which asks System for the current world's tween system and has it create the
 * tween. Without a system the caller gets a default handle, so call sites need no check of their
 * own.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

namespace engine {

TweenSystem* Tweens::System() {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        // The flag is static, so the error is logged once per process, not once per world or per
        // tween.
        static bool told = false;
        if (!told) EngineLog::Error("[Tween] the current world has no tween system; tweens do nothing");
        told = true;
    }
    return system;
}

Tween Tweens::Property(TweenProperty property, Object* target, Vec4 to, float duration) {
    TweenSystem* system = System();
    return system ? system->Create(property, target, to, duration) : Tween{};
}

Tween Tweens::Move(Transform* t, Vec3 to, float d) { return Property(TweenProperty::Position, t, {to, 0}, d); }
Tween Tweens::LocalMove(Transform* t, Vec3 to, float d) { return Property(TweenProperty::LocalPosition, t, {to, 0}, d); }
// A single number travels in the first lane whichever axis it drives: a y of 40 is packed as {40,
// 0, 0, 0}, and the property tag says where it goes.
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return Property(TweenProperty::LocalPositionY, t, {to, 0, 0, 0}, d);
}
Tween Tweens::LocalScale(Transform* t, Vec3 to, float d) { return Property(TweenProperty::LocalScale, t, {to, 0}, d); }
Tween Tweens::LocalScale(Transform* t, float uniform, float d) {
    return Property(TweenProperty::LocalScale, t, {uniform, uniform, uniform, 0}, d);
}
Tween Tweens::AnchoredPosition(UIRect* r, Vec2 to, float d) {
    return Property(TweenProperty::AnchoredPosition, r, {to.x, to.y, 0, 0}, d);
}
Tween Tweens::AnchoredPositionY(UIRect* r, float to, float d) {
    return Property(TweenProperty::AnchoredPositionY, r, {to, 0, 0, 0}, d);
}
Tween Tweens::SizeDelta(UIRect* r, Vec2 to, float d) { return Property(TweenProperty::SizeDelta, r, {to.x, to.y, 0, 0}, d); }
Tween Tweens::SizeDeltaX(UIRect* r, float to, float d) { return Property(TweenProperty::SizeDeltaX, r, {to, 0, 0, 0}, d); }
Tween Tweens::SliderValue(Slider* s, float to, float d) { return Property(TweenProperty::SliderValue, s, {to, 0, 0, 0}, d); }
Tween Tweens::HorizontalScroll(ScrollRect* s, float to, float d) {
    return Property(TweenProperty::HorizontalScroll, s, {to, 0, 0, 0}, d);
}
Tween Tweens::VerticalScroll(ScrollRect* s, float to, float d) {
    return Property(TweenProperty::VerticalScroll, s, {to, 0, 0, 0}, d);
}
Tween Tweens::GroupAlpha(CanvasGroup* g, float to, float d) { return Property(TweenProperty::GroupAlpha, g, {to, 0, 0, 0}, d); }
// A colour fills all four lanes, while GraphicAlpha puts its alpha in the first.
Tween Tweens::GraphicColor(Graphic* g, Color to, float d) {
    return Property(TweenProperty::GraphicColor, g, {to.r, to.g, to.b, to.a}, d);
}
Tween Tweens::GraphicAlpha(Graphic* g, float to, float d) {
    return Property(TweenProperty::GraphicAlpha, g, {to, 0, 0, 0}, d);
}
Tween Tweens::FillAmount(UIImage* image, float to, float d) {
    return Property(TweenProperty::FillAmount, image, {to, 0, 0, 0}, d);
}

Sequence Tweens::NewSequence() {
    TweenSystem* system = System();
    return system ? system->CreateSequence() : Sequence{};
}

// Asks for the system directly instead of through System, so killing without one logs nothing and
// returns 0.
int Tweens::Kill(const Object* target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Kill(target, complete) : 0;
}

}  // namespace engine
