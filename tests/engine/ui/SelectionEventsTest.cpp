// The selection's events (select, deselect, update-selected, move, submit, cancel) and the pointer
// events beside the press: potential drag, drop and scroll.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// Set to the running fixture's log and null outside a test, in which case the handlers record
// nothing.
std::vector<std::string>* g_log = nullptr;

// Logs each event with the object selected at that moment, as in "A.select @A". Update-selected is
// counted instead, since it comes every frame and would flood the log.
class SelectionLog : public Behaviour,
                     public SelectHandler,
                     public DeselectHandler,
                     public UpdateSelectedHandler,
                     public MoveHandler,
                     public SubmitHandler,
                     public CancelHandler,
                     public DropHandler,
                     public ScrollHandler {
public:
    void OnSelect(BaseEventData& e) override { Note("select", e); }
    void OnDeselect(BaseEventData& e) override { Note("deselect", e); }
    void OnUpdateSelected(BaseEventData&) override { ++updates; }
    void OnMove(AxisEventData& e) override {
        // Indexed by the numeric value of moveDir, so the names must keep the order of that enum;
        // a value past "none" would read outside the array.
        static const char* NAMES[] = {"left", "up", "right", "down", "none"};
        Note(std::string("move ") + NAMES[static_cast<int>(e.moveDir)], e);
    }
    void OnSubmit(BaseEventData& e) override { Note("submit", e); }
    void OnCancel(BaseEventData& e) override { Note("cancel", e); }
    void OnDrop(PointerEventData& e) override { Note("drop", e); }
    // The cast drops any fraction, so a wheel step of 2 is logged as "scroll 2".
    void OnScroll(PointerEventData& e) override { Note("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)), e); }
    int updates = 0;

private:
    void Note(const std::string& what, BaseEventData& e) {
        // The "@" part is left out when the event carries no selected object.
        if (g_log) g_log->push_back(GetName() + "." + what + (e.selectedObject ? " @" + e.selectedObject->GetName() : ""));
    }
};

// Being a DragHandler makes its object the source of a drag, even though OnDrag does nothing.
// Without it a release over another object would have no drag to drop.
class DragSource : public Behaviour, public InitializePotentialDragHandler, public DragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override {
        if (g_log) g_log->push_back(GetName() + ".potential");
    }
    void OnDrag(PointerEventData&) override {}
};

class Selection : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        ComponentRegistry::Global().Add<SelectionLog>("SelectionLog");
        ComponentRegistry::Global().Add<DragSource>("DragSource");
        g_log = &log;
        root = MakeScreen(R"([
            {"name": "Back", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "components": [{"type": "UIImage"}]},
            {"name": "A", "transform": {"type": "UIRect", "anchoredPosition": [-200, 0], "sizeDelta": [100, 100]},
             "components": [{"type": "UIImage"}, {"type": "SelectionLog"}, {"type": "DragSource"}]},
            {"name": "B", "transform": {"type": "UIRect", "anchoredPosition": [200, 0], "sizeDelta": [100, 100]},
             "components": [{"type": "UIImage"}, {"type": "SelectionLog"}]}])");
    }
    void TearDown() override {
        g_log = nullptr;
        UIFixture::TearDown();
    }
    // Takes two frames, one with the key down and one with it up. Tests that count updates per
    // frame rely on this.
    void Key(KeyCode key) {
        input.InjectKey(key, true);
        Step();
        input.InjectKey(key, false);
        Step();
    }
    // A and B are the centres of the two objects, 200 px either side of x = 375. EMPTY hits only
    // Back, which has no selection handler.
    static constexpr Vec2 A{175, 667}, B{575, 667}, EMPTY{375, 200};
    SceneObject* root = nullptr;
    std::vector<std::string> log;
};

TEST_F(Selection, APressMovesTheSelectionAndTheKeysGoToIt) {
    pointer.Click(A);
    Step(2);
    EXPECT_EQ(ui->GetSelected(), root->GetTransform()->Find("A")->GetSceneObject());
    auto* a = At<SelectionLog>(root, "A");
    // Taken as a baseline, because the number of updates during the click itself is not what is
    // tested.
    int before = a->updates;
    Step(3);
    EXPECT_EQ(a->updates, before + 3) << "update-selected once per frame";
    Key(KeyCode::Right);
    Key(KeyCode::Up);
    Key(KeyCode::Return);
    Key(KeyCode::Escape);
    // The press changes the selection before that frame's update is sent, so A gets none here. Its
    // total stays at 3 idle frames plus 4 keys of 2 frames each.
    pointer.Click(B);
    Step(2);
    pointer.Click(EMPTY);  // nothing there takes the selection: it is cleared
    Step(2);
    EXPECT_EQ(ui->GetSelected(), nullptr);
    EXPECT_EQ(a->updates, before + 3 + 8) << "no update once the press on B has moved the selection";
    // A deselect event still carries the object that is losing the selection. B logs no potential
    // drag because it has no DragSource.
    std::vector<std::string> want = {"A.select @A", "A.potential", "A.move right @A", "A.move up @A", "A.submit @A",
                                     "A.cancel @A", "A.deselect @A", "B.select @B", "B.deselect @B"};
    EXPECT_EQ(log, want);
}

TEST_F(Selection, SetSelectedSendsDeselectThenSelectOnce) {
    SceneObject* b = root->GetTransform()->Find("B")->GetSceneObject();
    ui->SetSelected(b);
    ui->SetSelected(b);  // already selected: nothing again
    ui->SetSelected(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"B.select @B", "B.deselect @B"}));
}

TEST_F(Selection, ADragReleasedOverAnObjectDropsOnItAndTheWheelScrollsWhatIsUnder) {
    pointer.Press(A);
    Step();
    // 125 px from the press, far enough to turn it into a drag before the pointer reaches B.
    pointer.MoveTo({300, 667});
    Step();
    pointer.MoveTo(B);
    Step();
    pointer.Release();
    Step();
    pointer.SetHovering(true);
    pointer.MoveTo(B);
    pointer.Scroll({0, 2});
    Step(2);
    // Dropping on B and scrolling over it do not select it, so both events still carry A.
    std::vector<std::string> want = {"A.select @A", "A.potential", "B.drop @A", "B.scroll 2 @A"};
    EXPECT_EQ(log, want);
    log.clear();
    // A is still selected from the first press, so this one sends no second select event, only the
    // potential drag.
    pointer.Press(A);  // a press and release in place is no drag: nothing is dropped
    Step();
    pointer.MoveTo(B);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.potential"}));
}

}  // namespace
