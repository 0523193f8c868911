/*
 * Plays pointer input against screens built from JSON and checks which components hear which
 * events, in what order and how often. The logging components cannot be handed a log when the JSON
 * creates them, so they write through one global pointer to a vector owned by the running fixture.
 * The fixture registers these components by name and sets that pointer before a screen is built,
 * then clears it before the base tear-down. A test then issues pointer actions, steps frames so
 * that they are dispatched, and compares the recorded strings, listener counts or widget values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// Not owned. It points into the current fixture between SetUp and TearDown and is null at other
// times, when events are dropped.
std::vector<std::string>* g_events = nullptr;

// Builds entries such as "Button.down" from the object's name, so a test needs distinct object
// names to tell its receivers apart.
void Note(const Component& c, const char* what) {
    if (g_events) g_events->push_back(c.GetName() + "." + what);
}

/// Writes the press and hover events it gets as "<object>.<event>".
class EventLog : public Behaviour,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note(*this, "down"); }
    void OnPointerUp(PointerEventData&) override { Note(*this, "up"); }
    void OnPointerClick(PointerEventData&) override { Note(*this, "click"); }
    void OnPointerEnter(PointerEventData&) override { Note(*this, "enter"); }
    void OnPointerExit(PointerEventData&) override { Note(*this, "exit"); }
};

/// Writes the drag events it gets (and so makes its object the one that takes drags).
class DragLog : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note(*this, "begin"); }
    void OnDrag(PointerEventData&) override { Note(*this, "drag"); }
    void OnEndDrag(PointerEventData&) override { Note(*this, "end"); }
};

/// Lets touches through a hole around the screen point (100, 100).
class HoleFilter : public Behaviour, public RaycastFilter {
public:
    // The point (105, 95) is about 7 px from the centre and is refused, while (300, 300) is about
    // 283 px away and is accepted. A distance of exactly 20 still counts as the hole.
    bool IsRaycastLocationValid(Vec2 p) override { return Vec2::Distance(p, {100, 100}) > 20; }
};

/// Writes the rests it gets.
class RestLog : public Behaviour, public PointerRestHandler {
public:
    void OnPointerRest(PointerEventData&) override { Note(*this, "rest"); }
};

// Throws from the click handler alone, so hover and press events reach its object undisturbed and
// the failure falls in the middle of a click.
class Throws : public Behaviour, public PointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

class Events : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The strings are the type names used in the JSON screens, so registration has to come
        // before a test calls MakeScreen.
        ComponentRegistry::Global().Add<EventLog>("EventLog");
        ComponentRegistry::Global().Add<DragLog>("DragLog");
        ComponentRegistry::Global().Add<HoleFilter>("HoleFilter");
        ComponentRegistry::Global().Add<Throws>("Throws");
        ComponentRegistry::Global().Add<RestLog>("RestLog");
        g_events = &events;
    }
    void TearDown() override {
        // Cleared first, so whatever the components report during the base tear-down is dropped.
        // Left set, the pointer would dangle once the fixture and its vector are destroyed.
        g_events = nullptr;
        UIFixture::TearDown();
    }
    /// Press, release, and the frame after in which the lifted pointer leaves.
    void Tap(Vec2 p) {
        pointer.Click(p);
        Step(3);
    }
    // Entries in order of arrival. GoogleTest makes a new fixture object for each test, so it
    // starts empty; a test with several phases clears it between them.
    std::vector<std::string> events;
};

// Screen layout for these tests (canvas scale 1, origin bottom-left):
//   Back: full screen, a raycast target.   Button: 200 × 100 centred at (375, 667).
constexpr const char* BUTTON_SCREEN = R"([
    {"name": "Back", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "UIImage"}, {"type": "EventLog"}]},
    {"name": "Panel", "transform": {"type": "UIRect", "sizeDelta": [300, 300]}, "components": [{"type": "EventLog"}],
     "children": [{"name": "Button", "transform": {"type": "UIRect", "sizeDelta": [200, 100]},
                   "components": [{"type": "UIImage"}, {"type": "Button"}, {"type": "EventLog"}]}]}])";

// Stacks four full-screen layers, of which later siblings lie on top. Ghost opts out through its
// own flag and Pane through the group on its parent, which leaves Mask above Under.
TEST_F(Events, RaycastFindsTopmostFirstAndHonoursGroupsAndFilters) {
    SceneObject* root = MakeScreen(R"([
        {"name": "Under", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "UIImage"}]},
        {"name": "Mask", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "UIImage", "color": [0, 0, 0, 0]}, {"type": "HoleFilter"}]},
        {"name": "Ghost", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "UIImage", "raycastTarget": false}]},
        {"name": "Glass", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "CanvasGroup", "blocksRaycasts": false}],
         "children": [{"name": "Pane", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       "components": [{"type": "UIImage"}]}]}])");
    std::vector<RaycastResult> hits;
    ASSERT_TRUE(ui->Raycast({300, 300}, hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->GetName(), "Mask");  // transparent, yet it catches the touch
    EXPECT_EQ(hits[1].object->GetName(), "Under");
    // The same vector is passed again and must end with one entry, so Raycast has to replace
    // earlier results instead of adding to them.
    ui->Raycast({105, 95}, hits);  // inside the hole
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->GetName(), "Under");
    // The filter already removes Mask at this point, so with Under switched off nothing is left to
    // hit.
    At<Graphic>(root, "Under")->SetRaycastTarget(false);
    EXPECT_FALSE(ui->IsPointerOverUI({105, 95}));
}

TEST_F(Events, ClickNeedsPressAndReleaseOverTheSameButton) {
    SceneObject* root = MakeScreen(BUTTON_SCREEN);
    auto* button = At<Button>(root, "Panel/Button");
    int clicks = 0;
    // The id is kept because removal at the end of the test goes by id, not by the callable.
    int id = button->onClick.AddListener([&] { ++clicks; });

    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
    // Enter and exit run from the hit object up through its ancestors, so Panel hears them
    // although it has no graphic. Down, up and click reach Button alone. Back stays silent because
    // Button covers it at this point.
    EXPECT_EQ(events, (std::vector<std::string>{"Button.enter", "Panel.enter", "Button.down", "Button.up", "Button.click",
                                                "Button.exit", "Panel.exit"}));

    // Pressed on the button, released beside it: no click (the back gets nothing but hover).
    events.clear();
    pointer.Press({375, 667});
    Step();
    // The button is 100 high around y = 667, so its top edge is at 717 and this point lies 5 px
    // above it. It is still inside Panel's rectangle, but Panel draws nothing, so the hit falls
    // through to Back.
    pointer.MoveTo({375, 717 + 5});
    Step();
    pointer.Release();
    Step(3);
    EXPECT_EQ(clicks, 1);
    // The up event belongs to the object that took the press, wherever the pointer is released.
    // The click also needs the release to be over that object.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Button.up"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Button.click"), 0);

    button->onClick.RemoveListener(id);
    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, NonInteractableButtonsDoNotClick) {
    SceneObject* root = MakeScreen(BUTTON_SCREEN);
    auto* button = At<Button>(root, "Panel/Button");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->SetInteractable(false);
    // Read without stepping a frame: the state has to follow the flag at once.
    EXPECT_EQ(button->GetState(), Selectable::State::Disabled);
    Tap({375, 667});
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    auto* group = root->GetTransform()->Find("Panel")->GetSceneObject()->AddComponent<CanvasGroup>();
    // The button's own flag is true again here, so the Disabled state can only come from the group
    // on its parent.
    group->SetInteractable(false);
    EXPECT_EQ(button->GetState(), Selectable::State::Disabled);
    Tap({375, 667});
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    // The count reaches exactly 1, which shows that the listener survived both disabled phases and
    // that the two blocked taps were not saved up for later.
    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ListenersMayRemoveThemselvesWhileTheClickRuns) {
    SceneObject* root = MakeScreen(BUTTON_SCREEN);
    auto* button = At<Button>(root, "Panel/Button");
    std::vector<int> calls;
    // Declared before the listener because the lambda captures it by reference, and its value is
    // known only after AddListener has returned.
    int first = 0;
    first = button->onClick.AddListener([&] {
        calls.push_back(1);
        // The lambda goes on using its captures after this call, so the event must keep a removed
        // callable alive until it has returned.
        button->onClick.RemoveListener(first);
        button->onClick.AddListener([&] { calls.push_back(3); });
    });
    button->onClick.AddListener([&] { calls.push_back(2); });
    Tap({375, 667});
    Tap({375, 667});
    // The first tap calls 1 and then 2: removing 1 must not make the loop skip 2, and the newly
    // added 3 has to wait. The second tap calls 2 and then 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

TEST_F(Events, HoverMovesBetweenSiblingsWithoutLeavingTheirParent) {
    MakeScreen(R"([{"name": "Row", "transform": {"type": "UIRect", "sizeDelta": [400, 100]}, "components": [{"type": "EventLog"}],
        "children": [
          {"name": "L", "transform": {"type": "UIRect", "anchoredPosition": [-100, 0]}, "components": [{"type": "UIImage"}, {"type": "EventLog"}]},
          {"name": "R", "transform": {"type": "UIRect", "anchoredPosition": [100, 0]}, "components": [{"type": "UIImage"}, {"type": "EventLog"}]}]}])");
    // Hovering lets the pointer send enter and exit without being pressed.
    pointer.SetHovering(true);
    // Row is centred at x = 375, so L's centre is at 275 and R's at 475.
    pointer.MoveTo({275, 667});
    Step();
    pointer.MoveTo({475, 667});
    Step();
    pointer.MoveTo({20, 20});
    Step();
    // Row is a common ancestor of L and R, so the move between them sends it nothing. It gets one
    // enter with the first child and one exit when the pointer leaves for empty space.
    EXPECT_EQ(events, (std::vector<std::string>{"L.enter", "Row.enter", "L.exit", "R.enter", "R.exit", "Row.exit"}));
}

TEST_F(Events, ADragTakenByAScrollViewEndsTheButtonsPress) {
    // A 300-wide view over a 900-wide content holding a button at its left.
    SceneObject* root = MakeScreen(R"([{"name": "View", "transform": {"type": "UIRect", "sizeDelta": [300, 200]},
        "components": [{"type": "UIImage"}, {"type": "RectMask"}, {"type": "ScrollRect", "content": "View/Content", "inertia": false},
                       {"type": "EventLog"}, {"type": "DragLog"}],
        "children": [{"name": "Content", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                        "pivot": [0, 0.5], "sizeDelta": [900, 0]},
            "children": [{"name": "Button", "transform": {"type": "UIRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                                           "anchoredPosition": [150, 0]},
                          "components": [{"type": "UIImage"}, {"type": "Button"}, {"type": "EventLog"}]}]}]}])");
    // The view spans x from 225 to 525 and the button sits 150 px into the content, so its centre
    // starts at 375, right under the press.
    auto* scroll = At<ScrollRect>(root, "View");
    auto* button = At<Button>(root, "View/Content/Button");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_FLOAT_EQ(scroll->GetHorizontalNormalizedPosition(), 0);

    pointer.Press({375, 667});
    Step();
    pointer.MoveTo({385, 667});  // past the threshold: the drag starts here
    Step();
    // Visits 325, 265, 205, 145 and 85, which is 300 px from the drag's start at 385. The 10 px
    // spent on passing the threshold do not scroll; counting them would give 290 / 600, or about
    // 0.483, and fail the check below.
    for (float x = 325; x >= 85; x -= 60) {
        pointer.MoveTo({x, 667});
        Step();
    }
    pointer.Release();
    Step(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "View.begin"), 1);
    // The button gets its up event once, when the drag takes over the press, and no second one at
    // the release.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Button.up"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Button.click"), 0);
    // The pointer ends at x = 85, left of the view's edge at 225, so the exits were already sent
    // during the drag and nothing follows the end event.
    EXPECT_EQ(events.back(), "View.end");
    // Dragged 300 px left: the content's hidden 600 px are half scrolled.
    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.5f, 1e-3f);

    // Position 1 shows the content's right end: 900 px of content less 300 px of view leaves an
    // offset of -600.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(RectAt(root, "View/Content")->GetAnchoredPosition().x, -600, 1e-3f);
}

TEST_F(Events, ElasticContentSpringsBackAfterAnOverDrag) {
    SceneObject* root = MakeScreen(R"([{"name": "View", "transform": {"type": "UIRect", "sizeDelta": [300, 200]},
        "components": [{"type": "UIImage"}, {"type": "ScrollRect", "content": "View/Content"}],
        "children": [{"name": "Content", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                                        "pivot": [0, 0.5], "sizeDelta": [900, 0]}}]}])");
    UIRect* content = RectAt(root, "View/Content");
    pointer.Press({300, 667});
    Step();
    // These 11 px only start the drag. The next move supplies the 100 px that the pull is measured
    // against.
    pointer.MoveTo({311, 667});
    Step();
    pointer.MoveTo({411, 667});
    Step();
    // Pulled 100 px past the left edge, the content shows less than that.
    float pulled = content->GetAnchoredPosition().x;
    // The bounds leave the exact resistance free: the content must follow the pointer, but by less
    // than the full distance.
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 100);
    pointer.Release();
    // One second of frames is enough for the spring to bring the content within half a pixel of
    // its edge.
    StepSeconds(1.0f);
    EXPECT_NEAR(content->GetAnchoredPosition().x, 0, 0.5f);
}

TEST_F(Events, SliderFollowsThePointerAlongItsArea) {
    SceneObject* root = MakeScreen(R"([{"name": "S", "transform": {"type": "UIRect", "sizeDelta": [400, 40]},
        "components": [{"type": "UIImage"}, {"type": "Slider", "fillRect": "S/Area/Fill", "handleRect": "S/Area/Handle",
                                             "minValue": 0, "maxValue": 10, "value": 5}],
        "children": [{"name": "Area", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "children": [{"name": "Fill", "transform": {"type": "UIRect", "sizeDelta": [0, 0]}, "components": [{"type": "UIImage"}]},
                         {"name": "Handle", "transform": {"type": "UIRect", "sizeDelta": [20, 0]}}]}]}])");
    auto* slider = At<Slider>(root, "S");
    EXPECT_FLOAT_EQ(RectAt(root, "S/Area/Fill")->GetAnchorMax().x, 0.5f);  // content value shown at once
    std::vector<float> heard;
    // Added after the screen is built, so the initial value of 5 is not among the values heard.
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The slider is 400 wide around x = 375, so its area starts at 175. 300 / 400 gives 0.75,
    // which is 7.5 on the range 0 to 10.
    pointer.Press({175 + 300, 667});  // three quarters along
    Step();
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.5f);
    EXPECT_FLOAT_EQ(RectAt(root, "S/Area/Fill")->GetSize().x, 300);
    EXPECT_FLOAT_EQ(RectAt(root, "S/Area/Handle")->GetAnchorMin().x, 0.75f);
    // Switching to whole numbers rounds the current 7.5 to 8 at once, and the listener hears that
    // as a change.
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->GetValue(), 8);
    // x = 0 lies 175 px before the area. The drag keeps hold of the slider outside its rectangle,
    // and the value is clamped to the minimum.
    pointer.MoveTo({0, 667});  // dragged past the start
    Step();
    pointer.Release();
    Step();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    slider->SetValue(0);  // no change, no call
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 8, 0}));
}

TEST_F(Events, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    SceneObject* root = MakeScreen(BUTTON_SCREEN);
    root->GetTransform()->Find("Panel/Button")->GetSceneObject()->AddComponent<Throws>();
    int clicks = 0;
    At<Button>(root, "Panel/Button")->onClick.AddListener([&] { ++clicks; });
    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
    // The exception does not escape from Tap; it ends up as a single entry in the engine log.
    EXPECT_EQ(EngineLog::Count(LogSeverity::Exception), 1);
}

TEST_F(Events, ALiftedTouchLeavesItsObjects) {
    MakeScreen(BUTTON_SCREEN);
    // A touch with its own id, so that its record can be looked up by that id below.
    pointer.Press({375, 667}, 3);
    Step();
    pointer.Release(3);
    Step();
    // The record outlives the release by one frame. The next frame sends the exits, child before
    // parent, and then drops it.
    EXPECT_NE(ui->GetPointer(3), nullptr);
    Step();  // the finger is gone
    EXPECT_EQ(ui->GetPointer(3), nullptr);
    EXPECT_EQ(events.back(), "Panel.exit");
}

TEST_F(Events, AStillHoveringPointerRestsOnceUntilItMovesOrPresses) {
    // The rest goes to the nearest handler up from the hit: the label's row.
    MakeScreen(R"([{"name": "Row", "transform": {"type": "UIRect", "sizeDelta": [400, 100]}, "components": [{"type": "RestLog"}],
        "children": [{"name": "Label", "transform": {"type": "UIRect", "sizeDelta": [400, 100]}, "components": [{"type": "UIImage"}]}]}])");
    auto rests = [&] { return std::count(events.begin(), events.end(), "Row.rest"); };
    pointer.SetHovering(true);
    pointer.MoveTo({375, 667});
    // Stops 0.1 s short of the delay; the 0.2 s that follow carry the pointer 0.1 s past it.
    StepSeconds(ui->restDelay - 0.1f);
    EXPECT_EQ(rests(), 0) << "not before the delay";
    StepSeconds(0.2f);
    EXPECT_EQ(rests(), 1);
    StepSeconds(2);
    EXPECT_EQ(rests(), 1) << "once per rest";

    // The move stays 1 px inside the slop, so neither the timer nor the finished rest is reset.
    pointer.MoveTo({375 + ui->restSlop - 1, 667});  // a tremble keeps the rest
    StepSeconds(1);
    EXPECT_EQ(rests(), 1);
    // This is still over Row, which spans x from 175 to 575, so the same object gets the second
    // rest.
    pointer.MoveTo({300, 667});  // a real move starts a new one
    StepSeconds(1);
    EXPECT_EQ(rests(), 2);

    pointer.Press({300, 667});  // held down: no rest however long
    StepSeconds(1);
    EXPECT_EQ(rests(), 2);
    // The pointer has not moved since the last rest; the press and release alone are what allow a
    // new one.
    pointer.Release();
    StepSeconds(1);
    EXPECT_EQ(rests(), 3) << "the pointer left hovering rests again";

    pointer.MoveTo({20, 20});  // over nothing
    StepSeconds(1);
    EXPECT_EQ(rests(), 3);
}

}  // namespace
