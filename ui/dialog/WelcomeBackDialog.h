#pragma once
#include <cstdint>
#include <string>

#include "battle/OfflineIncomeReport.h"
#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Button;
class UIText;
}  // namespace engine

/// The welcome back on dialog layer 8, over the main screen: the time away, the gold it earned
/// and how it was reckoned (volleys × attack power × fragment hit points), with one button that
/// closes it. The gold is already in the purse when the dialog shows; collecting confirms it.
/// Content fields "txtAway", "txtGold", "txtVolleys", "txtPower", "txtHp", "btnCollect".
class WelcomeBackDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr int LAYER = 8;  ///< above the main screen and the guide, below message boxes

    engine::Ref<engine::UIText> txtAway;
    engine::Ref<engine::UIText> txtGold;
    engine::Ref<engine::UIText> txtVolleys;
    engine::Ref<engine::UIText> txtPower;
    engine::Ref<engine::UIText> txtHp;
    engine::Ref<engine::Button> btnCollect;
    OfflineIncomeReport report;  ///< what the dialog shows

    /// Opens the dialog with the income, or adds it to the one showing (a second payment before
    /// the first was collected). The dialog, or nullptr when it cannot be made.
    static WelcomeBackDialog* Show(const OfflineIncomeReport& income);

    void OnStart() override;  ///< binds the collect button
    /// Writes the report into the texts.
    void Refresh();
    /// Closes the dialog.
    void OnBtnCollect();

    /// "45 s", "12 min", "3 h 5 min", "2 d 4 h": the largest two units of a span of seconds.
    static std::string AwayText(std::int64_t seconds);
    /// The volleys as shown: whole ones grouped ("1,440"), below 1,000 a fraction to one place
    /// ("3.3"), from 10,000 on the unit-suffix form, so that the number fits its cell.
    static std::string VolleysText(float volleys);
};
