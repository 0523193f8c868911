#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Button;
class ComponentRegistry;
class UIText;
}  // namespace engine
class AtkBtn;
class BetterSlider;
class AchievementPage;
class MapPage;
class StatsPage;

/// The screen that stays open during play: gold, the three upgrade buttons, the collection bar
/// and its bomb, settings (which open the settings dialog) and remove-ads. Opened once on layer 0,
/// never closed.
/// Content: "txtGold", "btnSetting", "btnRemoveAD", "sld", "btnBomb", "atkPower", "atkSpeed",
/// "atkNum", "txtBombHint", "mapPage" (paths).
class MainDialog : public BaseFramework::UI::BaseDialog {
public:
    /// Registers the type with the dialog's content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::UIText> txtGold;      ///< the gold, unit-formatted
    engine::Ref<engine::Button> btnSetting;   ///< opens the settings dialog
    engine::Ref<engine::Button> btnRemoveAD;  ///< remove ads
    engine::Ref<BetterSlider> sld;            ///< the collection bar
    engine::Ref<engine::Button> btnBomb;      ///< wipes the building once the bar is full
    engine::Ref<engine::UIText> txtBombHint;  ///< beside the bar: how to charge the bomb, or that it is ready
    engine::Ref<AtkBtn> atkPower, atkSpeed, atkNum;  ///< the upgrade buttons
    engine::Ref<MapPage> mapPage;                    ///< the map tab's page, whose rewards follow the notation
    engine::Ref<AchievementPage> achievementPage;    ///< the achievements tab's page
    engine::Ref<StatsPage> statsPage;                ///< the statistics tab's page
    /// Language keys of the tutorial's hints on this screen, and the sizes of their focus.
    static constexpr int HINT_UPGRADE = 201, HINT_BOMB = 202, HINT_WATCH = 205;
    static constexpr int NEXT_CATAPULT_TEXT = 500;  ///< "+{0} % damage", what the next catapult adds
    /// Language keys of the line beside the bar while it fills and once it is full.
    static constexpr int HINT_CHARGING = 11, HINT_READY = 19;
    static constexpr float UPGRADE_FOCUS = 330, BOMB_FOCUS = 200, WATCH_FOCUS = 260;

    float taskNum = 0;                ///< landed fragments that fill the bar
    std::int32_t btnBombState = 0;    ///< 0 none shown yet, 1 filling, 2 full
    std::int32_t goldFontSize = 0;    ///< the gold text's size in the layout (long notations shrink it)
    BigInt heldGold = BigInt(0);      ///< paid but not yet collected: left out of the counter
    BigInt countingGold = BigInt(0);  ///< collected, counting up into the counter
    float countUpElapsed = 0;         ///< seconds into the count-up of countingGold

    void OnStart() override;    ///< binds the buttons, listens to the records, shows them
    void OnDestroy() override;  ///< stops listening, then the dialog's own step
    /// The dialog's own step, the battle's frame, the opening's guide, then the auto-bomb: a full
    /// bar is set off when its switch is on.
    void OnUpdate() override;
    /// Tells the camera the band of the screen between the upgrade page and the collection bar.
    void FrameBattle();

    /// Sets the collection target and shows the bar against it.
    void SetTaskNum(std::int32_t num);
    /// The bar and the bomb's state from the collected count.
    void UpdateCollectedNum();
    /// The bomb's motion for its state: pulsing while the bar is full (still under reduced motion).
    void ApplyBombMotion();
    /// Writes the gold, the prices and the map page's rewards again (the number notation changed).
    void RefreshNumbers();
    void OnGold_Changed();
    /// The gold the counter shows: the purse less the gold held back and what is still counting up.
    BigInt ShownGold() const;
    /// Leaves `amount`, already in the purse, out of the counter until ReleaseHeldGold.
    void HoldBackGold(const BigInt& amount);
    /// Counts the counter up to the purse over COUNT_UP_SECONDS (at once under reduced motion).
    void ReleaseHeldGold();
    static constexpr float COUNT_UP_SECONDS = 1;
    /// The part of the count-up not yet in the counter.
    BigInt StillCounting() const;
    /// True while the settings or the welcome back cover the main screen: no tutorial step then.
    static bool PlayerIsElsewhere();
    /// The tutorial's first step: points at the first upgrade the gold pays for, once.
    void PointAtFirstUpgrade();
    /// A new game's opening, before any gold: the guide shows the gold counter, where the
    /// landing fragments pay, without holding the player; the first gold ends it.
    void PointAtGoldToCome();
    void OnPower_Changed();
    void OnSpeed_Changed();
    void OnNum_Changed();
    void OnBtnSetting_Clicked();
    void OnBtnRemoveAD_Clicked();
    void OnBtnBomb_Clicked();
    void OnBtnAtkPower_Clicked();
    void OnBtnAtkSpeed_Clicked();
    void OnBtnAtkNum_Clicked();
};
