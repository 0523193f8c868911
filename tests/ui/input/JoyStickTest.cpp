// The on-screen joystick driven by injected touches, in frames: where it shows, how far the knob
// may go, which finger drives it and when it hides.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/UIExtrasFixture.h"
#include "ui/input/JoyStick.h"

namespace {

// Feeds numbered touches to a JoyStick and checks, one stepped frame at a time, the pad's
// visibility, the base and knob positions, the direction and the finger in charge. SetUp builds
// the screen, wires the component to the pad's parts and steps once before a test starts. Injected
// touches are picked up by the next Step, so the checks come after one. ExpectHidden describes the
// full resting state that a release must restore.
class JoyStickTest : public uiextras::UIExtrasFixture {
protected:
    void SetUp() override {
        UIExtrasFixture::SetUp();
        // The pad covers the 750 x 1334 screen, so its local point is the screen point minus the
        // centre (375, 667). A button sits at the bottom.
        root = MakeScreen(R"([
            {"name": "Pad", "active": false, "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "children": [
                {"name": "Bottom", "transform": {"type": "UIRect", "sizeDelta": [200, 200]}, "components": [{"type": "UIImage"}]},
                {"name": "Stick", "transform": {"type": "UIRect", "sizeDelta": [60, 60]}, "components": [{"type": "UIImage"}]}]},
            {"name": "Button", "transform": {"type": "UIRect", "anchoredPosition": [0, -500], "sizeDelta": [200, 100]},
             "components": [{"type": "UIImage"}]}])");
        // The component goes on the root because the pad starts inactive and is only shown once a
        // touch begins. Its references are set before the first Step below.
        stick = root->AddComponent<JoyStick>();
        stick->m_OnPad = RectAt(root, "Pad");
        stick->m_Bottom = At<engine::UIImage>(root, "Pad/Bottom");
        stick->m_Stick = At<engine::UIImage>(root, "Pad/Stick");
        pad = root->GetTransform()->Find("Pad")->GetSceneObject();
        Step();
    }
    engine::Vec3 Knob() const { return stick->m_Stick.Get()->GetTransform()->GetLocalPosition(); }
    engine::Vec3 Base() const { return stick->m_Bottom.Get()->GetTransform()->GetLocalPosition(); }
    static void ExpectNear(engine::Vec3 got, engine::Vec3 want, const char* what) {
        EXPECT_LT((got - want).Length(), 1e-3f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
    void ExpectHidden() {
        EXPECT_FALSE(pad->IsActiveSelf());
        ExpectNear(Base(), {}, "base back at the pad's centre");
        ExpectNear(Knob(), {}, "knob back at the pad's centre");
        EXPECT_EQ(stick->m_Dir.x, 0);
        EXPECT_EQ(stick->m_Dir.z, 0);
    }

    engine::SceneObject* root = nullptr;
    engine::SceneObject* pad = nullptr;
    JoyStick* stick = nullptr;
    static constexpr engine::Vec2 START{475, 767};  // pad local (100, 100)
    // The button's centre is 500 below the screen's centre: 667 - 500 = 167.
    static constexpr engine::Vec2 ON_BUTTON{375, 167};
};

TEST_F(JoyStickTest, TheKnobFollowsTheFingerWithinHalfTheBasesWidth) {
    EXPECT_EQ(JoyStick::Instance(), stick);
    EXPECT_FLOAT_EQ(stick->m_DisLimit, 100) << "half the base's width";
    input.InjectTouchDown(0, START);
    Step();
    ASSERT_TRUE(pad->IsActiveSelf());
    EXPECT_EQ(stick->m_MoveFingerId, 0);
    // m_BeginPos is in screen units, while the base and knob are read relative to the pad.
    EXPECT_EQ(stick->m_BeginPos, (engine::Vec3{475, 767, 0}));
    ExpectNear(Base(), {100, 100, 0}, "base where the touch began");
    ExpectNear(Knob(), {100, 100, 0}, "knob where the touch began");
    EXPECT_EQ(stick->m_Dir, engine::Vec3{});

    struct Move {
        engine::Vec2 to;
        engine::Vec3 knob;
        engine::Vec3 dir;
        const char* what;
    } moves[] = {
        {{505, 767}, {130, 100, 0}, {1, 0, 0}, "inside the circle: right"},
        {{475, 717}, {100, 50, 0}, {0, 0, -1}, "inside the circle: down is -z"},
        {{775, 1167}, {160, 180, 0}, {0.6f, 0, 0.8f}, "far out: clamped to the rim"},
        {{-525, 767}, {0, 100, 0}, {-1, 0, 0}, "far out to the left"},
        {{575, 767}, {200, 100, 0}, {1, 0, 0}, "exactly on the rim"},
    };
    // Each move is measured from where the touch began, not from the previous move. For (775,
    // 1167) the offset is (300, 400) with length 500, so the direction is (0.6, 0.8) and the knob
    // stops 100 from the base, at (100 + 60, 100 + 80). Screen y becomes z in m_Dir, which has
    // length 1 even for the short moves inside the circle.
    for (const Move& m : moves) {
        input.InjectTouchMove(0, m.to);
        Step();
        ExpectNear(Knob(), m.knob, m.what);
        ExpectNear(stick->m_Dir, m.dir, m.what);
        ExpectNear(Base(), {100, 100, 0}, "the base stays");
        Step();  // a stationary touch keeps it there
        ExpectNear(Knob(), m.knob, m.what);
    }
    input.InjectTouchUp(0, {575, 767});
    Step();
    ExpectHidden();
    EXPECT_EQ(stick->m_MoveFingerId, -1);
}

TEST_F(JoyStickTest, OnlyATouchBeganOffTheUIDrivesIt) {
    input.InjectTouchDown(0, ON_BUTTON);
    Step();
    EXPECT_FALSE(pad->IsActiveSelf()) << "a touch on a button does not show it";
    EXPECT_EQ(stick->m_MoveFingerId, -1);
    // This point lies above the button's top edge at 217, so sliding off the button does not start
    // the stick either: where the touch began decides.
    input.InjectTouchMove(0, {375, 267});
    Step();
    EXPECT_FALSE(pad->IsActiveSelf());

    input.InjectTouchDown(1, START);
    Step();
    ASSERT_TRUE(pad->IsActiveSelf());
    EXPECT_EQ(stick->m_MoveFingerId, 1);
    input.InjectTouchMove(0, {375, 100});  // the other finger moving changes nothing
    input.InjectTouchMove(1, {475, 807});
    Step();
    // 807 is 40 above the start at 767, so the knob's y is 100 + 40.
    ExpectNear(Knob(), {100, 140, 0}, "driven by finger 1 only");
    input.InjectTouchUp(0, {375, 100});  // the other finger lifting does not hide it
    Step();
    EXPECT_TRUE(pad->IsActiveSelf());
    ExpectNear(Knob(), {100, 140, 0}, "still driven");

    input.InjectTouchUp(1, {475, 807});
    Step();
    ExpectHidden();
    Step();  // no touches at all: stays hidden
    ExpectHidden();
}

}  // namespace
