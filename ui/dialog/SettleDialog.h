#pragma once
#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Button;
class Transform;
class UIText;
}  // namespace engine

/// The settlement on dialog layer 0, opened when a building is down: shows the location's gold
/// reward, pays it once (next, shown after 3 s) or twice (double reward, usable at once), empties
/// the store and delivers the next location. Content fields "btnNext", "btnAD", "txtGoldNum",
/// "txtADNum", "buttonsArea".
class SettleDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr float NEXT_DELAY = 3;  ///< game seconds before the next button shows
    /// Language key of the tutorial's hint on the buttons, and the size of its focus.
    static constexpr int HINT_SETTLE = 203;
    static constexpr float BUTTONS_FOCUS = 520;

    engine::Ref<engine::Button> btnNext;  ///< pays the reward (hidden in the layout)
    engine::Ref<engine::Button> btnAD;    ///< pays twice the reward
    engine::Ref<engine::UIText> txtGoldNum;
    engine::Ref<engine::UIText> txtADNum;
    engine::Ref<engine::Transform> buttonsArea;  ///< the rectangle around both buttons (the tutorial's focus)
    BigInt gold;  ///< the reward of the current location

    void OnStart() override;  ///< reads the reward, binds the buttons, shows next after 3 s

    /// Pays the reward, delivers the next location, closes.
    void OnBtnNext();
    /// Pays twice the reward, delivers the next location, closes.
    void OnBtnAD();
    /// Empties the store, delivers the next location and saves the player records with it.
    void NextScene();
};
