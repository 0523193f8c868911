/*
 * Collects SDL and injected input in queues and turns it into one steady picture per frame.
 * HandleEvent translates events into raw touches, key events and button events; NewFrame replays
 * them in order against what is held, lets the wheel drive its made-up pinch, and then rebuilds
 * the touch list with phases. The mouse position is the exception, as it changes as soon as an
 * event arrives.
 */
#include "engine/input/InputState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Key codes from SDL are stored and compared as plain numbers, so these stop the build if the two
// sets of values drift apart.
static_assert(static_cast<int32_t>(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(KeyCode::A) == SDLK_a);
static_assert(static_cast<int32_t>(KeyCode::F1) == SDLK_F1);
static_assert(static_cast<int32_t>(KeyCode::Up) == SDLK_UP);
static_assert(static_cast<int32_t>(KeyCode::AndroidBack) == SDLK_AC_BACK);

namespace {
constexpr int MOUSE_FINGER = 0;

// The result is also the button's bit number in the held, down and up masks; HandleEvent drops a
// button that gives -1.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

bool Contains(const std::vector<int32_t>& keys, int32_t key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
}  // namespace

// Sizes are kept at 1 or more and bad scales become 1. The game area is reset here, so a narrower
// one must be set again after each call.
void InputState::SetScreen(int width, int height, float pixelsPerUnitX, float pixelsPerUnitY) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _unitX = pixelsPerUnitX > 0 ? pixelsPerUnitX : 1;
    _unitY = pixelsPerUnitY > 0 ? pixelsPerUnitY : 1;
    SetGameArea(0, 0, _width, _height);
}

void InputState::SetGameArea(int x, int y, int width, int height) {
    _areaX = x;
    _areaY = y;
    _areaWidth = std::max(width, 1);
    _areaHeight = std::max(height, 1);
}

// With a height of 960 and 2 pixels per unit, a window y of 100 becomes 960 - 200 = 760, before
// the area's corner is taken off.
Vec2 InputState::FromWindow(float x, float y) const {
    // Window units count down from the top; the UI's pixels count up from the bottom.
    return FromDrawable(x * _unitX, static_cast<float>(_height) - y * _unitY);
}

Vec2 InputState::FromDrawable(float x, float y) const {
    return {x - static_cast<float>(_areaX), y - static_cast<float>(_areaY)};
}

bool InputState::InGameArea(Vec2 p) const {
    // Edges count as inside, as window units round to either side of them.
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(_areaWidth) && p.y <= static_cast<float>(_areaHeight);
}

// Gives a new finger the lowest free id from 1 up, as 0 is the mouse. With 1 and 2 down, lifting 1
// lets the next finger be 1 again.
int InputState::MapSdlFinger(int64_t sdlFinger, bool create) {
    for (auto& [sdl, ours] : _sdlFingers)
        if (sdl == sdlFinger) return ours;
    // A finger that began on the bars was never recorded, so its later moves and its lift end
    // here.
    if (!create) return -1;
    int id = MOUSE_FINGER + 1;
    while (std::any_of(_sdlFingers.begin(), _sdlFingers.end(), [id](auto& p) { return p.second == id; })) ++id;
    _sdlFingers.emplace_back(sdlFinger, id);
    return id;
}

void InputState::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a finger: the finger counts
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int index = ButtonIndex(e.button.button);
            if (index < 0) return;
            Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            _mouse = p;
            // Only presses are turned away. A release outside the area must pass, or a button
            // pressed in the game and let go on the bars would stay held; a release without a
            // press is ignored in NewFrame.
            if (down && !InGameArea(p)) return;  // on the bars beside the game
            _buttonEvents.emplace_back(index, down);
            if (index == 0) _raw.push_back({down ? RawKind::Down : RawKind::Up, MOUSE_FINGER, p});
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            _mouse = p;
            if (e.motion.state & SDL_BUTTON_LMASK) _raw.push_back({RawKind::Move, MOUSE_FINGER, p});
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The precise value carries fractions of a notch; when it is 0 the whole-notch count
            // is used.
            float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so turning it back keeps positive as away
            // from the player.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            _scrollQueued += y;
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window from its top-left corner,
            // hence the scaling by pixel size and the turned y.
            Vec2 p = FromDrawable(e.tfinger.x * static_cast<float>(_width), (1.0f - e.tfinger.y) * static_cast<float>(_height));
            if (e.type == SDL_FINGERDOWN && !InGameArea(p)) return;  // on the bars: the finger stays unknown
            int id = MapSdlFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            RawKind kind = e.type == SDL_FINGERDOWN ? RawKind::Down : e.type == SDL_FINGERUP ? RawKind::Up : RawKind::Move;
            _raw.push_back({kind, id, p});
            // Frees the id at once. If the same finger lands again before the next frame, it may
            // reuse the id as a new touch.
            if (kind == RawKind::Up)
                std::erase_if(_sdlFingers, [&](auto& pair) { return pair.first == e.tfinger.fingerId; });
            return;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat) _keyEvents.push_back({e.key.keysym.sym, true});
            return;
        case SDL_KEYUP:
            _keyEvents.push_back({e.key.keysym.sym, false});
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default:
            return;
    }
}

void InputState::InjectTouchDown(int fingerId, Vec2 position) { _raw.push_back({RawKind::Down, fingerId, position}); }
void InputState::InjectTouchMove(int fingerId, Vec2 position) { _raw.push_back({RawKind::Move, fingerId, position}); }
void InputState::InjectTouchUp(int fingerId, Vec2 position) { _raw.push_back({RawKind::Up, fingerId, position}); }
void InputState::InjectKey(KeyCode key, bool down) { _keyEvents.push_back({static_cast<int32_t>(key), down}); }

// Only queues the cancels and releases, so the current frame's answers stay as they are and the
// next NewFrame reports the keys as released. Forgetting the SDL fingers makes their later moves
// count for nothing until they touch down again.
void InputState::ReleaseAll() {
    for (const Finger& f : _fingers)
        if (!f.up && !f.canceled) _raw.push_back({RawKind::Cancel, f.fingerId, f.position});
    _sdlFingers.clear();
    for (int32_t key : _held) _keyEvents.push_back({key, false});
    for (int b = 0; b < 3; ++b)
        if (_buttonsHeld & (1u << b)) _buttonEvents.emplace_back(b, false);
    _pinching = false;
}

// Skips fingers that have lifted or been canceled but are still listed, so a new touch with the
// same id gets its own entry.
InputState::Finger* InputState::FindLive(int fingerId) {
    for (Finger& f : _fingers)
        if (f.fingerId == fingerId && !f.up && !f.canceled) return &f;
    return nullptr;
}

// The order matters: ended fingers go first, judged by last frame's phase, then queued events
// apply, then the wheel, and phases are worked out last from the result.
void InputState::NewFrame() {
    // Fingers that ended last frame are gone now; the rest start the frame where they are.
    std::erase_if(_fingers, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    // `up` and `canceled` are kept, which is how a quick tap reported as Began still ends on this
    // frame.
    for (Finger& f : _fingers) {
        f.framePosition = f.position;
        f.began = false;
    }

    _downs.clear();
    _ups.clear();
    // A key pressed and released between two frames lands in both _downs and _ups but not in
    // _held. A press of a held key, or a release of one that is not held, changes nothing.
    for (const KeyEvent& k : _keyEvents) {
        if (k.down) {
            if (!Contains(_held, k.key)) {
                _held.push_back(k.key);
                _downs.push_back(k.key);
            }
        } else if (Contains(_held, k.key)) {
            std::erase(_held, k.key);
            _ups.push_back(k.key);
        }
    }
    _keyEvents.clear();

    _buttonsDown = _buttonsUp = 0;
    for (auto [button, down] : _buttonEvents) {
        // Button 2, the middle one, is bit 4. The masks follow the same rule as the keys, so a
        // fast click sets both the down and the up bit.
        uint8_t bit = static_cast<uint8_t>(1u << button);
        if (down && !(_buttonsHeld & bit)) {
            _buttonsHeld |= bit;
            _buttonsDown |= bit;
        } else if (!down && (_buttonsHeld & bit)) {
            _buttonsHeld &= static_cast<uint8_t>(~bit);
            _buttonsUp |= bit;
        }
    }
    _buttonEvents.clear();

    for (const RawTouch& r : _raw) {
        Finger* f = FindLive(r.fingerId);
        switch (r.kind) {
            case RawKind::Down:
                // A second Down for a live finger only moves it, so one id never has two live
                // entries.
                if (f) {
                    f->position = r.position;
                } else {
                    Finger added;
                    added.fingerId = r.fingerId;
                    added.position = added.framePosition = r.position;
                    added.began = true;
                    _fingers.push_back(added);
                }
                break;
            case RawKind::Move:
                if (f) f->position = r.position;
                break;
            case RawKind::Up:
                if (f) {
                    f->position = r.position;
                    f->up = true;
                }
                break;
            case RawKind::Cancel:
                if (f) f->canceled = true;
                break;
        }
    }
    _raw.clear();

    // The queue is emptied before ApplyWheel, which may put this frame's notches back for the next
    // one.
    _scrollThisFrame = _scrollQueued;
    _scrollQueued = 0;
    ApplyWheel();

    _touches.clear();
    for (Finger& f : _fingers) {
        // A finger that went down and up between two frames still shows Began first and Ended
        // the frame after, so that no tap is lost.
        if (f.began)
            f.phase = TouchPhase::Began;
        else if (f.canceled)
            f.phase = TouchPhase::Canceled;
        else if (f.up)
            f.phase = TouchPhase::Ended;
        else if (f.position == f.framePosition)
            f.phase = TouchPhase::Stationary;
        else
            f.phase = TouchPhase::Moved;
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        // A new touch reports no movement even if it moved before the frame: down at x 10 and
        // moved to 15 gives position 15 and delta 0.
        t.deltaPosition = f.began ? Vec2{} : f.position - f.framePosition;
        t.phase = f.phase;
        t.fromWheel = f.fromWheel;
        _touches.push_back(t);
    }
}

void InputState::ApplyWheel() {
    // The wheel stands in for a pinch: two made-up fingers either side of the pointer that
    // spread for notches away from the player and close for notches towards them. They touch
    // down on one frame and move from the next, since a pinch reads only moving fingers; the
    // distance carries over between pinches so that each notch's direction is kept.
    bool realFingers = std::any_of(_fingers.begin(), _fingers.end(), [](const Finger& f) { return !f.fromWheel && !f.up && !f.canceled; });
    // Sets the finger half the distance to one side: centre x 300 and distance 200 give 200 and
    // 400.
    auto place = [this](Finger& f, float side) {
        f.position = {_pinchCenter.x + side * _pinchDistance * 0.5f, _pinchCenter.y};
    };
    if (!_pinching) {
        // A real finger, or the mouse held as finger 0, keeps a pinch from starting but does not
        // stop one under way.
        if (_scrollThisFrame == 0 || realFingers) return;
        _pinching = true;
        _pinchIdle = 0;
        // The centre is fixed when the pinch starts, so moving the pointer during it does not drag
        // the fingers along.
        _pinchCenter = _mouse;
        for (int side : {-1, 1}) {
            Finger f;
            f.fingerId = side < 0 ? WHEEL_FINGER_A : WHEEL_FINGER_B;
            f.fromWheel = true;
            f.began = true;
            place(f, static_cast<float>(side));
            f.framePosition = f.position;
            _fingers.push_back(f);
        }
        _scrollQueued += _scrollThisFrame;  // the notches move the fingers from the next frame
        return;
    }
    Finger* a = FindLive(WHEEL_FINGER_A);
    Finger* b = FindLive(WHEEL_FINGER_B);
    // One of the pair was lifted or canceled from outside, for example by ReleaseAll, so the pinch
    // is over.
    if (!a || !b) {
        _pinching = false;
        return;
    }
    if (_scrollThisFrame != 0) {
        _pinchIdle = 0;
        // Two notches away from the player take 200 to 200 * 1.1 * 1.1 = 242, and one towards them
        // takes 200 to about 182. At a limit the fingers stand still.
        float d = Clamp(_pinchDistance * std::pow(WHEEL_PINCH_STEP, _scrollThisFrame), 20.0f, 8000.0f);
        if (d != _pinchDistance) {
            _pinchDistance = d;
            place(*a, -1);
            place(*b, 1);
        }
    } else if (++_pinchIdle >= WHEEL_PINCH_IDLE_FRAMES) {
        // Phases are worked out after this, so both fingers show Ended in this same frame.
        a->up = b->up = true;
        _pinching = false;
    }
}

bool InputState::GetKey(KeyCode key) const { return Contains(_held, static_cast<int32_t>(key)); }
bool InputState::GetKeyDown(KeyCode key) const { return Contains(_downs, static_cast<int32_t>(key)); }
bool InputState::GetKeyUp(KeyCode key) const { return Contains(_ups, static_cast<int32_t>(key)); }
// The range is checked before the shift, as shifting by a negative or too large count is
// undefined.
bool InputState::GetMouseButton(int button) const { return button >= 0 && button < 3 && (_buttonsHeld & (1u << button)); }
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && (_buttonsDown & (1u << button));
}
bool InputState::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && (_buttonsUp & (1u << button)); }

}  // namespace engine
