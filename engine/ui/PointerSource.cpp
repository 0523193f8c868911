/*
 * Turns input into the list of pointer samples the UI reads each frame, from two sources. One
 * translates the current input state's touches and adds a hovering mouse. The other replays
 * scripted calls, which only queue samples; its Poll takes one per pointer per frame and updates
 * the held and on-screen state as each is delivered.
 */
#include "engine/ui/PointerSource.h"

#include <utility>

#include "engine/input/Input.h"

namespace engine {

void InputPointerSource::Poll(std::vector<PointerSample>& out) {
    InputState* input = Input::Current();
    if (!input) return;
    bool mouseTouch = false;
    for (const Touch& t : input->Touches()) {
        if (t.fromWheel) continue;
        PointerPhase phase = PointerPhase::Stationary;
        switch (t.phase) {
            case TouchPhase::Began: phase = PointerPhase::Began; break;
            case TouchPhase::Moved: phase = PointerPhase::Moved; break;
            case TouchPhase::Stationary: phase = PointerPhase::Stationary; break;
            case TouchPhase::Ended: phase = PointerPhase::Ended; break;
            case TouchPhase::Canceled: phase = PointerPhase::Canceled; break;
        }
        // Finger 0 is the mouse while a button is held, so a hover sample is added only when no
        // such touch exists; otherwise pointer 0 would appear twice.
        mouseTouch = mouseTouch || t.fingerId == 0;
        out.push_back({t.fingerId, t.position, phase, {}});
        if (t.fingerId == 0) out.back().scrollDelta = {0, input->MouseScrollDelta()};
    }
    if (!mouseTouch) out.push_back({0, input->MousePosition(), PointerPhase::Hover, {0, input->MouseScrollDelta()}});
}

ManualPointerSource::Pointer& ManualPointerSource::Find(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id) return p;
    // Growing the vector can move its elements, so the returned reference holds only until the
    // next Find.
    _pointers.push_back({id, {}, false, false, {}, {}});
    return _pointers.back();
}

void ManualPointerSource::Press(Vec2 position, int id) {
    Pointer& p = Find(id);
    p.queued.push_back({id, position, PointerPhase::Began, {}});
}

void ManualPointerSource::MoveTo(Vec2 position, int id) {
    Pointer& p = Find(id);
    p.queued.push_back({id, position, PointerPhase::Moved, {}});
}

void ManualPointerSource::Release(int id) {
    Pointer& p = Find(id);
    p.queued.push_back({id, {}, PointerPhase::Ended, {}});
}

void ManualPointerSource::Scroll(Vec2 delta, int id) { Find(id).scroll += delta; }

void ManualPointerSource::Click(Vec2 position, int id) {
    Press(position, id);
    Release(id);
}

void ManualPointerSource::Poll(std::vector<PointerSample>& out) {
    for (Pointer& p : _pointers) {
        if (!p.queued.empty()) {
            PointerSample s = p.queued.front();
            p.queued.erase(p.queued.begin());
            // Release queues no position, so the pointer goes up where the last delivered sample
            // left it: after a press at (10, 20), at (10, 20).
            if (s.phase == PointerPhase::Ended) s.position = p.position;
            if (s.phase == PointerPhase::Moved && !p.down) s.phase = PointerPhase::Hover;
            p.position = s.position;
            p.present = true;
            if (s.phase == PointerPhase::Began) p.down = true;
            if (s.phase == PointerPhase::Ended) {
                p.down = false;
                p.present = _hovering && p.id == 0;
            }
            // Taking the scroll also clears it, so each turn is reported once.
            s.scrollDelta = std::exchange(p.scroll, Vec2{});
            out.push_back(s);
            continue;
        }
        if (p.down)
            out.push_back({p.id, p.position, PointerPhase::Stationary, std::exchange(p.scroll, Vec2{})});
        else if (p.present)
            out.push_back({p.id, p.position, PointerPhase::Hover, std::exchange(p.scroll, Vec2{})});
    }
}

}  // namespace engine
