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
/// the store and delivers the next location. It stays unseen while the building's last fragments
/// are still in the air, so that the player sees them land and pay. Content fields "btnNext",
/// "btnAD", "txtGoldNum", "txtADNum", "buttonsArea".
class SettleDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr float NEXT_DELAY = 3;  ///< game seconds from its entrance before the next button shows
    /// Game seconds with nothing in the air before the dialog shows (the last gold pops), and
    /// the longest it waits for falling fragments.
    static constexpr float LANDING_BEAT = 0.5f, MAX_ENTRANCE_WAIT = 4;
    /// Language key of the tutorial's hint on the buttons, and the size of its focus.
    static constexpr int HINT_SETTLE = 203;
    static constexpr float BUTTONS_FOCUS = 520;

    engine::Ref<engine::Button> btnNext;  ///< pays the reward (hidden in the layout)
    engine::Ref<engine::Button> btnAD;    ///< pays twice the reward
    engine::Ref<engine::UIText> txtGoldNum;
    engine::Ref<engine::UIText> txtADNum;
    engine::Ref<engine::Transform> buttonsArea;  ///< the rectangle around both buttons (the tutorial's focus)
    BigInt gold;  ///< the reward of the current location

    void OnStart() override;  ///< reads the reward, binds the buttons; enters at once when nothing falls
    /// The dialog's own step; while waiting, enters once the fragments have landed.
    void OnUpdate() override;
    /// Whether the dialog has shown itself (its buttons usable, the next button's delay running).
    bool Entered() const { return _entered; }

    /// Pays the reward, delivers the next location, closes.
    void OnBtnNext();
    /// Pays twice the reward, delivers the next location, closes.
    void OnBtnAD();
    /// Empties the store, delivers the next location and saves the player records with it.
    void NextScene();

private:
    void Enter();
    void SetSeen(bool seen);
    bool _entered = false;
    float _waited = 0, _calm = 0;
};
