// Press-and-hold timing in counted frames of 1/30 s, and the event relays' press timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Clock.h"
#include "ui/UIExtrasFixture.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/input/ButtonLongPress.h"
#include "ui/input/CustomEventTrigger.h"
#include "ui/input/DragMoveEventTrigger.h"
#include "ui/input/LimitDragMoveEventTrigger.h"
#include "ui/input/LongPressEventTrigger.h"
#include "ui/input/MultClickEventTrigger.h"

namespace {

class PressHelpers : public uiextras::UIExtrasFixture {
protected:
    /// One 200 × 100 button-like element with these components, centred on the screen.
    engine::SceneObject* Element(const std::string& components) {
        engine::SceneObject* root = MakeScreen(R"([{"name": "Btn", "transform": {"type": "UIRect", "sizeDelta": [200, 100]},
            "components": [{"type": "UIImage"}, )" + components + "]}]");
        return root->GetTransform()->Find("Btn")->GetSceneObject();
    }
    int Frame() const { return world->GetClock().frameCount; }
    static constexpr engine::Vec2 CENTRE{375, 667};
};

struct HoldCase {
    const char* what;
    const char* fields;
    int holdFrames;                // frames the press lasts
    std::vector<int> tickFrames;   // frames after the press at which ticks came
    int clicks;                    // normal clicks reported on release
};

class Hold : public PressHelpers, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, TicksAndClicks) {
    const HoldCase& c = GetParam();
    auto* press = Element(std::string(R"({"type": "ButtonLongPress")") + c.fields + "}")->GetComponent<ButtonLongPress>();
    std::vector<int> ticks;
    int clicks = 0, downs = 0, ups = 0, pressFrame = -1;
    ButtonExtension::AddLongPress(
        press,
        [&](engine::SceneObject* o, bool normal) {
            EXPECT_EQ(o, press->GetSceneObject());
            if (normal)
                ++clicks;
            else
                ticks.push_back(Frame() - pressFrame);
        },
        [&] { pressFrame = Frame(); ++downs; }, [&] { ++ups; });
    pointer.Press(CENTRE);
    Step(c.holdFrames);
    pointer.Release();
    Step(30);
    EXPECT_EQ(ticks, c.tickFrames) << c.what;
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(press->isNormalClick) << "re-armed after the release";
}

// Frames count from the clock's frame number read when the press is dispatched (the input stage
// runs before the frame's clock advances), so a press held N frames sees ticks up to offset N.
// 0.5 s is 15 frames; with repeat the waits are 0.18 s (6 frames), 0.16 s (5), 0.14 s (5), ...
INSTANTIATE_TEST_SUITE_P(Table, Hold, ::testing::Values(
    HoldCase{"a 0.3 s tap is a click", "", 9, {}, 1},
    HoldCase{"released one frame before the hold time", "", 14, {}, 1},
    HoldCase{"held exactly the hold time", "", 16, {15}, 0},
    HoldCase{"a 1 s hold ticks once at 0.5 s and clicks nothing", "", 30, {15}, 0},
    HoldCase{"repeat: the interval shrinks by 0.02 s per tick", R"(, "isRepeat": true)", 45, {15, 21, 26, 31, 35, 38, 41, 43, 45}, 0},
    HoldCase{"repeat without acceleration", R"(, "isRepeat": true, "acc": false)", 40, {15, 21, 27, 33, 39}, 0},
    HoldCase{"repeat reaches a wait of one frame", R"(, "isRepeat": true, "repeatRate": 0.04, "holdTime": 0.1)", 10, {3, 4, 5, 6, 7, 8, 9, 10}, 0}));

TEST_F(PressHelpers, LeavingTheButtonStopsTheTicksButTheReleaseStillReports) {
    auto* press = Element(R"({"type": "ButtonLongPress", "isRepeat": true})")->GetComponent<ButtonLongPress>();
    int ticks = 0, clicks = 0;
    ButtonExtension::AddLongPress(press, [&](engine::SceneObject*, bool normal) { normal ? ++clicks : ++ticks; });
    pointer.Press(CENTRE);
    Step(10);
    pointer.MoveTo({20, 20});  // off the button: exit
    Step(30);
    pointer.Release();
    Step(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clicks, 1) << "no tick happened, so the release is a click";
    // Deactivating mid-hold ends the repeat as well.
    pointer.Press(CENTRE);
    Step(20);
    EXPECT_EQ(ticks, 1);
    press->GetSceneObject()->SetActive(false);
    Step(30);
    EXPECT_EQ(ticks, 1);
}

TEST_F(PressHelpers, AClickNeedsAShortPress) {
    struct Case {
        int frames;
        bool click;
    } cases[] = {{1, true}, {6, true}, {7, false}, {8, false}};  // 6 frames = 0.2 s
    auto* relay = Element(R"({"type": "CustomEventTrigger"})")->GetComponent<CustomEventTrigger>();
    int downs = 0, ups = 0, clicks = 0;
    relay->onPointerDown = [&](engine::PointerEventData&) { ++downs; };
    relay->onPointerUp = [&](engine::PointerEventData&) { ++ups; };
    relay->onPointerClick = [&](engine::PointerEventData&) { ++clicks; };
    for (const Case& c : cases) {
        clicks = 0;
        pointer.Press(CENTRE);
        Step(c.frames);
        EXPECT_TRUE(relay->isPress());
        pointer.Release();
        Step(2);
        EXPECT_FALSE(relay->isPress());
        EXPECT_EQ(clicks, c.click ? 1 : 0) << c.frames << " frames";
    }
    EXPECT_EQ(downs, 4);
    EXPECT_EQ(ups, 4);
}

TEST_F(PressHelpers, QuickClicksFireOnceUntilReArmed) {
    auto* relay = Element(R"({"type": "MultClickEventTrigger"})")->GetComponent<MultClickEventTrigger>();
    int plain = 0, multi = 0;
    relay->onPointerClick = [&](engine::PointerEventData&) { ++plain; };
    relay->onMultClick.Add([&] { ++multi; });
    auto click = [&] {
        pointer.Click(CENTRE);
        Step(3);
    };
    for (int i = 0; i < 4; ++i) click();
    EXPECT_EQ(multi, 1) << "at the third, not again at the fourth";
    EXPECT_EQ(plain, 4) << "a click callback set before the first frame still runs";
    relay->ResetFinish();
    click();
    click();
    EXPECT_EQ(multi, 1);
    click();
    EXPECT_EQ(multi, 2);
    relay->ResetFinish();
    click();
    click();
    StepSeconds(2.5f);  // the first two are too old now
    click();
    EXPECT_EQ(multi, 2);
}

TEST_F(PressHelpers, ALongPressFiresOncePerPress) {
    auto* relay = Element(R"({"type": "LongPressEventTrigger", "pressTriggerTime": 1})")->GetComponent<LongPressEventTrigger>();
    std::vector<int> at;
    int pressFrame = 0;
    relay->onPointerDown = [&](engine::PointerEventData&) { pressFrame = Frame(); };
    relay->onLongPress.Add([&] { at.push_back(Frame() - pressFrame); });
    pointer.Press(CENTRE);
    Step(60);
    pointer.Release();
    Step(2);
    pointer.Press(CENTRE);
    Step(20);
    pointer.Release();
    Step(2);
    EXPECT_EQ(at, (std::vector<int>{30})) << "a second, short press fires nothing";
}

TEST_F(PressHelpers, ABarrierStopsTheDragAlongItsAxisOnly) {
    // The element's world x is its screen x; barrier at x = 425 (50 right of its start at 375).
    engine::SceneObject* o = Element(R"({"type": "LimitDragMoveEventTrigger", "barrierX": [425], "isLocalBarrier": false})");
    engine::Transform* t = o->GetTransform();
    pointer.Press(CENTRE);
    Step();
    pointer.MoveTo({CENTRE.x + 20, CENTRE.y + 30});  // past the drag threshold: the grab point is taken here
    Step();
    EXPECT_EQ(t->GetPosition(), (engine::Vec3{375, 667, 0})) << "no jump when the drag begins";
    pointer.MoveTo({CENTRE.x + 40, CENTRE.y + 50});  // aim (395, 687): short of the barrier
    Step();
    EXPECT_FLOAT_EQ(t->GetPosition().x, 395);
    EXPECT_FLOAT_EQ(t->GetPosition().y, 687);
    pointer.MoveTo({CENTRE.x + 80, CENTRE.y + 60});  // aim x = 435 crosses it: x stays, y follows
    Step();
    EXPECT_FLOAT_EQ(t->GetPosition().x, 395);
    EXPECT_FLOAT_EQ(t->GetPosition().y, 697);
    pointer.Release();
    Step();
    auto* relay = o->GetComponent<LimitDragMoveEventTrigger>();
    EXPECT_EQ(relay->GetOriginPos(), (engine::Vec3{375, 667, 0}));
    relay->Return2OriginPos();
    EXPECT_EQ(t->GetPosition(), relay->GetOriginPos());
}

TEST_F(PressHelpers, ATweenedReturnEasesBackToTheOrigin) {
    engine::SceneObject* o = Element(R"({"type": "DragMoveEventTrigger"})");
    auto* relay = o->GetComponent<DragMoveEventTrigger>();
    engine::Transform* t = o->GetTransform();
    Step();  // the first frame takes the origin
    const engine::Vec3 origin{375, 667, 0};
    ASSERT_EQ(relay->GetOriginPos(), origin);
    t->SetPosition({475, 767, 0});
    engine::Tween back = relay->Return2OriginPos(0.5f);
    EXPECT_EQ(t->GetPosition(), (engine::Vec3{475, 767, 0})) << "nothing moves before the next frame";
    // 0.5 s is 15 frames: each frame a step closer along the straight line, then there exactly.
    std::vector<float> xs;
    for (int frame = 0; frame < 17; ++frame) {
        Step();
        engine::Vec3 p = t->GetPosition();
        EXPECT_NEAR(p.x - 375, p.y - 667, 1e-3f) << "along the line, frame " << frame;
        xs.push_back(p.x);
    }
    for (size_t i = 1; i < 15; ++i) EXPECT_LT(xs[i], xs[i - 1]) << "frame " << i;
    EXPECT_LT(xs[6], 425) << "eased: past halfway at half the time";
    EXPECT_GT(xs[6], 375);
    EXPECT_EQ(t->GetPosition(), origin);
    EXPECT_FALSE(back.IsActive());

    // A refreshed origin is where the next return goes.
    t->SetPosition({300, 600, 0});
    relay->RefreshOriginPos();
    t->SetPosition({0, 0, 0});
    relay->Return2OriginPos(0.2f);
    Step(8);
    EXPECT_EQ(t->GetPosition(), (engine::Vec3{300, 600, 0}));
}

}  // namespace
