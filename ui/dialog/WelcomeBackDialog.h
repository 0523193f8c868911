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
/// and its receipt as the payment reckoned it (whole damage × gold per damage = gold, under it
/// the volleys × attack power that gave the damage), with one button that closes it. The gold is
/// already in the purse when the dialog shows, but the main screen's counter leaves it out until
/// the dialog closes; collecting then counts the counter up with coins flying to it.
/// Content fields "txtAway", "txtGold", "txtDamage", "txtHp", "txtTotal", "txtVolleys", "btnCollect".
class WelcomeBackDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr int LAYER = 8;  ///< above the main screen and the guide, below message boxes

    engine::Ref<engine::UIText> txtAway;
    engine::Ref<engine::UIText> txtGold;
    engine::Ref<engine::UIText> txtDamage;   ///< the whole damage paid for
    engine::Ref<engine::UIText> txtHp;       ///< gold per point of damage: the location's hit points
    engine::Ref<engine::UIText> txtTotal;    ///< damage × gold per damage
    engine::Ref<engine::UIText> txtVolleys;  ///< the line "… volleys × … attack power, rounded down"
    engine::Ref<engine::Button> btnCollect;
    OfflineIncomeReport report;  ///< what the dialog shows

    /// Opens the dialog with the income, or adds it to the one showing (a second payment before
    /// the first was collected). The counter holds the income back. The dialog, or nullptr when it cannot be made.
    static WelcomeBackDialog* Show(const OfflineIncomeReport& income);
    /// Whether a payment deserves the dialog: never the first payment of a new game, otherwise
    /// when it adds to a dialog still showing or when the time away is at least minAwaySeconds.
    static bool Deserves(const OfflineIncomeReport& income, std::int64_t minAwaySeconds);

    void OnStart() override;  ///< binds the collect button
    /// Writes the report into the texts.
    void Refresh();
    /// Sends the coins to the counter and closes the dialog.
    void OnBtnCollect();

    /// "45 s", "12 min", "3 h 5 min", "2 d 4 h": the largest two units of a span of seconds.
    static std::string AwayText(std::int64_t seconds);
};
