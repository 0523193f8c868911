// The box a failed save shows, as a player sees it at 540 × 960: over the game, its text drawn on
// the screen, and gone by itself once a save lands.
#include <gtest/gtest.h>

#include "OffscreenGame.h"
#include "engine/ui/UIText.h"
#include "support/FailingDisk.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/framework/DialogManager.h"

namespace {

using BaseFramework::UI::DialogManager;

class SaveFailureShot : public e2e::OffscreenGame {};

TEST_F(SaveFailureShot, TheBoxOfAFailedSaveShowsOverTheGameUntilASaveLands) {
    test_support::FailingDisk disk;
    StartGame();
    Seconds(4);
    disk.Fill();
    Seconds(4);  // an autosave fails
    ASSERT_TRUE(DialogManager::IsDialogShowing<MessageBoxDialog>());
    MessageBoxDialog* box = DialogManager::GetDialog<MessageBoxDialog>();
    ASSERT_NE(box->txtMsg.Get(), nullptr);
    EXPECT_EQ(box->txtMsg.Get()->GetText(), SaveFailureText("the disk is full"));
    Seconds(0.5);
    const engine::Image image = Shot("save_failed");
    const e2e::Box text = e2e::BoxOf(box->txtMsg->GetTransform());
    EXPECT_TRUE(e2e::Inside(text, {0, 0, e2e::W, e2e::H}));
    EXPECT_GT(Marks(image, text), 300) << "the message's letters are drawn";
    disk.Free();
    Seconds(4);  // the next autosave lands
    EXPECT_FALSE(DialogManager::IsDialogShowing<MessageBoxDialog>());
    session->Shutdown();
    session.reset();
}

}  // namespace
