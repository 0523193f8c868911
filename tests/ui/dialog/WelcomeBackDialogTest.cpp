// The welcome back from its shipped layout: what it shows of an offline income, a second payment
// while it is up, and its one button.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "ui/DialogFixture.h"
#include "ui/dialog/WelcomeBackDialog.h"

using namespace BaseFramework::UI;

namespace {

// Covers the offline income dialog and the two static formatters behind its texts. Income builds a
// report whose gold is power times volleys times hp, so Income(3600, 1440, "2", "6") carries 2 *
// 1440 * 6 = 17280. The dialog test passes such reports to Show, which opens a dialog or adds to
// the one already up, then clicks the button and checks that the next Show starts from nothing.
// The formatter test needs no scene and calls AwayText and VolleysText directly.
OfflineIncomeReport Income(std::int64_t away, float volleys, const char* power, const char* hp) {
    OfflineIncomeReport r;
    r.awaySeconds = away;
    r.volleys = volleys;
    r.atkPower = BigInt(power);
    r.damage = r.atkPower * volleys;
    r.hp = BigInt(hp);
    r.gold = r.damage * r.hp;
    return r;
}

class WelcomeBack : public dialogtest::DialogFixture {};

TEST_F(WelcomeBack, ShowsTheTimeTheGoldAndItsFactorsAddsASecondPaymentAndCollectCloses) {
    WelcomeBackDialog* dialog = WelcomeBackDialog::Show(Income(3600, 1440, "2", "6"));
    ASSERT_NE(dialog, nullptr);
    Step();
    EXPECT_NE(dialog->txtAway->GetText().find("1 h 0 min"), std::string::npos) << dialog->txtAway->GetText();
    EXPECT_EQ(dialog->txtGold->GetText(), std::string("+").append(BigInt(17280).ToUnitFormat()));
    EXPECT_EQ(dialog->txtDamage->GetText(), BigInt(2880).ToUnitFormat());
    EXPECT_EQ(dialog->txtHp->GetText(), "6");
    EXPECT_EQ(dialog->txtTotal->GetText(), BigInt(17280).ToUnitFormat());
    EXPECT_EQ(dialog->txtVolleys->GetText(), "1,440 volleys × 2 power, rounded down");

    // A second payment before the first is collected: one dialog, the sums, the later factors.
    EXPECT_EQ(WelcomeBackDialog::Show(Income(600, 240, "3", "6")), dialog);
    EXPECT_EQ(dialog->report.awaySeconds, 4200);
    EXPECT_EQ(dialog->report.gold, BigInt(17280 + 240 * 3 * 6));
    EXPECT_EQ(dialog->txtVolleys->GetText(), "1,680 volleys × 3 power, rounded down");
    EXPECT_EQ(dialog->txtDamage->GetText(), BigInt(2880 + 720).ToUnitFormat());
    EXPECT_NE(dialog->txtAway->GetText().find("1 h 10 min"), std::string::npos);

    engine::Ref<WelcomeBackDialog> kept(dialog);
    StepSeconds(0.2f);
    pointer.Click(ScreenPointOf(dialog->btnCollect->GetTransform()));
    Step();
    Step();
    EXPECT_FALSE(kept) << "collect closed and destroyed the dialog";
    EXPECT_FALSE(DialogManager::IsDialogShowing<WelcomeBackDialog>());

    // The next payment opens a fresh one with only its own amount.
    WelcomeBackDialog* next = WelcomeBackDialog::Show(Income(45, 18, "2", "6"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->report.awaySeconds, 45);
    EXPECT_NE(next->txtAway->GetText().find("45 s"), std::string::npos);
}

// A payment in the very frame of the collect (a resume right behind it): the collected frame goes
// at the end of that frame and the fresh one shows only the new payment, never both at once.
TEST_F(WelcomeBack, APaymentInTheFrameOfTheCollectLeavesOneFrame) {
    WelcomeBackDialog* first = WelcomeBackDialog::Show(Income(3600, 1440, "2", "6"));
    ASSERT_NE(first, nullptr);
    StepSeconds(0.2f);
    engine::Ref<WelcomeBackDialog> kept(first);
    first->OnBtnCollect();
    WelcomeBackDialog* second = WelcomeBackDialog::Show(Income(600, 240, "3", "6"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->report.awaySeconds, 600) << "the collected payment is not shown again";
    Step();
    EXPECT_FALSE(kept) << "the collected frame is gone";
    int frames = 0;
    for (engine::Transform* child : second->GetTransform()->GetParent()->GetChildren())
        if (child->GetSceneObject()->GetComponent<WelcomeBackDialog>()) ++frames;
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(DialogManager::IsDialogShowing<WelcomeBackDialog>());
}

// The receipt is the payment's own arithmetic: the damage after its cut to whole points, times the
// gold per damage, is the gold paid (a volleys × power × hit points line did not add up).
TEST_F(WelcomeBack, TheReceiptsProductIsTheGoldPaid) {
    const struct {
        float volleys;
        const char *power, *hp, *damage, *gold, *line;
    } cases[] = {
        {141.5f, "3", "15", "424", "6360", "141.5 volleys × 3 power, rounded down"},
        {0.8f, "2", "6", "1", "6", "0.8 volleys × 2 power, rounded down"},
        {3.19f, "7", "5", "22", "110", "3.19 volleys × 7 power, rounded down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const OfflineIncomeReport income = Income(600, c.volleys, c.power, c.hp);
        ASSERT_EQ(income.gold, BigInt(c.gold)) << "the payment as the game reckons it";
        WelcomeBackDialog* dialog = WelcomeBackDialog::Show(income);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtDamage->GetText(), BigInt(c.damage).ToUnitFormat());
        EXPECT_EQ(dialog->txtHp->GetText(), BigInt(c.hp).ToUnitFormat());
        EXPECT_EQ(dialog->txtTotal->GetText(), BigInt(c.gold).ToUnitFormat());
        EXPECT_EQ(BigInt(c.damage) * BigInt(c.hp), BigInt(c.gold));
        EXPECT_EQ(dialog->txtVolleys->GetText(), c.line);
        dialog->OnBtnCollect();
        StepSeconds(0.5f);
    }
}

// Only a meaningful absence opens the dialog; a short one (a quick restart) and a new game's first
// payment are paid without it; a payment while the dialog shows adds to it, however short.
TEST_F(WelcomeBack, OnlyAMeaningfulAbsenceDeservesTheDialog) {
    const struct {
        std::int64_t away;
        bool newGame, deserves;
    } cases[] = {{2, false, false}, {299, false, false}, {300, false, true}, {86400, false, true}, {86400, true, false}};
    for (const auto& c : cases) {
        OfflineIncomeReport income = Income(c.away, 1, "1", "1");
        income.newGame = c.newGame;
        EXPECT_EQ(WelcomeBackDialog::Deserves(income, 300), c.deserves) << c.away << (c.newGame ? " new game" : "");
    }
    ASSERT_NE(WelcomeBackDialog::Show(Income(600, 1, "1", "1")), nullptr);
    EXPECT_TRUE(WelcomeBackDialog::Deserves(Income(2, 1, "1", "1"), 300)) << "adds to the dialog showing";
}

TEST(WelcomeBackText, SpansAndVolleysFitTheirBoxes) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } spans[] = {{0, "0 s"}, {-5, "0 s"}, {59, "59 s"}, {60, "1 min"}, {3599, "59 min"},
                 {3600, "1 h 0 min"}, {86399, "23 h 59 min"}, {86400, "1 d 0 h"}, {200000, "2 d 7 h"}};
    for (const auto& c : spans) EXPECT_EQ(WelcomeBackDialog::AwayText(c.seconds), c.text) << c.seconds;
    const struct {
        float volleys;
        std::string text;
    } volleys[] = {{0, "0"}, {3.3333335f, "3.33"}, {3.19f, "3.19"}, {0.8f, "0.8"}, {999.95f, "999.95"},
                   {1440, "1,440"}, {1440.5f, "1,440.5"}, {9999, "9,999"}, {43200, BigInt(43200).ToUnitFormat()},
                   {1e9f, BigInt(1000000000).ToUnitFormat()}};
    for (const auto& c : volleys) EXPECT_EQ(OfflineIncomeReport::VolleysText(c.volleys), c.text) << c.volleys;
}

}  // namespace
