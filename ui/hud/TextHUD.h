#pragma once
#include "core/pool/MonoRecycleItem.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"

namespace engine {
class CanvasGroup;
class ComponentRegistry;
class UIImage;
class UIText;
}  // namespace engine

/// One floating gold text, "+" and the amount beside a coin: rises 100 units in 2 s, fades over
/// its last 0.4 s and goes back to its pool ("TextHUD", prototype "PoolPrototype/HUD/TextHUD").
/// Content fields "txt", "icon", "canvasGroup".
class TextHUD : public BaseFramework::MonoRecycleItem2D<TextHUD> {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr const char* POOL_NAME = "TextHUD";
    static constexpr const char* POOL_PATH = "PoolPrototype/HUD";
    static constexpr float RISE = 100;         ///< units risen over the whole life
    static constexpr float LIFE_SECONDS = 2;   ///< from the pop to the return
    static constexpr float FADE_AT = 1.6f;     ///< seconds into the life when the fade starts

    engine::Ref<engine::UIText> txt;
    engine::Ref<engine::UIImage> icon;
    engine::Ref<engine::CanvasGroup> canvasGroup;  ///< fades the whole text
    engine::Ref<engine::UIRect> rect;              ///< its own rectangle, taken at creation

    void OnCreate() override;  ///< takes rect
    /// Fills the text with num, adds a random offset to where it was placed and starts its rise.
    void ShowGoldTxt(const BigInt& num);
    /// The coin alone flies from the world position `from` to `to` in `seconds` after `delay`,
    /// then goes back to its pool.
    void FlyCoin(engine::Vec3 from, engine::Vec3 to, float delay, float seconds);
};
