// The loading, settlement, message, toast and gold-text screens from their shipped layouts,
// driven through the pointer and the frame clock.
#include <gtest/gtest.h>

#include <string>

#include "core/app/Global.h"
#include "core/timer/TimerManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "ui/DialogFixture.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveExport.h"
#include "engine/store/KeyValueStore.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/ToastDialog.h"
#include "ui/hud/HudDialog.h"
#include "ui/hud/TextHUD.h"

using namespace BaseFramework::UI;

namespace {

// Checks how the dialogs behave over time: being reused while open, answering by click or by
// timeout, and returning pooled texts. Each test opens a dialog through its static entry point,
// lets frames pass with Frames or Seconds, clicks at a button's screen position and then reads the
// dialog's public fields. Timers, ToastDialog::dialog, HudDialog::Instance, the player data and
// the key-value store are shared by the whole process, so they are reset around the tests that use
// them.
class Screens : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A timer left by an earlier test would fire into this world, and the two static dialog
        // references could still name that test's dialogs.
        BaseFramework::TimerManager::StopAll();
        ToastDialog::dialog = nullptr;
        HudDialog::Instance = nullptr;
    }
    void TearDown() override {
        // The timers stop before the base class tears down, so no pending callback is left to
        // reach a dialog that is gone.
        BaseFramework::TimerManager::StopAll();
        DialogFixture::TearDown();
    }
    /// Frames with the timers driven as the root object drives them.
    void Frames(int n) {
        // The frame time is set before the timers run, and the timers run before the world steps,
        // so what a due timer does is already in place for that same frame's step.
        for (int i = 0; i < n; ++i) {
            Global::deltaTime = DT;
            BaseFramework::TimerManager::OnUpdate();
            world->Step(DT);
        }
    }
    // Rounds to the nearest whole frame. DT is 1/30 s, so 1.1 s gives 33 frames; without the added
    // 0.5, a quotient just under 33 would be cut to 32.
    void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }
};

TEST_F(Screens, ASecondToastDuringTheSlideRestartsItAndOnlyTheLastSlideCloses) {
    ToastDialog* toast = ToastDialog::ShowToast("Not enough gold!");
    ASSERT_NE(toast, nullptr);
    // The Ref turns false if the toast is destroyed, so it can be tested before the raw pointer is
    // used again.
    engine::Ref<ToastDialog> first(toast);
    EXPECT_FLOAT_EQ(toast->moveRoot->GetLocalPosition().y, -100);
    Seconds(0.3f);
    EXPECT_GT(toast->moveRoot->GetLocalPosition().y, -100);
    EXPECT_EQ(ToastDialog::ShowToast("Second"), toast) << "the showing toast is reused";
    EXPECT_EQ(toast->txtMsg->GetText(), "Second");
    EXPECT_FLOAT_EQ(toast->moveRoot->GetLocalPosition().y, -100) << "the slide starts again from the bottom";
    Seconds(0.45f);
    EXPECT_TRUE(first) << "0.45 s into the new slide the toast is still up";
    // Brings the second slide to 0.70 s, counted from its restart and not from the first message.
    Seconds(0.25f);
    ASSERT_TRUE(first) << "the toast is kept on close";
    EXPECT_FALSE(first->GetSceneObject()->IsActiveSelf()) << "the slide's end closed and hid the toast";
    ToastDialog* again = ToastDialog::ShowToast("Third");
    EXPECT_EQ(again, toast) << "the hidden toast shows the next message";
    EXPECT_TRUE(again->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(again->txtMsg->GetText(), "Third");
    EXPECT_FLOAT_EQ(again->moveRoot->GetLocalPosition().y, -100);
    Seconds(0.7f);
    EXPECT_FALSE(again->GetSceneObject()->IsActiveSelf()) << "and closes again at its slide's end";
}

TEST_F(Screens, MessageBoxButtonsCallTheirCallbacksThroughTheScreen) {
    int ok = 0, cancel = 0;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessage("Sure?", MessageBoxDialog::BtnType::OKCANCEL, 0);
    ASSERT_NE(box, nullptr);
    box->SetOkCallBack([&] { ++ok; });
    box->SetCancleCallBack([&] { ++cancel; });
    EXPECT_EQ(box->txtMsg->GetText(), "Sure?");
    EXPECT_EQ(box->txtTitle->GetText(), "");
    Seconds(0.2f);
    // The click goes in at the button's place on the screen, so the pointer input has to find the
    // button; the callback is not called directly.
    pointer.Click(ScreenPointOf(box->btnOk->GetTransform()));
    Frames(2);
    EXPECT_EQ(ok, 1);
    Seconds(0.2f);
    pointer.Click(ScreenPointOf(box->btnCancel->GetTransform()));
    Frames(2);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(DialogManager::IsDialogShowing<MessageBoxDialog>()) << "answering does not close the box";

    // The same box comes back with another button set, so the cancel button shown before has to be
    // hidden again.
    MessageBoxDialog* okOnly = MessageBoxDialog::ShowMessage("Done", MessageBoxDialog::BtnType::OK, 0);
    EXPECT_EQ(okOnly, box) << "the kept box is shown again";
    EXPECT_TRUE(box->btnOk->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(box->btnCancel->GetSceneObject()->IsActiveSelf());
}

// The page's reminder to export: asked once a week after the last export, "Not now" keeps it
// away, "Export save" starts the week again; a build that cannot export never asks.
TEST_F(Screens, TheExportReminderAsksOnceAndKeepsTheAnswer) {
    // Both the loaded data and the store are emptied before the options are fetched, so no earlier
    // answer or export time decides the result.
    PlayerData::Forget();
    engine::KeyValueStore::Default().DeleteAll();
    OptionsInfo& options = PlayerData::optionsInfo();
    // The extra 60 s puts the last export clearly past the limit. The refusal that follows can
    // then only come from the false argument.
    const std::int64_t weekAgo = CounterInfo::LocalSeconds() - SaveExport::REMIND_AFTER_SECONDS - 60;
    options.lastExportSeconds(weekAgo);
    EXPECT_FALSE(SettingsDialog::RemindToExport(false)) << "the desktop build has no export to remind of";

    ASSERT_TRUE(SettingsDialog::RemindToExport(true));
    auto* box = DialogManager::GetDialog<MessageBoxDialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->btnOk->GetSceneObject()->IsActiveSelf() && box->btnCancel->GetSceneObject()->IsActiveSelf());
    Seconds(0.2f);
    pointer.Click(ScreenPointOf(box->btnCancel->GetTransform()));
    Seconds(0.5f);
    EXPECT_FALSE(DialogManager::IsDialogShowing<MessageBoxDialog>()) << "\"Not now\" closes the box";
    EXPECT_TRUE(options.exportReminderShown());
    EXPECT_EQ(options.lastExportSeconds(), weekAgo);
    EXPECT_FALSE(SettingsDialog::RemindToExport(true)) << "once answered, it does not ask again";

    // Only the answered flag is cleared. The last export time is still weekAgo, so the reminder is
    // due again at once.
    options.exportReminderShown(false);
    ASSERT_TRUE(SettingsDialog::RemindToExport(true));
    box = DialogManager::GetDialog<MessageBoxDialog>();
    ASSERT_NE(box, nullptr);
    Seconds(0.2f);
    pointer.Click(ScreenPointOf(box->btnOk->GetTransform()));
    Seconds(0.5f);
    EXPECT_FALSE(DialogManager::IsDialogShowing<MessageBoxDialog>());
    // The right-hand side works out to 60 s before the test read the clock, so an unchanged
    // weekAgo fails and a stamp made now passes.
    EXPECT_GE(options.lastExportSeconds(), weekAgo + SaveExport::REMIND_AFTER_SECONDS) << "the export is stamped";
    EXPECT_FALSE(options.exportReminderShown());
    EXPECT_FALSE(SettingsDialog::RemindToExport(true)) << "a fresh export is not a week old";
    PlayerData::Forget();
    engine::KeyValueStore::Default().DeleteAll();
}

TEST_F(Screens, TheAutomaticAnswerComesOnceAndStopsWithTheBox) {
    int ok = 0;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessage("Wait", MessageBoxDialog::BtnType::OK, 0);
    box->SetOkCallBack([&] { ++ok; });
    box->SetAutoClose(5, true);
    // 4.9 s is 147 frames, just short of the 5 s limit; the next 6 frames cross it.
    Seconds(4.9f);
    EXPECT_EQ(ok, 0);
    Seconds(0.2f);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(DialogManager::IsDialogShowing<MessageBoxDialog>()) << "the answer does not close the box";
    // Longer than another full 5 s period, so a timer that repeated would raise the count to 2.
    Seconds(6);
    EXPECT_EQ(ok, 1) << "once";

    // Regression: a box closed with its answer pending must not answer afterwards.
    box->SetAutoClose(2, true);
    box->Close();
    // Runs past the 2 s limit set before the close; the count stays at 1 only if closing cancelled
    // the answer.
    Seconds(3);
    EXPECT_EQ(ok, 1);
}

TEST_F(Screens, GoldTextsRiseFadeReturnAndStopAtThirtySixOnTheLayer) {
    engine::SceneObject* camera = world->CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // The world origin lies straight ahead of the camera, so a text shown there starts near the
    // middle, apart from the small scatter checked below.
    camera->GetTransform()->SetPosition({0, 0, -10});
    HudDialog* hud = DialogManager::Open<HudDialog>(0);
    ASSERT_NE(hud, nullptr);
    Frames(1);
    // SetUp cleared the instance, so a match here means this hud registered itself.
    ASSERT_EQ(HudDialog::Instance.Get(), hud);

    hud->ShowGoldHud(BigInt("1234567"), {0, 0, 0});
    ASSERT_EQ(hud->GetTransform()->GetChildCount(), 1);
    auto* text = hud->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<TextHUD>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->txt->GetText(), "+" + BigInt("1234567").ToUnitFormat());
    ASSERT_NE(text->icon->GetSprite(), nullptr);
    EXPECT_EQ(text->icon->GetSprite()->name, "icn01");
    // The start is scattered, so the later rise is measured from this saved value and not from a
    // fixed height.
    const engine::Vec2 start = text->rect->GetAnchoredPosition();
    EXPECT_GE(start.x, -20);
    EXPECT_LT(start.x, 20);
    EXPECT_GE(start.y, -40);
    EXPECT_LT(start.y, 40);
    // The whole timeline runs out-sine: its 1.6 s mark (the fade's start) comes at about 1.18 s.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(text->canvasGroup->GetAlpha(), 1) << "opaque before the fade";
    // 33 + 25 = 58 frames. Eased over 2 s, sin(90° × 1.933 / 2) is about 0.9986, which is the
    // 1.997 s mark: the fade and the 100-unit rise are almost done.
    Frames(25);  // 1.933 s
    EXPECT_LT(text->canvasGroup->GetAlpha(), 0.5f);
    EXPECT_NEAR(text->rect->GetAnchoredPosition().y, start.y + 100, 1.5f);
    // 61 frames make 2.033 s, just past the end of the timeline.
    Frames(3);
    EXPECT_EQ(hud->GetTransform()->GetChildCount(), 0) << "back in its pool";

    // No frame runs between the calls, so no text can return to the pool and make room; the
    // requests beyond the limit add no child.
    for (int i = 0; i < 40; ++i) hud->ShowGoldHud(BigInt("5"), {0, 0, 0});
    EXPECT_EQ(hud->GetTransform()->GetChildCount(), HudDialog::MAX_CHILDREN);
}

}  // namespace
