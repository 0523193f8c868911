#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// What a pointer did this frame. The mouse with no button held is `Hover`.
enum class PointerPhase : uint8_t { Hover, Began, Moved, Stationary, Ended, Canceled };

/// One pointer as the UI sees it in one frame: the mouse is pointer 0, touches their finger id.
struct PointerSample {
    int id = 0;
    Vec2 position;  ///< screen pixels, origin bottom-left
    PointerPhase phase = PointerPhase::Hover;
    Vec2 scrollDelta;  ///< wheel notches this frame (y positive away from the player)
};

/// Where the UI's event system reads pointers from, once per frame at the input stage: the
/// platform's input, or a script (tests, automated play).
class PointerSource {
public:
    virtual ~PointerSource() = default;
    /// Appends this frame's pointers to `out` (which the caller has emptied).
    virtual void Poll(std::vector<PointerSample>& out) = 0;
};

/// The platform's pointers: the touches of the current input state (the mouse while a button is
/// held is finger 0; the fingers the wheel makes up for a pinch are left out), and the mouse
/// hovering while no button is held. Nothing when no input state is installed (headless runs).
class InputPointerSource final : public PointerSource {
public:
    void Poll(std::vector<PointerSample>& out) override;
};

/// A pointer source driven by code: each call describes the pointer for the next frame polled.
/// A press and a release given for the same frame arrive one frame apart, in order.
class ManualPointerSource final : public PointerSource {
public:
    /// The pointer goes down at `position`.
    void Press(Vec2 position, int id = 0);
    /// The pointer (held or hovering) moves to `position`.
    void MoveTo(Vec2 position, int id = 0);
    /// The pointer goes up where it is.
    void Release(int id = 0);
    /// A press and a release on the following frame.
    void Click(Vec2 position, int id = 0);
    /// The wheel turns by `delta` notches over the pointer in the next frame polled (the pointer
    /// must be on screen: held, hovering, or with a queued move).
    void Scroll(Vec2 delta, int id = 0);
    /// The mouse pointer stays on screen without a button after a release (touches vanish).
    void SetHovering(bool hovering) { _hovering = hovering; }

    void Poll(std::vector<PointerSample>& out) override;

private:
    struct Pointer {
        int id;
        Vec2 position;
        bool down;
        bool present;
        std::vector<PointerSample> queued;
        Vec2 scroll;
    };
    Pointer& Find(int id);
    std::vector<Pointer> _pointers;
    bool _hovering = false;
};

}  // namespace engine
