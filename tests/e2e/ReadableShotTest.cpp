// Every word the player can read, on every screen, at 540 × 960: the main screen with each page
// behind the tabs, the settings, the settlement, the welcome back and the ending. Each shown text
// is found in the picture and measured against what surrounds its letters, so a new label cannot
// land in a colour that disappears on its ground.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "OffscreenGame.h"
#include "battle/BattleSeams.h"
#include "battle/guide/GuideModule.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/EndingDialog.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MainDialog.h"

namespace {

using BaseFramework::UI::DialogManager;
using namespace e2e;

class ReadableShots : public OffscreenGame {
protected:
    void SetUp() override { StartGame(); }

    /// True when an image drawn after the text (a later sibling of it or of one of its parents
    /// under `root`) covers the text's whole box: a switch's "on" face over its "off" word.
    static bool Covered(engine::UIText* text, engine::Transform* root) {
        const Box box = BoxOf(text->GetTransform());
        for (engine::Transform* t = text->GetTransform(); t && t != root; t = t->GetParent()) {
            engine::Transform* parent = t->GetParent();
            if (!parent) break;
            bool after = false;
            for (engine::Transform* sibling : parent->GetChildren()) {
                if (sibling == t) after = true;
                else if (after && sibling->GetSceneObject()->IsActiveInHierarchy() &&
                         sibling->GetSceneObject()->GetComponent<engine::UIImage>() && Inside(box, BoxOf(sibling)))
                    return true;
            }
        }
        return false;
    }

    /// Expects every text shown under `root` to read: active, written, not covered, whole on the
    /// screen and inside the view of any list that scrolls it. Texts faded below half their
    /// strength are a control that is not available yet (a locked switch), a title's drop shadow
    /// is its decoration, and a lone sign ("+", "-") on a round glossy button is an icon read by
    /// its shape, whose gloss the measure would take for letters: these are left out.
    void ExpectEveryTextReadable(const engine::Image& image, engine::Transform* root) {
        std::vector<engine::UIText*> texts;
        root->GetSceneObject()->GetComponentsInChildren<engine::UIText>(texts);
        int measured = 0;
        for (engine::UIText* text : texts) {
            if (!text->GetSceneObject()->IsActiveInHierarchy() || text->GetText().empty()) continue;
            if (text->DrawColor(1).a < 0.5f || text->GetSceneObject()->GetName().ends_with("Shadow")) continue;
            if (Covered(text, root)) continue;
            if (text->GetText().size() == 1 && !std::isalnum(static_cast<unsigned char>(text->GetText()[0]))) continue;
            const Box box = BoxOf(text->GetTransform());
            if (!Inside(box, {0, 0, W, H})) continue;
            bool inView = true;
            for (engine::Transform* up = text->GetTransform()->GetParent(); up; up = up->GetParent())
                if (auto* scroll = up->GetSceneObject()->GetComponent<engine::ScrollRect>())
                    inView = inView && Inside(box, BoxOf(scroll->GetViewport()));
            if (!inView) continue;
            std::string path = text->GetSceneObject()->GetName();
            for (engine::Transform* up = text->GetTransform()->GetParent(); up && up != root; up = up->GetParent())
                path = up->GetName() + "/" + path;
            SCOPED_TRACE(path);
            // A word that fills its rounded button is measured clear of the button's corners,
            // where the ground behind the button shows and would count as letters.
            Box face = box;
            if (engine::Transform* parent = text->GetTransform()->GetParent()) {
                const Box p = BoxOf(parent);
                const bool fills = Inside(box, p) && box.x0 - p.x0 <= 4 && box.y0 - p.y0 <= 4 && p.x1 - box.x1 <= 4 && p.y1 - box.y1 <= 4;
                if (fills && parent->GetSceneObject()->GetComponent<engine::UIImage>())
                    face = {box.x0 + 5, box.y0 + 5, box.x1 - 5, box.y1 - 5};
            }
            const TextContrast c = ContrastOf(image, face, text->DrawColor(1));
            std::printf("[contrast] %-28s %5.2f:1 (%d letter, %d ring pixels)\n", text->GetText().c_str(), c.ratio, c.letters, c.ring);
            // A short word at the smallest size, placed between pixels, has only a few pixels at
            // its full ink: enough to read the ratio from.
            EXPECT_GE(c.letters, 3) << "its letters show in their own colour";
            EXPECT_GE(c.ratio, 4.5) << "it stands out from what surrounds its letters";
            ++measured;
        }
        EXPECT_GT(measured, 0) << root->GetName() << " shows some text";
    }
    engine::ManualPointerSource pointer;  // outlives the session's last steps in TearDown
};

TEST_F(ReadableShots, EveryTextOfEveryScreenStandsOutFromItsGround) {
    PlayerData::counterInfo().guideStep = GuideModule::ALL_STEPS;
    Seconds(5.0);
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr);
    engine::UISystem::For(session->GetWorld())->SetPointerSource(&pointer);
    UserInfo::instance().AddGold(BigInt(1'000'000));
    Seconds(1.0);

    // The battle, and each page behind the tabs (the shop's "coming soon" included).
    auto* menu = main->GetTransform()->Find("Bottom")->GetSceneObject()->GetComponent<BottomMenu>();
    const char* pages[] = {"readable_shop", "readable_bag", "readable_battle", "readable_map", "readable_stats"};
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(pages[tab]);
        pointer.Click(CentreOf(menu->tbs[static_cast<size_t>(tab)]->GetTransform()));
        Seconds(1.0);
        ExpectEveryTextReadable(Shot(pages[tab]), main->GetTransform());
    }
    pointer.Click(CentreOf(menu->tbs[2]->GetTransform()));
    Seconds(1.0);

    {
        SCOPED_TRACE("settings");
        pointer.Click(CentreOf(main->btnSetting->GetTransform()));
        Seconds(1.0);
        auto* settings = DialogManager::GetDialog<SettingsDialog>();
        ASSERT_NE(settings, nullptr);
        ExpectEveryTextReadable(Shot("readable_settings"), settings->GetTransform());
        pointer.Click(CentreOf(settings->btnDone->GetTransform()));
        Seconds(1.0);
    }
    {
        SCOPED_TRACE("settlement");
        BattleSeams::OpenSettleDialog();
        Seconds(SettleDialog::NEXT_DELAY + 0.5);
        auto* settle = DialogManager::GetDialog<SettleDialog>();
        ASSERT_NE(settle, nullptr);
        ExpectEveryTextReadable(Shot("readable_settlement"), settle->GetTransform());
        DialogManager::Close<SettleDialog>();
        Seconds(1.0);
    }
    {
        SCOPED_TRACE("welcome back");
        OfflineIncomeReport income;
        income.awaySeconds = 3 * 3600 + 25 * 60;
        income.volleys = 1234;
        income.atkPower = BigInt(3);
        income.hp = BigInt(15);
        income.damage = income.atkPower * BigInt(income.volleys);
        income.gold = income.damage * income.hp;
        UserInfo::instance().AddGold(income.gold);
        BattleSeams::ShowOfflineIncome(income);
        Seconds(0.5);
        auto* welcome = DialogManager::GetDialog<WelcomeBackDialog>();
        ASSERT_NE(welcome, nullptr);
        ExpectEveryTextReadable(Shot("readable_welcome_back"), welcome->GetTransform());
        pointer.Click(CentreOf(welcome->btnCollect->GetTransform()));
        Seconds(2.0);
    }
    {
        SCOPED_TRACE("ending");
        BattleSeams::ShowEnding();
        Seconds(0.5);
        auto* ending = DialogManager::GetDialog<EndingDialog>();
        ASSERT_NE(ending, nullptr);
        ExpectEveryTextReadable(Shot("readable_ending"), ending->GetTransform());
        pointer.Click(CentreOf(ending->btnPlayOn->GetTransform()));
        Seconds(0.5);
    }
}

}  // namespace
