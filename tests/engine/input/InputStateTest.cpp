/*
 * Feeds hand-made SDL events to InputState and checks what game code reads on each frame: touches
 * with their phases, mouse buttons, keys and a pinch made up from the wheel. Events gather through
 * HandleEvent and take effect at NewFrame, so a test step is one batch of events followed by a new
 * frame. Positions come out in game pixels with the origin at the bottom left, while SDL counts
 * from the top. The last test goes through a World, where the input system starts the frame and
 * the static Input queries read the current world.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Coordinates are window units with y growing downwards. The zeroed event leaves the mouse id at
// 0, which differs from SDL_TOUCH_MOUSEID, so it counts as a real mouse.
SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMove(int x, int y, bool leftHeld) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    return e;
}
// Finger coordinates are fractions of the window from 0 to 1, unlike the mouse's window units.
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    return e;
}
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetScreen(540, 960); }
    // Events must go in before NewFrame, so that the queries after this call see them as this
    // frame's news. An empty list stands for a quiet frame.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) input.HandleEvent(e);
        input.NewFrame();
    }
    InputState input;
};

TEST_F(InputStateTest, MouseIsTouchZeroThroughItsPhasesWithTheOriginBottomLeft) {
    Frame({MouseButton(true, 10, 20)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The height is 960, so a press 20 below the top lies 960 - 20 = 940 above the bottom.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 940}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    Frame({MouseMove(30, 20, true)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{20, 0}));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    Frame({MouseButton(false, 30, 25)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    // An ended touch stays readable for its one frame and is dropped on the next.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    Frame({MouseMove(50, 60, false)});
    EXPECT_EQ(input.TouchCount(), 0) << "moving without a button is not a touch";
    EXPECT_EQ(input.MousePosition(), (Vec2{50, 900}));
}

TEST_F(InputStateTest, TapInsideOneFrameStillBeginsThenEnds) {
    // Both events arrive before one NewFrame. The release is held back a frame, so code that waits
    // for Began still sees it.
    Frame({MouseButton(true, 5, 5), MouseButton(false, 5, 5)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputStateTest, SdlFingersAreRealMultiTouchAndTheirMouseCopiesAreIgnored) {
    SDL_Event copy = MouseButton(true, 100, 100);
    // SDL can send a mouse event for a finger as well. This id marks such a copy, and counting it
    // would turn two fingers into three touches.
    copy.button.which = SDL_TOUCH_MOUSEID;
    Frame({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), copy, Finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f)});
    ASSERT_EQ(input.TouchCount(), 2);
    // On the 540 × 960 screen, 0.25 × 540 = 135 and (1 - 0.5) × 960 = 480. The second finger gives
    // 0.75 × 540 = 405 and (1 - 0.25) × 960 = 720.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{135, 480}));
    EXPECT_EQ(input.GetTouch(1).position, (Vec2{405, 720}));
    EXPECT_NE(input.GetTouch(0).fingerId, input.GetTouch(1).fingerId);
    EXPECT_FALSE(input.GetMouseButton(0));

    Frame({Finger(SDL_FINGERMOTION, 78, 0.8f, 0.25f)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    Frame({Finger(SDL_FINGERUP, 77, 0.25f, 0.5f)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

// What a pinch-zoom reads: the distance of the first two touches on frames where one moved.
struct PinchReader {
    // Kept from one pinch to the next and never reset, so the first moving frame of a new pinch is
    // measured against the end of the old one.
    float oldDistance = 0;
    int spreads = 0, closes = 0;
    void Read(const InputState& input) {
        if (input.TouchCount() < 2) return;
        const Touch& a = input.GetTouch(0);
        const Touch& b = input.GetTouch(1);
        // Frames without movement are skipped, so the frame where the fingers touch down counts
        // neither way.
        if (a.phase != TouchPhase::Moved && b.phase != TouchPhase::Moved) return;
        float d = Vec2::Distance(a.position, b.position);
        (d - oldDistance > 0 ? spreads : closes)++;
        oldDistance = d;
    }
};

TEST_F(InputStateTest, WheelMakesUpATwoFingerPinchThatKeepsEachNotchsDirection) {
    PinchReader pinch;
    Frame({MouseMove(270, 480, false), Wheel(1)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetTouch(0).fromWheel);
    pinch.Read(input);
    // The first quiet frame carries out the opening notch, the other two quiet frames move
    // nothing, and the three wheel frames add one spread each: 1 + 3 = 4.
    for (int i = 0; i < 3; ++i) {
        Frame();
        pinch.Read(input);
        Frame({Wheel(1)});
        pinch.Read(input);
    }
    EXPECT_EQ(pinch.spreads, 4) << "the first notch moves the fingers on the frame after they touch";
    EXPECT_EQ(pinch.closes, 0);

    // Let the pinch end, then turn the wheel back: a new pinch that closes every notch, even
    // though its first moving frame is compared with the last distance of the old pinch.
    for (int i = 0; i < InputState::WHEEL_PINCH_IDLE_FRAMES; ++i) Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    for (int i = 0; i < 5; ++i) {
        Frame({Wheel(-1)});
        pinch.Read(input);
    }
    EXPECT_EQ(pinch.spreads, 4);
    EXPECT_EQ(pinch.closes, 4) << "five notches: one frame to touch down, four to close";
}

TEST_F(InputStateTest, WheelDoesNotPinchWhileAFingerIsDown) {
    Frame({MouseButton(true, 10, 10), Wheel(2)});
    // One more frame gives a late pinch the chance to appear, since wheel fingers can act a frame
    // after their notch.
    Frame();
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_FALSE(input.GetTouch(0).fromWheel);
}

TEST_F(InputStateTest, KeysAreDownOnlyOnTheirFrameAndEscapeIsTheBackKey) {
    Frame({Key(SDLK_ESCAPE, true), Key(SDLK_a, true)});
    EXPECT_TRUE(input.BackKeyDown());
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    // SDL flags the repeats of a held key. The key stays held, but GetKeyDown must not fire again.
    Frame({Key(SDLK_a, true, true)});
    EXPECT_FALSE(input.BackKeyDown());
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A)) << "a key repeat is not a new press";
    EXPECT_TRUE(input.GetKey(KeyCode::A));
    Frame({Key(SDLK_a, false)});
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_FALSE(input.GetKey(KeyCode::A));
    Frame({Key(SDLK_SPACE, true), Key(SDLK_SPACE, false)});
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space)) << "pressed and released between two frames";
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST_F(InputStateTest, LosingFocusCancelsTouchesAndReleasesKeys) {
    Frame({MouseButton(true, 10, 10), Key(SDLK_LEFT, true)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The button and the key get no release event here, so the focus event alone has to end both.
    // The touch stays listed for this frame as Canceled, so game code can tell it from a normal
    // end.
    Frame({focus});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.GetKey(KeyCode::Left));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputStateTest, HighDensityWindowsReportDrawablePixels) {
    input.SetScreen(1080, 1920, 2, 2);
    // Two drawable pixels per window unit: x is 100 × 2 = 200, and y is 1920 - 0 = 1920 at the top
    // edge.
    Frame({MouseButton(true, 100, 0)});
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{200, 1920}));
}

TEST_F(InputStateTest, OnAWideWindowPositionsCountFromTheGameAreaAndPressesOnTheBarsAreIgnored) {
    // A 1920 × 1080 drawable (window units of half a pixel) with the game in its middle 608 pixels.
    input.SetScreen(1920, 1080, 2, 2);
    // The bars are (1920 - 608) / 2 = 656 pixels wide on either side. The press at 480 gives 480 ×
    // 2 - 656 = 304, half the game's width, and 1080 - 270 × 2 = 540.
    input.SetGameArea(656, 0, 608, 1080);
    // The game area's centre is the game's screen centre; the mouse and a real finger agree.
    Frame({MouseButton(true, 480, 270)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{304, 540}));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Frame({MouseButton(false, 480, 270), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    // The mouse touch ended on the frame before. This quiet frame drops it and leaves the finger
    // alone in the list.
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{304, 540}));
    Frame({Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    Frame();

    // Presses on either bar begin nothing: no touch, no button, and their release is no click.
    Frame({MouseButton(true, 100, 270), Finger(SDL_FINGERDOWN, 8, 0.95f, 0.5f)});
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
    // The pointer position is still tracked over the bar: 200 - 656 = -456.
    EXPECT_LT(input.MousePosition().x, 0.0f);
    Frame({MouseButton(false, 100, 270), Finger(SDL_FINGERUP, 8, 0.95f, 0.5f)});
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));

    // A drag that starts in the game keeps its finger when it slides over a bar.
    Frame({MouseButton(true, 480, 270)});
    // 900 × 2 - 656 = 1144, well past the game's width of 608, and the position isn't clamped to
    // it.
    Frame({MouseMove(900, 270, true)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_GT(input.GetTouch(0).position.x, 608.0f);
}

TEST(InputSystemTest, WorldFrameStartsTheInputFrameAndTheStaticQueriesReadTheCurrentWorld) {
    // Declared outside the inner block so that it outlives the world whose input system reads it,
    // and still holds the touch when the second world asks.
    InputState state;
    {
        World world;
        world.Add<InputSystem>(Stage::Input, state);
        // Injected input obeys the same rule as SDL events: it waits for the frame start, which
        // the world's Input stage performs during Step.
        state.InjectTouchDown(3, {40, 50});
        EXPECT_EQ(Input::touchCount(), 0) << "nothing before the frame starts";
        world.Step(1.0f / 30);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    }
    World headless;  // no input system: no touches, whatever the state holds
    EXPECT_EQ(Input::Current(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
