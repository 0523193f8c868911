#pragma once
#include <memory>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"

namespace engine {
class Button;
class ComponentRegistry;
class Sprite;
class UIImage;
class UIText;
}  // namespace engine

/// One upgrade button of the main screen: its level and price texts, and whether the player can
/// pay it, shown by the frame's colour and by a sign beside the icon. Content: "txtCosume",
/// "txtLevel", "btn", and optionally "ready" (the sign) and "txtNext" (what the next level adds).
class AtkBtn : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::UIText> txtCosume;  ///< the price text
    engine::Ref<engine::UIText> txtLevel;   ///< the level text
    engine::Ref<engine::Button> btn;        ///< the button itself
    engine::Ref<engine::UIImage> ready;     ///< shown while the gold pays the next level
    engine::Ref<engine::UIText> txtNext;    ///< what the next level adds, on the cards that say it
    BigInt price = BigInt("0");             ///< the price of the next level
    bool isMaxLv = false;                   ///< the last level is reached; stays set
    std::shared_ptr<engine::Sprite> sptNormal;  ///< the button image's authored sprite
    std::shared_ptr<engine::Sprite> sptDisabled;  ///< the greyed frame, looked up on first use
    int priceFontSize = 14;                     ///< the price text's size in the layout

    void OnCreate() override;  ///< takes sptNormal from the button's image and the price's size
    /// Stores the price of the next level.
    void SetPrice(const BigInt& value) { price = value; }
    /// Marks the last level reached.
    void SetIsMaxLv() { isMaxLv = true; }
    /// Enabled exactly when the level is not the last and gold pays the price.
    void OnGold_Changed(const BigInt& gold);
    /// true: interactable with its own sprite; false: not interactable, showing "frm07".
    void SetBtnState(bool isNormal);
    /// Puts the two texts.
    void UpdateText(std::string_view level, std::string_view priceText);
    /// Says what the next level adds (empty: nothing is said).
    void SetNextText(std::string_view text);
    /// A level was just bought: the card punches, its level pops and the purchase sounds.
    void PlayBought();

    static constexpr float PUNCH_SCALE = 1.07f;  ///< the card's size at the top of its punch
    static constexpr float POP_SCALE = 1.45f;    ///< the level number's size at the top of its pop
    static constexpr float MOMENT_SECONDS = 0.22f;  ///< the punch and the pop, out and back
};
