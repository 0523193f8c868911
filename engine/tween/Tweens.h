#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Object;
class ScrollRect;
class Slider;
class Transform;
class UIImage;
class UIRect;

/// Makes tweens in the current world's tween system. Every tween starts from the value it finds
/// when it first runs, eases with out-quad unless told otherwise, and stops quietly if its
/// target is destroyed. With no tween system in the current world (or a null target) the
/// handle returned is idle.
class Tweens {
public:
    /// A float, vector or colour reached through a getter and a setter; `V` is float, Vec2,
    /// Vec3 or Color. Small captures (a pointer or two) keep the tween allocation-free.
    template <typename V, typename Getter, typename Setter>
    static Tween To(Getter getter, Setter setter, V to, float duration);

    static Tween Move(Transform* t, Vec3 to, float duration);        ///< world position
    // Transforms and UI rectangles: local position (or its y), local scale (or all three axes
    // at once), anchored position (or its y), size delta (or its x, the width).
    static Tween LocalMove(Transform* t, Vec3 to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalScale(Transform* t, Vec3 to, float duration);
    static Tween LocalScale(Transform* t, float uniform, float duration);
    static Tween AnchoredPosition(UIRect* r, Vec2 to, float duration);
    static Tween AnchoredPositionY(UIRect* r, float to, float duration);
    static Tween SizeDelta(UIRect* r, Vec2 to, float duration);
    static Tween SizeDeltaX(UIRect* r, float to, float duration);    ///< the width of a rectangle
    // Widgets: a slider's value, a scroll view's normalized positions, a group's alpha, a
    // graphic's colour or alpha, an image's fill amount.
    static Tween SliderValue(Slider* s, float to, float duration);
    static Tween HorizontalScroll(ScrollRect* s, float to, float duration);  ///< normalized position
    static Tween VerticalScroll(ScrollRect* s, float to, float duration);
    static Tween GroupAlpha(CanvasGroup* g, float to, float duration);
    static Tween GraphicColor(Graphic* g, Color to, float duration);
    static Tween GraphicAlpha(Graphic* g, float to, float duration);
    static Tween FillAmount(UIImage* image, float to, float duration);
    /// An empty sequence to Append and Insert into.
    static Sequence NewSequence();

    /// Kills every tween on the target (and every sequence holding one); returns how many.
    static int Kill(const Object* target, bool complete = false);

private:
    static TweenSystem* System();
    static Tween Property(TweenProperty property, Object* target, Vec4 to, float duration);
};

template <typename V, typename Getter, typename Setter>
Tween Tweens::To(Getter getter, Setter setter, V to, float duration) {
    static_assert(std::is_same_v<V, float> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
                      std::is_same_v<V, Color>,
                  "tweens animate float, Vec2, Vec3 or Color");
    TweenSystem* system = System();
    if (!system) return {};
    auto pack = [](const V& v) -> Vec4 {
        if constexpr (std::is_same_v<V, float>) return {v, 0, 0, 0};
        else if constexpr (std::is_same_v<V, Vec2>) return {v.x, v.y, 0, 0};
        else if constexpr (std::is_same_v<V, Vec3>) return {v.x, v.y, v.z, 0};
        else return {v.r, v.g, v.b, v.a};
    };
    auto unpack = [](const Vec4& v) -> V {
        if constexpr (std::is_same_v<V, float>) return v.x;
        else if constexpr (std::is_same_v<V, Vec2>) return {v.x, v.y};
        else if constexpr (std::is_same_v<V, Vec3>) return {v.x, v.y, v.z};
        else return {v.x, v.y, v.z, v.w};
    };
    return system->CreateCustom([getter = std::move(getter), pack]() -> Vec4 { return pack(getter()); },
                                [setter = std::move(setter), unpack](const Vec4& v) { setter(unpack(v)); },
                                pack(to), duration);
}

}  // namespace engine
