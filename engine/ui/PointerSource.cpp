#include "engine/ui/PointerSource.h"

namespace engine {

ManualPointerSource::Pointer& ManualPointerSource::Find(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id) return p;
    _pointers.push_back({id, {}, false, false, {}});
    return _pointers.back();
}

void ManualPointerSource::Press(Vec2 position, int id) {
    Pointer& p = Find(id);
    p.queued.push_back({id, position, PointerPhase::Began});
}

void ManualPointerSource::MoveTo(Vec2 position, int id) {
    Pointer& p = Find(id);
    p.queued.push_back({id, position, PointerPhase::Moved});
}

void ManualPointerSource::Release(int id) {
    Pointer& p = Find(id);
    p.queued.push_back({id, {}, PointerPhase::Ended});
}

void ManualPointerSource::Click(Vec2 position, int id) {
    Press(position, id);
    Release(id);
}

void ManualPointerSource::Poll(std::vector<PointerSample>& out) {
    for (Pointer& p : _pointers) {
        if (!p.queued.empty()) {
            PointerSample s = p.queued.front();
            p.queued.erase(p.queued.begin());
            if (s.phase == PointerPhase::Ended) s.position = p.position;
            if (s.phase == PointerPhase::Moved && !p.down) s.phase = PointerPhase::Hover;
            p.position = s.position;
            p.present = true;
            if (s.phase == PointerPhase::Began) p.down = true;
            if (s.phase == PointerPhase::Ended) {
                p.down = false;
                p.present = _hovering && p.id == 0;
            }
            out.push_back(s);
            continue;
        }
        if (p.down)
            out.push_back({p.id, p.position, PointerPhase::Stationary});
        else if (p.present)
            out.push_back({p.id, p.position, PointerPhase::Hover});
    }
}

}  // namespace engine
