// The dialog's status machine and its callback lists, driven through DialogManager as the game
// drives them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "ui/DialogFixture.h"

using namespace BaseFramework::UI;
using dialogtest::AnimatedDialog;
using dialogtest::DialogFixture;
using dialogtest::FitDialog;
using dialogtest::OtherDialog;
using dialogtest::SampleDialog;

namespace {

// Opens dialogs through DialogManager, closes them, advances frames, and compares the callbacks
// that ran and the status each one saw with the expected order. Watch subscribes to a dialog's
// lists and appends to events, which a test clears between phases so that a comparison covers one
// phase. Some effects happen inside Close and others only in a later Step, so where a Step stands
// is part of what is tested. A dialog destroyed by its close is followed through an engine::Ref,
// since the raw pointer is dead after that Step.
class DialogStates : public DialogFixture {
protected:
    // The base set-up comes first, then the layouts, so a test body can open its dialogs straight
    // away.
    void SetUp() override {
        DialogFixture::SetUp();
        PutLayouts();
    }
    /// Records every callback list of the dialog as "<moment>:<status at that moment>".
    void Watch(Dialog* dialog, const std::string& tag = "") {
        // The status is read when the callback runs, not when Watch is called. The subscribed
        // lambdas hold copies of note, tag included, so they stay usable after Watch returns.
        auto note = [this, dialog, tag](const char* what) {
            events.push_back(tag + what + std::string(":") + DialogStatusName(dialog->dialogStatus));
        };
        // On a dialog that Open has already brought to Opened, the two opening lists stay silent:
        // their moment has passed, and hiding the dialog drops them before the next showing.
        dialog->OnOpen([note] { note("opened"); });
        dialog->OnOpend([note](Dialog*) { note("dialogOpened"); });
        // Both forms of a callback are subscribed, without and with the dialog argument. The
        // expected events show the plain form running before the other at the same moment.
        dialog->OnClose([note] { note("close"); });
        dialog->OnClose([note](Dialog*) { note("dialogClose"); });
        dialog->OnDisabled([note] { note("disable"); });
        dialog->OnDisabled([note](Dialog*) { note("dialogDisable"); });
        dialog->OnDestroyed([note] { note("destroy"); });
        dialog->OnDestroyed([note](Dialog*) { note("dialogDestroy"); });
    }
    std::vector<std::string> events;
};

TEST_F(DialogStates, FreshDialogIsOpenedWithItsPanelAndBackdropFound) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opened);
    EXPECT_EQ(dialog->dialogName, "SampleDialog");
    EXPECT_EQ(dialog->GetName(), "SampleDialog");
    ASSERT_TRUE(dialog->content);
    EXPECT_EQ(dialog->content->GetName(), "Content");
    ASSERT_TRUE(dialog->bgImage);
    EXPECT_EQ(dialog->bgImage->GetSceneObject(), dialog->GetSceneObject());
    EXPECT_FALSE(dialog->IsOpened()) << "IsOpened is true only while an opening animation runs";

    // In this layout the panel sits one level deeper, under Fit, and must be found there as well.
    // The path also shows that layer 0 places the dialog below Nodes/Layer0.
    auto* fit = DialogManager::Open<FitDialog>(0);
    ASSERT_TRUE(fit && fit->content);
    EXPECT_EQ(fit->content->GetTransform()->GetPath(), "DialogRoot/Nodes/Layer0/FitDialog/Fit/Content");
}

TEST_F(DialogStates, KeptDialogGoesThroughEveryStatusAndOpensAgainWithFreshLists) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    // With this flag off, Close hides the object instead of destroying it, so the pointer stays
    // good for the second showing.
    dialog->isDestroyOnClose = false;
    Watch(dialog);

    dialog->Close();
    // All four callbacks run inside Close, with no Step. The last of them still sees Disable, so
    // Closed is set only after the deactivation has finished.
    EXPECT_EQ(events, (std::vector<std::string>{"close:Closing", "dialogClose:Closing", "disable:Disable",
                                                 "dialogDisable:Disable"}));
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Closed);
    EXPECT_FALSE(dialog->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(dialog->GetSceneObject()->IsDestroying());

    // The per-showing lists went with the deactivation; only the destroy callbacks remain.
    events.clear();
    // This is subscribed while the dialog is hidden, after the old lists were dropped and before
    // Open runs the new one. The callback sees Opening, and Opened is set by the time Open
    // returns.
    dialog->OnOpen([this, dialog] { events.push_back(std::string("reopened:") + DialogStatusName(dialog->dialogStatus)); });
    EXPECT_EQ(DialogManager::Open<SampleDialog>(0), dialog) << "the same object comes back";
    EXPECT_EQ(events, std::vector<std::string>{"reopened:Opening"});
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opened);

    events.clear();
    dialog->Close();
    EXPECT_TRUE(events.empty()) << "close callbacks of the first showing must not run again";

    // Destruction waits for the Step. The object is already hidden, so no disable is reported
    // here, and the destroy callbacks from the first Watch have outlived two closes.
    world->Destroy(dialog->GetSceneObject());
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"destroy:None", "dialogDestroy:None"}));
    EXPECT_EQ(DialogManager::GetDialog<SampleDialog>(), nullptr);
}

TEST_F(DialogStates, DestroyedOnCloseDialogLeavesAtTheEndOfTheFrame) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    engine::Ref<Dialog> ref(dialog);
    // The id is copied now because the dialog may not be read after the Step that frees it.
    int firstId = dialog->GetInstanceID();
    Watch(dialog);

    dialog->Close();
    // No disable is recorded yet: Close only marks the object for destruction and leaves the
    // deactivation to the end of the frame.
    EXPECT_EQ(events, (std::vector<std::string>{"close:Closing", "dialogClose:Closing"}));
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Closed);
    EXPECT_TRUE(dialog->GetSceneObject()->IsDestroying());
    EXPECT_EQ(DialogManager::GetDialog<SampleDialog>(), dialog) << "tracked until its object is freed";
    EXPECT_FALSE(DialogManager::IsDialogShowing());

    events.clear();
    Step();
    EXPECT_FALSE(ref);
    // One Step deactivates the object and then destroys it, so the disable callbacks come before
    // the destroy ones, and the status is back to None for the latter.
    EXPECT_EQ(events, (std::vector<std::string>{"disable:Disable", "dialogDisable:Disable", "destroy:None",
                                                 "dialogDestroy:None"}));
    EXPECT_EQ(DialogManager::GetDialog<SampleDialog>(), nullptr);

    auto* again = DialogManager::Open<SampleDialog>(0);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), firstId) << "a new clone";
}

TEST_F(DialogStates, CloseActsOnlyOnAnOpenedDialog) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    int closes = 0;
    dialog->OnClose([&] { ++closes; });
    dialog->Close();
    // The dialog is Closed and waiting to be freed, so a second Close in the same frame must not
    // run the callback again.
    dialog->Close();
    EXPECT_EQ(closes, 1);

    auto* kept = DialogManager::Open<OtherDialog>(0);
    kept->isDestroyOnClose = false;
    kept->Close();
    kept->Close();  // closed and hidden
    EXPECT_EQ(kept->dialogStatus, DialogStatus::Closed);

    auto* animated = DialogManager::Open<AnimatedDialog>(0);
    ASSERT_EQ(animated->dialogStatus, DialogStatus::Opening);
    int animatedCloses = 0;
    animated->OnClose([&] { ++animatedCloses; });
    animated->Close();
    EXPECT_EQ(animatedCloses, 0) << "no close while the opening animation runs";
    EXPECT_EQ(animated->dialogStatus, DialogStatus::Opening);
}

TEST_F(DialogStates, AnimationsHoldTheStatusUntilTheyComplete) {
    auto* dialog = DialogManager::Open<AnimatedDialog>(0);
    ASSERT_NE(dialog, nullptr);
    engine::Ref<Dialog> ref(dialog);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opening);
    EXPECT_TRUE(dialog->IsOpened());
    EXPECT_TRUE(DialogManager::IsDialogShowing()) << "an opening dialog counts as showing";
    // The panel is at its starting scale as soon as Open returns, before a frame has passed.
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 0.5f);
    int opened = 0;
    // Subscribing after Open is in time here, unlike with a dialog that has no animation, because
    // the opening is still running.
    dialog->OnOpend([&](Dialog* d) {
        ++opened;
        EXPECT_EQ(d, ref.Get());
    });

    StepSeconds(dialog->openAniDuration * 0.5f);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opening);
    EXPECT_EQ(opened, 0);
    // The second half of the duration gets two extra frames, so the check does not hang on the
    // exact frame in which the animation ends.
    StepSeconds(dialog->openAniDuration * 0.5f + 2 * DT);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opened);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 1.0f);

    dialog->Close();
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Closing);
    EXPECT_FALSE(DialogManager::IsDialogShowing());
    Step();
    EXPECT_TRUE(ref) << "the object stays while the close animation runs";
    StepSeconds(dialog->closeAniDuration + 2 * DT);
    EXPECT_FALSE(ref);
}

TEST_F(DialogStates, KeptDialogReopensWithItsPanelWhereTheLayoutPutIt) {
    // The test never sets isDestroyOnClose itself. It relies on this layout for a dialog that
    // survives its close, so the layout must be in place before the first Open.
    PutKeptAnimatedLayout();
    auto* dialog = DialogManager::Open<AnimatedDialog>(0);
    StepSeconds(1);
    ASSERT_EQ(dialog->dialogStatus, DialogStatus::Opened);
    dialog->content->SetAnchoredPosition({30, 500});  // as a screen might move it
    dialog->Close();
    StepSeconds(1);
    ASSERT_EQ(dialog->dialogStatus, DialogStatus::Closed);
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 1.0f) << "the close animation's shrink is undone";
    EXPECT_EQ(dialog->content->GetAnchoredPosition(), (engine::Vec2{0, 40}));

    // Hidden half way through the opening: the stopped animation must not go on or finish it.
    EXPECT_EQ(DialogManager::Open<AnimatedDialog>(0), dialog);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opening);
    Step(3);
    // Hiding the object directly bypasses Close, so the status ends as Disable and not Closed. The
    // second that follows would expose an animation that was still running.
    dialog->GetSceneObject()->SetActive(false);
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 1.0f);
    StepSeconds(1);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Disable);
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 1.0f);
}

TEST_F(DialogStates, BackKeyClosesEveryDialogThatAsksForIt) {
    auto* first = DialogManager::Open<SampleDialog>(0);
    auto* second = DialogManager::Open<OtherDialog>(9);
    // The dialog on the highest layer does not ask for the back key. It must neither close nor
    // keep the key from the two below it.
    auto* deaf = DialogManager::Open<FitDialog>(10);
    first->isCloseByBack = true;
    second->isCloseByBack = true;
    engine::Ref<Dialog> a(first), b(second), c(deaf);
    Step();
    ASSERT_TRUE(a && b && c);

    PressBack();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_TRUE(c);
    EXPECT_EQ(deaf->dialogStatus, DialogStatus::Opened);
}

TEST_F(DialogStates, ThrowingCallbackIsLoggedAndTheCloseGoesOn) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    int later = 0;
    dialog->OnClose([] { throw std::runtime_error("broken close handler"); });
    dialog->OnClose([&] { ++later; });
    dialog->Close();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Closed);
    // The exception must not leave Close. It ends up as exactly one log entry that carries its
    // text.
    auto errors = log.Texts(engine::LogSeverity::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken close handler"), std::string::npos);
}

TEST_F(DialogStates, OpenShowsAHiddenDialogAndLeavesAShownOneAlone) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    dialog->isDestroyOnClose = false;
    int opens = 0;
    dialog->OnOpen([&] { ++opens; });
    EXPECT_EQ(dialog->Open(), dialog);
    EXPECT_EQ(opens, 0) << "already active: no new activation sequence";
    dialog->Close();
    // Close dropped the first subscription, so the callback is added again. A count of 1 after
    // reopening, not 2, shows that the old one is gone.
    dialog->OnOpen([&] { ++opens; });
    dialog->Open();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opened);
}

// The player's UI scale: a panel shrinks freely, grows as far as it keeps a margin inside the
// canvas, comes down to that margin when it is too large even at 1, and goes back to its own
// scale when the dialog is hidden.
TEST_F(DialogStates, PanelsTakeThePanelScaleAsFarAsTheyFit) {
    // The rows fit the smallest of three numbers: the wanted scale, 0.92 × canvas width / panel
    // width, and 0.92 × canvas height / panel height. For 500 × 300 in 750 × 1334 the limits are
    // 690 / 500 = 1.38 and about 4.09, so a wish of 1.5 gives 1.38.
    struct Case {
        engine::Vec2 panel, canvas;
        float wanted, scale;
    } cases[] = {
        {{500, 300}, {750, 1334}, 0.9f, 0.9f},  {{500, 300}, {750, 1334}, 1.2f, 1.2f},
        {{500, 300}, {750, 1334}, 1.5f, 1.38f},  // 0.92 of 750 is 690 units: the width stops it
        {{800, 300}, {750, 1334}, 1.5f, 0.8625f},  // wider than the canvas: down to 690 units
        {{680, 1170}, {1333, 750}, 1.0f, 0.5897f},  // a tall panel in a low window: down to 690 units high
        {{680, 1170}, {1333, 750}, 0.9f, 0.5897f},
        {{500, 300}, {0, 0}, 1.5f, 1.5f},         // no canvas known: as wanted
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BaseDialog::FittedPanelScale(c.panel, c.canvas, c.wanted), c.scale, 1e-4f) << c.panel.x << " at " << c.wanted;

    BaseDialog::SetPanelScale(1.2f);
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->content->GetLocalScale().x, 1.2f, 1e-5f) << "opened at the panel scale";
    EXPECT_FLOAT_EQ(dialog->originScale.x, 1.0f) << "its own scale is kept apart";
    BaseDialog::SetPanelScale(0.9f);
    // The dialog is already open, so the new scale is applied by hand. The result is 0.9 and not
    // 1.2 × 0.9 = 1.08, because it starts from originScale.
    dialog->ApplyPanelScale();
    EXPECT_NEAR(dialog->content->GetLocalScale().x, 0.9f, 1e-5f);
    dialog->isDestroyOnClose = false;
    dialog->Close();
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 1.0f) << "hidden, the panel is back at its own scale";
    // The panel scale belongs to the class, not to one dialog, so it would carry over into later
    // tests that expect a scale of 1.
    BaseDialog::SetPanelScale(1.0f);
}

}  // namespace

