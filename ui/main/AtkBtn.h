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
class UIText;
}  // namespace engine

/// One upgrade button of the main screen: its level and price texts, and whether the player can
/// pay it. Content: "txtCosume", "txtLevel", "btn" (paths).
class AtkBtn : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::UIText> txtCosume;  ///< the price text
    engine::Ref<engine::UIText> txtLevel;   ///< the level text
    engine::Ref<engine::Button> btn;        ///< the button itself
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
};
