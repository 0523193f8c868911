#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

/// Turns SDL's input events into per-frame state: touches with phases (the mouse is finger 0,
/// real fingers follow, the wheel makes up a two-finger pinch), held / pressed / released keys
/// and mouse buttons. Events are queued as they arrive and take effect at NewFrame().
class InputState {
public:
    /// Feeds one event (window, test or SDL queue); events of other kinds are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Starts a frame: applies the queued events and works out each touch's phase.
    void NewFrame();
    /// Lifts every finger and key (the window lost focus): touches end as Canceled.
    void ReleaseAll();

    /// Pixel size of the screen and how many pixels one window unit is (high-density screens).
    /// The game area becomes the whole screen.
    void SetScreen(int width, int height, float pixelsPerUnitX = 1, float pixelsPerUnitY = 1);
    /// The part of the screen the game draws into, in pixels from the bottom-left corner (a tall
    /// game on a wide window, see GameArea). Positions count from its corner from now on, and a
    /// press that starts outside it (on the bars) begins no touch and no button.
    void SetGameArea(int x, int y, int width, int height);
    /// The game area last set: x, y, width, height in pixels from the bottom-left corner.
    std::array<int, 4> GetGameArea() const { return {_areaX, _areaY, _areaWidth, _areaHeight}; }

    // Queries, valid until the next NewFrame.
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    /// Touches in the order their fingers went down; asserts that the index is in range.
    const Touch& GetTouch(int index) const { return _touches.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return _touches; }
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    /// Escape, or the system back key, went down this frame.
    bool BackKeyDown() const { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::AndroidBack); }
    /// Buttons 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return _mouse; }
    /// Wheel notches this frame (positive away from the player).
    float MouseScrollDelta() const { return _scrollThisFrame; }

    // Simulated input for tests and tools, applied at the next NewFrame like real events.
    void InjectTouchDown(int fingerId, Vec2 position);
    void InjectTouchMove(int fingerId, Vec2 position);
    void InjectTouchUp(int fingerId, Vec2 position);
    void InjectKey(KeyCode key, bool down);

    /// Pinch fingers made up for the wheel are this far apart before the first notch.
    static constexpr float WHEEL_PINCH_START = 200.0f;
    /// Each notch spreads (or closes) the pinch by this factor.
    static constexpr float WHEEL_PINCH_STEP = 1.1f;
    /// The made-up fingers lift after this many frames without a notch.
    static constexpr int WHEEL_PINCH_IDLE_FRAMES = 10;
    static constexpr int WHEEL_FINGER_A = 1000;
    static constexpr int WHEEL_FINGER_B = 1001;

private:
    enum class RawKind : uint8_t { Down, Move, Up, Cancel };
    struct RawTouch {
        RawKind kind;
        int fingerId;
        Vec2 position;
    };
    struct Finger {
        int fingerId;
        Vec2 position;
        Vec2 framePosition;   // where it was at the start of this frame
        bool began = false;   // went down since the last frame
        bool up = false;      // lifted since the last frame
        bool canceled = false;
        bool fromWheel = false;
        TouchPhase phase = TouchPhase::Began;
    };

    int MapSdlFinger(int64_t sdlFinger, bool create);
    Finger* FindLive(int fingerId);
    void ApplyWheel();
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromDrawable(float x, float y) const;
    bool InGameArea(Vec2 position) const;

    std::vector<RawTouch> _raw;
    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    std::vector<std::pair<int64_t, int>> _sdlFingers;  // SDL finger id -> our finger id

    struct KeyEvent {
        int32_t key;
        bool down;
    };
    std::vector<KeyEvent> _keyEvents;
    std::vector<int32_t> _held, _downs, _ups;

    uint8_t _buttonsHeld = 0, _buttonsDown = 0, _buttonsUp = 0;
    std::vector<std::pair<int, bool>> _buttonEvents;

    Vec2 _mouse;
    float _scrollQueued = 0, _scrollThisFrame = 0;
    float _pinchDistance = WHEEL_PINCH_START;
    bool _pinching = false;
    int _pinchIdle = 0;
    Vec2 _pinchCenter;

    int _width = 540, _height = 960;
    int _areaX = 0, _areaY = 0, _areaWidth = 540, _areaHeight = 960;
    float _unitX = 1, _unitY = 1;
};

}  // namespace engine
