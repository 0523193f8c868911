// The registry of dialogs: opening by class on a layer, reuse, the dialog closing in the frame it
// is opened again, showing checks, layouts and the UI root.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "ui/DialogFixture.h"

using namespace BaseFramework::UI;
using dialogtest::AnimatedDialog;
using dialogtest::DialogFixture;
using dialogtest::FitDialog;
using dialogtest::MissingDialog;
using dialogtest::OtherDialog;
using dialogtest::SampleDialog;

namespace {

// Opens, closes and reopens dialogs through the static DialogManager and checks which object comes
// back, which layer node holds it and what is logged. Open makes or reuses the dialog of a class
// and places it under a node of DialogRoot. Close changes the status at once, but a dialog
// destroyed on close stays in memory until the next Step(), and many tests look at the state on
// both sides of that step. The layouts are put in place in SetUp, because Open builds dialogs from
// them.
class Dialogs : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        PutLayouts();
    }
    // The index is not checked and the list belongs to the UI root, so call this only after an
    // Init or Open, with an index below nodes().size().
    static engine::Transform* Node(int i) { return DialogRoot::nodes()[static_cast<size_t>(i)].Get(); }
};

TEST_F(Dialogs, UiRootComesFromContentWithItsCameraAndElevenLayers) {
    DialogRoot* root = DialogRoot::Init();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(DialogRoot::Init(), root) << "one root";
    EXPECT_EQ(root->GetName(), "DialogRoot");
    ASSERT_TRUE(DialogRoot::uiCamera);
    EXPECT_EQ(DialogRoot::uiCamera->GetName(), "UICamera");
    EXPECT_NE(root->GetSceneObject()->GetComponent<engine::Canvas>(), nullptr);
    ASSERT_GE(DialogRoot::nodes().size(), 11u);
    // The sibling index must equal the layer number, since later siblings are drawn over earlier
    // ones. This is what makes a higher layer cover a lower one.
    for (size_t i = 0; i < DialogRoot::nodes().size(); ++i) {
        ASSERT_TRUE(DialogRoot::nodes()[i]) << "layer " << i;
        EXPECT_EQ(DialogRoot::nodes()[i]->GetSiblingIndex(), static_cast<int>(i)) << "drawn in ascending order";
    }

    // A second copy of the root layout gives way to the first.
    engine::SceneObject* copy = world->Instantiate(*world->GetResources().LoadPrototype(DialogRoot::PREFAB_PATH));
    // A Ref turns false once its object is destroyed, so the check after Step() does not touch a
    // dead object as a raw pointer would.
    engine::Ref<engine::SceneObject> copyRef(copy);
    Step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(DialogRoot::Instance(), root);

    // The root and the dialogs on it outlive the scene.
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    engine::Ref<Dialog> dialogRef(dialog);
    world->UnloadScene();
    // Destruction is carried out with the frame, so survival is only proven after a step.
    Step();
    EXPECT_EQ(DialogRoot::Instance(), root);
    EXPECT_TRUE(dialogRef);
}

TEST_F(Dialogs, OpeningAShowingDialogMovesItToTheTopWithoutOpeningItAgain) {
    auto* dialog = DialogManager::Open<SampleDialog>(2);
    DialogManager::Open<OtherDialog>(2);
    ASSERT_EQ(dialog->GetTransform()->GetParent(), Node(2));
    EXPECT_EQ(dialog->GetTransform()->GetSiblingIndex(), 0);

    int handedOut = 0;
    // The manager's callback runs for every Open call that hands out a dialog, even one already
    // showing. The dialog's own OnOpen callback does not run again for it. Both are added after
    // the first two opens, so the counts start from here.
    DialogManager::onDialogOpen.Add([&](Dialog* d) {
        ++handedOut;
        EXPECT_EQ(d, dialog);
    });
    int opened = 0;
    dialog->OnOpen([&] { ++opened; });
    EXPECT_EQ(DialogManager::Open<SampleDialog>(2), dialog);
    EXPECT_EQ(dialog->GetTransform()->GetSiblingIndex(), 1) << "last placed is on top";
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(handedOut, 1);

    // Another layer moves the same dialog to the other node instead of making a second one.
    EXPECT_EQ(DialogManager::Open<SampleDialog>(7), dialog);
    EXPECT_EQ(dialog->GetTransform()->GetParent(), Node(7));
    EXPECT_EQ(handedOut, 2);
}

// The expected node is given as -1 for the last one, because the tests only require at least
// eleven nodes, not an exact number.
struct LayerCase {
    int asked;
    int node;  // -1: the last node
};

class DialogLayers : public Dialogs, public ::testing::WithParamInterface<LayerCase> {};

// A negative layer goes to node 0 and one past the end goes to the last node; Open still returns a
// dialog in both cases.
TEST_P(DialogLayers, LayerIsClampedToTheNodes) {
    const LayerCase c = GetParam();
    auto* dialog = DialogManager::Open<SampleDialog>(c.asked);
    ASSERT_NE(dialog, nullptr);
    const int expected = c.node < 0 ? static_cast<int>(DialogRoot::nodes().size()) - 1 : c.node;
    EXPECT_EQ(dialog->GetTransform()->GetParent(), Node(expected));
    EXPECT_EQ(dialog->GetTransform()->GetLocalEulerAngles().z, 0.0f);
}

// The rows sit on both sides of each limit: -1 and 0 at the bottom, 10 and 11 at the top. The row
// for 11 holds with eleven nodes, where it is clamped to 10, and also with twelve, where it is the
// last node itself.
INSTANTIATE_TEST_SUITE_P(Table, DialogLayers,
                         ::testing::Values(LayerCase{0, 0}, LayerCase{9, 9}, LayerCase{10, 10}, LayerCase{-1, 0},
                                           LayerCase{-100, 0}, LayerCase{11, -1}, LayerCase{1000, -1}));

TEST_F(Dialogs, HigherLayersCoverLowerOnes) {
    // The higher layer is opened first, so the order of opening cannot be the reason why it ends
    // up on top.
    auto* toast = DialogManager::Open<OtherDialog>(10);
    auto* main = DialogManager::Open<SampleDialog>(0);
    // The UI draws later objects over earlier ones: the toast's node comes after the main screen's.
    EXPECT_GT(toast->GetTransform()->GetParent()->GetSiblingIndex(), main->GetTransform()->GetParent()->GetSiblingIndex());
    std::vector<engine::RaycastResult> hits;
    // The point is the centre of a 750 x 1334 screen. The hit list must not be empty, as its front
    // entry, the topmost hit, is read next.
    ASSERT_TRUE(ui->Raycast({375, 667}, hits));
    EXPECT_TRUE(hits.front().object->GetTransform()->IsChildOf(toast->GetTransform()) ||
                hits.front().object == toast->GetSceneObject());
}

// A missing dialog layout is a soft failure: null, one error line and nothing tracked. A missing
// root layout throws instead.
TEST_F(Dialogs, MissingLayoutIsReportedAndGivesNothing) {
    EXPECT_EQ(DialogManager::Open<MissingDialog>(0), nullptr);
    auto errors = log.Texts(engine::LogSeverity::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[DialogManager] Dialog prefab is null: MissingDialog");
    EXPECT_FALSE(DialogManager::IsDialogShowing<MissingDialog>());
}

// A dialog destroyed on close stays tracked until the end of its frame; opening it again in that
// frame makes a fresh one rather than handing out the one that is about to vanish.
TEST_F(Dialogs, ReopeningInTheFrameOfTheCloseMakesAFreshDialog) {
    auto* old = DialogManager::Open<SampleDialog>(9);
    engine::Ref<Dialog> oldRef(old);
    old->Close();
    auto* fresh = DialogManager::Open<SampleDialog>(9);
    ASSERT_NE(fresh, nullptr);
    // The old dialog is still in memory here, so differing pointers really mean two objects and
    // not a reused address.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->dialogStatus, DialogStatus::Opened);
    EXPECT_EQ(DialogManager::GetDialog<SampleDialog>(), fresh);
    EXPECT_TRUE(DialogManager::IsDialogShowing<SampleDialog>());

    // The old dialog is destroyed in this step. Its removal has to compare the object and not just
    // the class, or the entry of the new one would be lost.
    Step();
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(DialogManager::GetDialog<SampleDialog>(), fresh) << "the old one's destruction must not untrack the new one";
    EXPECT_EQ(DialogManager::Open<SampleDialog>(9), fresh);

    // A close that waits for its animation counts as closing too.
    auto* animated = DialogManager::Open<AnimatedDialog>(0);
    // The opening animation gets a second to finish, so that Close starts from a fully opened
    // dialog and leaves it in Closing.
    StepSeconds(1);
    animated->Close();
    ASSERT_EQ(animated->dialogStatus, DialogStatus::Closing);
    auto* next = DialogManager::Open<AnimatedDialog>(0);
    EXPECT_NE(next, animated);
}

TEST_F(Dialogs, KeptDialogIsReusedAfterItsClose) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    // Without destroy on close the object survives, and the next Open reactivates it and moves it
    // to the requested layer.
    dialog->isDestroyOnClose = false;
    dialog->Close();
    EXPECT_EQ(DialogManager::Open<SampleDialog>(3), dialog);
    EXPECT_TRUE(dialog->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(dialog->GetTransform()->GetParent(), Node(3));
}

TEST_F(Dialogs, KeptDialogOpenedDuringItsCloseAnimationOpensAgain) {
    PutKeptAnimatedLayout();
    auto* dialog = DialogManager::Open<AnimatedDialog>(0);
    StepSeconds(1);
    dialog->Close();
    // Two frames put the dialog in the middle of its close animation. Reopening must return the
    // same object in Opening, since its open animation plays again.
    Step(2);
    ASSERT_EQ(dialog->dialogStatus, DialogStatus::Closing);
    EXPECT_EQ(DialogManager::Open<AnimatedDialog>(0), dialog);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opening);
    StepSeconds(1);
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Opened);
    EXPECT_TRUE(dialog->GetSceneObject()->IsActiveSelf());
    // A close animation still running would have pulled the scale away from 1 by now.
    EXPECT_FLOAT_EQ(dialog->content->GetLocalScale().x, 1.0f) << "the cut-short close animation stopped";
}

TEST_F(Dialogs, MissingUiRootLayoutIsABrokenInstall) {
    // The root must change before the first Open, because the UI root is loaded on demand and
    // would otherwise already exist.
    world->GetResources().SetRoot(::testing::TempDir());
    EXPECT_THROW(DialogManager::Open<SampleDialog>(0), std::runtime_error);
}

// Without a class the check asks whether any dialog is showing. Closing `other` therefore leaves
// it true until `sample` closes as well.
TEST_F(Dialogs, ShowingMeansAliveActiveAndNotClosing) {
    EXPECT_FALSE(DialogManager::IsDialogShowing());
    auto* sample = DialogManager::Open<SampleDialog>(0);
    auto* other = DialogManager::Open<OtherDialog>(0);
    other->isDestroyOnClose = false;
    EXPECT_TRUE(DialogManager::IsDialogShowing());
    EXPECT_TRUE(DialogManager::IsDialogShowing("", true));
    EXPECT_TRUE(DialogManager::IsDialogShowing<OtherDialog>());
    EXPECT_FALSE(DialogManager::IsDialogShowing<FitDialog>());

    other->Close();
    EXPECT_FALSE(DialogManager::IsDialogShowing<OtherDialog>()) << "kept but closed";
    EXPECT_TRUE(DialogManager::IsDialogShowing());
    // The object still exists at this point, so the false result comes from its status and not
    // from its destruction.
    sample->Close();
    EXPECT_FALSE(DialogManager::IsDialogShowing()) << "closing, destroyed at the end of the frame";
    Step();
    EXPECT_FALSE(DialogManager::IsDialogShowing());
}

TEST_F(Dialogs, CloseAndGetByClass) {
    // Closing a class that has no open dialog must do nothing.
    DialogManager::Close<SampleDialog>();  // nothing to close
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    EXPECT_EQ(DialogManager::GetDialog<SampleDialog>(), dialog);
    EXPECT_EQ(DialogManager::GetDialog<OtherDialog>(), nullptr);
    DialogManager::Close<SampleDialog>();
    // Reading the pointer is valid only because no step has run since Close; the dialog is
    // destroyed with the frame.
    EXPECT_EQ(dialog->dialogStatus, DialogStatus::Closed);
}

// Each dialog takes the manager's close callbacks when it opens. SampleDialog therefore still
// reports to `early` after its removal and never to `late`, while OtherDialog, opened afterwards,
// reports only to `late`.
TEST_F(Dialogs, CloseCallbacksOfTheManagerAreTakenAtOpening) {
    std::vector<std::string> closed;
    int early = DialogManager::onDialogClose.Add([&](Dialog* d) { closed.push_back("early:" + d->dialogName); });
    auto* sample = DialogManager::Open<SampleDialog>(0);
    DialogManager::onDialogClose.Add([&](Dialog* d) { closed.push_back("late:" + d->dialogName); });
    EXPECT_TRUE(DialogManager::onDialogClose.Remove(early));
    auto* other = DialogManager::Open<OtherDialog>(0);
    sample->Close();
    other->Close();
    EXPECT_EQ(closed, (std::vector<std::string>{"early:SampleDialog", "late:OtherDialog"}));
}

TEST_F(Dialogs, LayoutsAreRecordedExportedAndUnloaded) {
    DialogManager::Open<SampleDialog>(0);
    DialogManager::Open<OtherDialog>(0);
    DialogManager::ExportCurrntMessage();
    auto info = log.Texts(engine::LogSeverity::Plain);
    ASSERT_FALSE(info.empty());
    // OtherDialog is listed first although it was opened second, so the export does not follow the
    // order of opening.
    EXPECT_EQ(info.back(), "[DialogManager] dialog name:OtherDialog\ndialog name:SampleDialog\n");

    // Unloading removes the layout from the resource database and from the manager's own record,
    // so the next export no longer lists it.
    DialogManager::UnloadPrefab<OtherDialog>();
    EXPECT_EQ(world->GetResources().LoadPrototype("Dialog/OtherDialog"), nullptr) << "gone from the database";
    DialogManager::ExportCurrntMessage();
    EXPECT_EQ(log.Texts(engine::LogSeverity::Plain).back(), "[DialogManager] dialog name:SampleDialog\n");

    // A layout whose object was lost is only warned about.
    engine::SceneObject* layout = world->GetResources().LoadPrototype("Dialog/SampleDialog");
    // Going round the manager leaves its record in place while the layout object is gone, which is
    // the state the warning is for. The export line is then just its prefix.
    world->GetResources().Unload<engine::Prototype>("Dialog/SampleDialog");
    world->DestroyAssetTree(layout);
    DialogManager::ExportCurrntMessage();
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning), std::vector<std::string>{"[DialogManager] ExportCurrntMessage SampleDialog is null"});
    EXPECT_EQ(log.Texts(engine::LogSeverity::Plain).back(), "[DialogManager] ");

    DialogManager::UnloadAllPrefab();
    DialogManager::ExportCurrntMessage();
    // The warning count is still 1 from before, so the last export found no record to warn about.
    EXPECT_TRUE(log.Texts(engine::LogSeverity::Warning).size() == 1u) << "nothing recorded any more";
}

TEST_F(Dialogs, UnloadOnCloseDropsTheLayoutWhenTheDialogCloses) {
    PutLayout("FitDialog", dialogtest::DialogLayout("FitDialog", {{"isUnloadPrefabOnClose", true}}, true));
    auto* dialog = DialogManager::Open<FitDialog>(0);
    ASSERT_NE(dialog, nullptr);
    // The layout must be present while the dialog is open, or the null result after Close would
    // prove nothing.
    ASSERT_NE(world->GetResources().LoadPrototype("Dialog/FitDialog"), nullptr);
    // The layout goes during Close itself; no step is needed.
    dialog->Close();
    EXPECT_EQ(world->GetResources().LoadPrototype("Dialog/FitDialog"), nullptr);
}

}  // namespace
