/*
 * Sizes a world's UI, supplies its draw list to the renderer and turns pointer and key input into
 * handler calls. Drawing and ray casting both collect the active canvases into sorted groups and
 * walk their trees with the same code, so hits follow the drawing order. A tick updates layout,
 * polls the pointer source and ray casts at every sample; the topmost hit then decides who gets
 * the pointer events, usually by climbing to the nearest ancestor with a matching handler. Groups,
 * hits and the hover chain are shared scratch storage, refilled by later calls.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// A component that is not a Behaviour has no enabled switch and counts as enabled.
bool Enabled(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->IsEnabled();
}

template <typename H>
bool HasHandler(const SceneObject& object) {
    if (!object.IsActiveInHierarchy() || object.IsDestroying()) return false;
    for (const auto& c : object.GetComponents())
        if (!c->IsDestroying() && dynamic_cast<H*>(c.get()) && Enabled(c.get())) return true;
    return false;
}

// The first object from `from` up through its ancestors with an enabled handler of kind H.
template <typename H>
SceneObject* FindHandler(SceneObject* from) {
    // The search includes `from` itself, and a null `from` gives null, so an empty ray cast result
    // can be passed straight in.
    for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->GetParent())
        if (HasHandler<H>(*t->GetSceneObject())) return t->GetSceneObject();
    return nullptr;
}

// Calls every enabled handler of kind H on the object; a throwing handler is logged with its
// object's path and the others still run.
template <typename H, typename F>
void Execute(SceneObject* object, const char* hook, F&& call) {
    // Null is accepted so that callers can pass a FindHandler result unchecked. An object
    // deactivated since it was found gets no call.
    if (!object || !object->IsActiveInHierarchy()) return;
    const auto& comps = object->GetComponents();
    // The size is read again on every pass and components are reached by index, because a handler
    // may add components to its own object while this loop runs.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        H* handler = c->IsDestroying() ? nullptr : dynamic_cast<H*>(c);
        if (!handler || !Enabled(c)) continue;
        object->GetWorld().Guard(dynamic_cast<Behaviour*>(c), hook, [&] { call(*handler); });
    }
}

// Filters on the object and on all its ancestors have a say, and one enabled filter that refuses
// the point is enough to reject the hit.
bool FiltersPass(SceneObject& object, Vec2 point) {
    for (Transform* t = object.GetTransform(); t; t = t->GetParent()) {
        const auto& comps = t->GetSceneObject()->GetComponents();
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* filter = dynamic_cast<RaycastFilter*>(comps[i].get());
            if (filter && Enabled(comps[i].get()) && !filter->IsRaycastLocationValid(point)) return false;
        }
    }
    return true;
}

// The axis-aligned box around the transformed corners. A 100 by 50 rectangle turned by 90 degrees
// gives a box 50 wide and 100 high; at 45 degrees the box is larger than the rectangle itself.
PixelRect ScreenBounds(const UIRect& rect, const Mat4& toScreen) {
    Vec3 c[4];
    rect.GetLocalCorners(c);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec3& p : c) {
        p = toScreen.MultiplyPoint3x4(p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

// One pass over a canvas tree in draw order (parents before children, children in order),
// either drawing or ray casting, carrying the matrix, the groups' alpha and touch-through.
struct UISystem::Walk {
    // Selects the mode: when set, the walk draws; when null, it ray casts and `hits` must be set,
    // since it is then written without a check.
    UIDrawList* list = nullptr;
    std::vector<RaycastResult>* hits = nullptr;
    Vec2 point;
    float pixelScale = 1;
    // Counts enabled graphics over the whole pass, missed ones included. One Walk serves all
    // groups, so a higher number means drawn later, also across canvases.
    int order = 0;

    // `alpha` and `blocks` are passed by value, so a CanvasGroup changes them for its own object
    // and the subtree below, not for siblings. `groupRoot` is true just for the canvas object that
    // VisitGroup starts from.
    void Visit(Transform* t, const Mat4& parent, float alpha, bool blocks, bool groupRoot) {
        SceneObject* object = t->GetSceneObject();
        if (!object->IsActiveInHierarchy() || object->IsDestroying()) return;
        const auto& comps = object->GetComponents();
        bool mask = false;
        for (size_t i = 1; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsDestroying()) continue;
            // Such a canvas has its own entry in _groups, so without this return its subtree would
            // be visited twice. `groupRoot` keeps the canvas from skipping itself when its own
            // group is walked.
            if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                // A nested canvas with its own sorting is drawn as a group of its own.
                if (!groupRoot && canvas->IsEnabled() && canvas->GetOverrideSorting()) return;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (group->IsEnabled()) {
                    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Once a group has
                    // stopped blocking ray casts, no group below can turn that back on.
                    alpha *= group->GetAlpha();
                    blocks = blocks && group->BlocksRaycasts();
                }
            } else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c)) {
                // Runs before the matrix is built and the graphics are visited, so both use the
                // fitted rectangle.
                if (fitter->IsEnabled()) fitter->Apply();
            } else if (auto* m = dynamic_cast<RectMask*>(c)) {
                mask = mask || m->IsEnabled();
            }
        }
        Mat4 m = parent * Mat4::TRS(t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale());
        auto* rect = dynamic_cast<UIRect*>(t);
        if (rect) {
            for (size_t i = 1; i < comps.size(); ++i) {
                auto* g = dynamic_cast<Graphic*>(comps[i].get());
                if (!g || g->IsDestroying() || !g->IsEnabled()) continue;
                if (list) {
                    UIDrawContext context;
                    context.list = list;
                    context.toScreen = m;
                    context.alpha = alpha;
                    context.pixelScale = pixelScale;
                    object->GetWorld().Guard(g, "Draw", [&] { g->Draw(context); });
                } else {
                    ++order;
                    // The filter check comes last because it climbs all the ancestors; the cheaper
                    // tests rule out most graphics first.
                    if (blocks && g->IsRaycastTarget() && g->HitTest(point) && FiltersPass(*object, point))
                        hits->push_back({g, object, point, order});
                }
            }
        }
        // Comes after the object's own graphics, so a mask limits its children but not the
        // graphics beside it on the same object. Without a UIRect there is no area to clip to and
        // the mask has no effect.
        if (mask && rect) {
            if (list) {
                list->PushClip(ScreenBounds(*rect, m));
            } else if (!rect->ContainsScreenPoint(point)) {
                return;  // nothing below a mask is hit outside it
            }
        }
        const auto& children = t->GetChildren();
        for (size_t i = 0; i < children.size(); ++i) Visit(children[i], m, alpha, blocks, false);
        // Must repeat the condition of the push exactly, or the clip stack would be left
        // unbalanced for everything drawn afterwards.
        if (mask && rect && list) list->PopClip();
    }

    void VisitGroup(Canvas& canvas) {
        Transform* t = canvas.GetTransform();
        Mat4 parent = t->GetParent() ? t->GetParent()->LocalToWorldMatrix() : Mat4::Identity();
        // A group that starts inside another canvas still fades and lets touches through with
        // the canvas groups above it.
        float alpha = 1;
        bool blocks = true;
        // Starts at the parent because Visit applies the groups on the canvas object itself.
        // Starting at the canvas would count a group of 0.5 there twice, giving 0.25.
        for (Transform* p = t->GetParent(); p; p = p->GetParent()) {
            for (const auto& c : p->GetSceneObject()->GetComponents()) {
                auto* group = dynamic_cast<CanvasGroup*>(c.get());
                if (group && group->IsEnabled()) {
                    alpha *= group->GetAlpha();
                    blocks = blocks && group->BlocksRaycasts();
                }
            }
        }
        // Set once per group, so a nested canvas without its own sorting is drawn with the scale
        // factor of the canvas its group started from.
        pixelScale = canvas.GetScaleFactor();
        Visit(t, parent, alpha, blocks, true);
    }
};

// If the world has no render system yet, nothing is drawn until AttachTo is called.
UISystem::UISystem(World& world) : _world(world) {
    if (RenderSystem* render = world.Get<RenderSystem>()) AttachTo(*render);
}

UISystem::~UISystem() {
    // The render system may be gone already (systems go newest first); only a live one is told.
    if (_render && _world.Get<RenderSystem>() == _render) _render->RemoveUIBuilder(_renderHandle);
}

UISystem* UISystem::For(const World& world) { return world.Get<UISystem>(); }

// Attaching again to the same render system does nothing, which avoids a second builder that would
// draw the UI twice. The previous one is touched only while the world still has it.
void UISystem::AttachTo(RenderSystem& render) {
    if (_render == &render) return;
    if (_render && _world.Get<RenderSystem>() == _render) _render->RemoveUIBuilder(_renderHandle);
    _render = &render;
    // The callback captures `this`, so it must be removed through the handle before this object
    // goes away.
    _renderHandle = render.AddUIBuilder(0, [this](UIDrawList& list) { BuildDrawList(list); });
}

// Rebuilt for every layout, draw and ray cast, so changes to canvases or the screen size count at
// the next call. It also has a side effect: root canvases are fitted to the screen here.
void UISystem::CollectGroups() {
    _groups.clear();
    for (Component* c : _world.ComponentsOfExactType<Canvas>()) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->IsDestroying() || !canvas->IsActiveAndEnabled()) continue;
        bool root = canvas->IsRootCanvas();
        // Done before the sorting test below, so nested canvases that get no group of their own
        // are released too.
        if (!root) canvas->ReleaseFitIfNested();
        if (!root && !canvas->GetOverrideSorting()) continue;
        if (root) canvas->FitToScreen(Screen::Width(), Screen::Height());
        _groups.push_back({canvas, canvas->GetSortingOrder(), root ? 0 : 1, canvas->GetInstanceID()});
    }
    // Lower orders first; at equal orders roots before raised parts, then in creation order.
    std::sort(_groups.begin(), _groups.end(), [](const Group& a, const Group& b) {
        // The instance id settles the remaining ties, which std::sort would otherwise leave in no
        // fixed order. A root at 0, a nested canvas at 0 and a root at 1 are drawn in that
        // sequence.
        if (a.order != b.order) return a.order < b.order;
        if (a.nested != b.nested) return a.nested < b.nested;
        return a.id < b.id;
    });
}

void UISystem::UpdateLayout() {
    // Canvases are fitted first, so that the content fitters work from the current canvas sizes.
    CollectGroups();
    // The fitter type is final: its exact-type list is all of them, without a scan of the scene.
    for (Component* c : _world.ComponentsOfExactType<ContentSizeFitter>()) {
        auto* f = static_cast<ContentSizeFitter*>(c);
        if (!f->IsDestroying() && f->IsActiveAndEnabled()) f->Apply();
    }
}

void UISystem::BuildDrawList(UIDrawList& list) {
    CollectGroups();
    Walk walk;
    walk.list = &list;
    for (const Group& g : _groups) walk.VisitGroup(*g.canvas);
}

// Replaces the contents of `hits` with the graphics under the point, topmost first, and returns
// whether there are any.
bool UISystem::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& hits) {
    hits.clear();
    CollectGroups();
    Walk walk;
    walk.hits = &hits;
    walk.point = screenPoint;
    for (const Group& g : _groups) walk.VisitGroup(*g.canvas);
    // The walk records hits in drawing order, where the last lies on top. Orders 3, 7, 9 become 9,
    // 7, 3, so callers can take the front one.
    std::reverse(hits.begin(), hits.end());
    return !hits.empty();
}

bool UISystem::IsPointerOverUI(Vec2 screenPoint) { return Raycast(screenPoint, _hits); }

// Only the topmost hit counts: a graphic without a click handler on itself or an ancestor blocks
// those underneath. _hits stays filled, and ClickAt reads it afterwards.
SceneObject* UISystem::ClickTargetAt(Vec2 screenPoint) {
    Raycast(screenPoint, _hits);
    return _hits.empty() ? nullptr : FindHandler<PointerClickHandler>(_hits.front().object);
}

// Sends a lone click without touching the tracked pointers: no down, up, enter or selection events
// go out. Returns the object clicked, or null when nothing there takes clicks.
SceneObject* UISystem::ClickAt(Vec2 screenPoint, int pointerId) {
    SceneObject* target = ClickTargetAt(screenPoint);
    if (!target) return nullptr;
    PointerEventData p;
    p.pointerId = pointerId;
    p.position = p.pressPosition = screenPoint;
    p.currentRaycast = p.pressRaycast = _hits.front();
    p.currentRaycast.screenPosition = screenPoint;
    p.pressTime = p.clickTime = _world.GetClock().time;
    p.eligibleForClick = true;
    p.clickCount = 1;
    p.pointerEnter = p.pointerPress = target;
    p.selectedObject = _selected;
    Execute<PointerClickHandler>(target, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(p); });
    return target;
}

// The result points into the tracked pointers, so it should not be kept across a Tick, which adds
// and removes entries.
const PointerEventData* UISystem::GetPointer(int id) const {
    for (const Pointer& p : _pointers)
        if (p.data.pointerId == id) return &p.data;
    return nullptr;
}

UISystem::Pointer& UISystem::PointerFor(int id) {
    for (Pointer& p : _pointers)
        if (p.data.pointerId == id) return p;
    _pointers.emplace_back();
    _pointers.back().data.pointerId = id;
    return _pointers.back();
}

void UISystem::Tick(World&, double) {
    UpdateLayout();
    // Without a pointer source the tick ends here, so the selected object gets no key events
    // either.
    if (!_source) return;
    _samples.clear();
    _source->Poll(_samples);
    // ProcessPointer sets the flag again for each pointer sampled this tick; those still unmarked
    // afterwards are gone.
    for (Pointer& p : _pointers) p.seen = false;
    for (const PointerSample& s : _samples) ProcessPointer(s);
    // A pointer that is gone (a lifted finger, the mouse off the window) ends its press and hover.
    for (size_t i = 0; i < _pointers.size();) {
        if (_pointers[i].seen) {
            ++i;
            continue;
        }
        PointerEventData& p = _pointers[i].data;
        // A null hit means the press gets its up event, and a running drag its end, but neither a
        // click nor a drop follows.
        if (p.pressed) Release(p, nullptr);
        HandleEnterExit(p, nullptr);
        // The index stays put, because the next pointer moves into this place.
        _pointers.erase(_pointers.begin() + static_cast<long>(i));
    }
    SendSelectionEvents();
}

// Null clears the selection. The old object hears OnDeselect while it is still the selected one;
// the new one hears OnSelect once it has taken over.
void UISystem::SetSelected(SceneObject* object) {
    // A handler that moves the selection again while it is being moved would recurse.
    if (_selecting || object == _selected.Get()) return;
    _selecting = true;
    BaseEventData e;
    if (SceneObject* old = _selected.Get()) {
        e.selectedObject = old;
        Execute<DeselectHandler>(old, "OnDeselect", [&](DeselectHandler& h) { h.OnDeselect(e); });
    }
    _selected = object;
    if (object) {
        e.selectedObject = object;
        Execute<SelectHandler>(object, "OnSelect", [&](SelectHandler& h) { h.OnSelect(e); });
    }
    _selecting = false;
}

// These events go to the selected object alone, not to its ancestors. It is read once at the top,
// so a handler that moves the selection does not redirect the rest of this tick's events.
void UISystem::SendSelectionEvents() {
    SceneObject* selected = _selected.Get();
    if (!selected || !selected->IsActiveInHierarchy()) return;
    BaseEventData e;
    e.selectedObject = selected;
    Execute<UpdateSelectedHandler>(selected, "OnUpdateSelected", [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
    if (!Input::Current()) return;
    AxisEventData axis;
    axis.selectedObject = selected;
    // Opposite keys pressed in the same frame cancel out: Left with Right leaves x at 0 and sends
    // no move. Right with Up gives (1, 1), which counts as Right.
    if (Input::GetKeyDown(KeyCode::Left)) axis.moveVector.x -= 1;
    if (Input::GetKeyDown(KeyCode::Right)) axis.moveVector.x += 1;
    if (Input::GetKeyDown(KeyCode::Down)) axis.moveVector.y -= 1;
    if (Input::GetKeyDown(KeyCode::Up)) axis.moveVector.y += 1;
    if (axis.moveVector != Vec2{}) {
        // The main direction is the longer axis; a tie goes to the horizontal one.
        if (std::abs(axis.moveVector.x) >= std::abs(axis.moveVector.y))
            axis.moveDir = axis.moveVector.x > 0 ? MoveDirection::Right : MoveDirection::Left;
        else
            axis.moveDir = axis.moveVector.y > 0 ? MoveDirection::Up : MoveDirection::Down;
        Execute<MoveHandler>(selected, "OnMove", [&](MoveHandler& h) { h.OnMove(axis); });
    }
    if (Input::GetKeyDown(KeyCode::Return))
        Execute<SubmitHandler>(selected, "OnSubmit", [&](SubmitHandler& h) { h.OnSubmit(e); });
    if (Input::BackKeyDown()) Execute<CancelHandler>(selected, "OnCancel", [&](CancelHandler& h) { h.OnCancel(e); });
}

void UISystem::ProcessPointer(const PointerSample& sample) {
    Pointer& state = PointerFor(sample.id);
    state.seen = true;
    PointerEventData& p = state.data;
    // Must be computed before the position is overwritten. A new pointer has no earlier position,
    // so its first delta is zero: first seen at (300, 200) and then at (310, 200), it reports (0,
    // 0) and then (10, 0).
    p.delta = state.fresh ? Vec2{} : sample.position - p.position;
    state.fresh = false;
    p.position = sample.position;
    Raycast(p.position, _hits);
    // Copied out before any handler runs, since a handler that calls Raycast through
    // IsPointerOverUI would refill _hits.
    p.currentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
    p.currentRaycast.screenPosition = p.position;
    SceneObject* hit = p.currentRaycast.object;
    p.selectedObject = _selected;
    HandleEnterExit(p, hit);
    p.scrollDelta = sample.scrollDelta;
    if (p.scrollDelta != Vec2{})
        Execute<ScrollHandler>(FindHandler<ScrollHandler>(hit), "OnScroll", [&](ScrollHandler& h) { h.OnScroll(p); });

    switch (sample.phase) {
        case PointerPhase::Began: {
            if (p.pressed) Release(p, hit);  // the release of an earlier press was missed
            p.pressed = true;
            p.dragging = false;
            p.eligibleForClick = true;
            p.pressPosition = p.position;
            p.pressTime = _world.GetClock().time;
            p.pressRaycast = p.currentRaycast;
            // Happens before the down event, so down handlers see the new selection. Pressing
            // where nothing is selectable passes null and clears it.
            SetSelected(FindHandler<SelectHandler>(hit));
            p.selectedObject = _selected;
            SceneObject* press = FindHandler<PointerDownHandler>(hit);
            Execute<PointerDownHandler>(press, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(p); });
            // Without a down handler, whatever would take the click takes the press.
            if (!press) press = FindHandler<PointerClickHandler>(hit);
            p.pointerPress = press;
            // Chosen at the press and kept until release, so a drag stays with its object even
            // when the pointer leaves it.
            p.pointerDrag = FindHandler<DragHandler>(hit);
            if (SceneObject* drag = p.pointerDrag.Get())
                Execute<InitializePotentialDragHandler>(drag, "OnInitializePotentialDrag",
                                                        [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
            break;
        }
        case PointerPhase::Moved:
        case PointerPhase::Stationary:
            if (p.pressed) Drag(p);
            break;
        case PointerPhase::Ended:
        case PointerPhase::Canceled:
            if (p.pressed) {
                // The last sample may carry movement too; it is delivered, and may even start the
                // drag, before the press ends.
                Drag(p);
                // A cancelled press is released over nothing, which rules out a click and a drop.
                Release(p, sample.phase == PointerPhase::Canceled ? nullptr : hit);
            }
            break;
        case PointerPhase::Hover:
            // A pointer that hovers has no button down, so a press still open here is ended
            // without a click.
            if (p.pressed) Release(p, nullptr);
            break;
    }
    TrackRest(state, sample, hit);
}

// A rest starts when a hovering pointer stops over an object: any press, a move past the slop or
// another object under it starts the count again. The event goes out once per rest.
void UISystem::TrackRest(Pointer& state, const PointerSample& sample, SceneObject* hit) {
    PointerEventData& p = state.data;
    // Real time, while clicks are timed by the clock's `time`.
    const double now = _world.GetClock().RealtimeSinceStartup();
    const bool hovering = sample.phase == PointerPhase::Hover && !p.pressed;
    // Distance is measured from where the rest began, not from the last sample, so slow drift adds
    // up. With a slop of 5, steps of 2 in one direction restart the count at the third, as 6
    // exceeds 5.
    if (!hovering || !hit || hit != state.restOn.Get() || Vec2::Distance(p.position, state.restAt) > restSlop) {
        state.restAt = p.position;
        state.restSince = now;
        state.restSent = false;
        state.restOn = hovering ? hit : nullptr;
        return;
    }
    if (state.restSent || now - state.restSince < restDelay) return;
    // Set even if no handler is found, so the search is not repeated on each tick of the same
    // rest.
    state.restSent = true;
    Execute<PointerRestHandler>(FindHandler<PointerRestHandler>(hit), "OnPointerRest", [&](PointerRestHandler& h) { h.OnPointerRest(p); });
}

void UISystem::Drag(PointerEventData& p) {
    SceneObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    // Measured from the press position, so small steps add up. With a threshold of 10, a press at
    // (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (!p.dragging && Vec2::Distance(p.position, p.pressPosition) >= dragThreshold) {
        Execute<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    if (!p.dragging) return;
    // A drag taken by another object (a scroll view around a button) ends the press: no click.
    SceneObject* press = p.pointerPress.Get();
    // Resetting the press makes this happen once per drag and keeps Release from sending a second
    // up event. When one object takes both press and drag, the press goes on and can still end in
    // a click.
    if (press && press != drag) {
        Execute<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.Reset();
    }
    if (p.delta != Vec2{}) Execute<DragHandler>(drag, "OnDrag", [&](DragHandler& h) { h.OnDrag(p); });
}

// Order matters to handlers: up, click, drop, end of drag. The press and drag state is cleared
// only after them, so each can still read it.
void UISystem::Release(PointerEventData& p, SceneObject* hit) {
    SceneObject* press = p.pointerPress.Get();
    Execute<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(p); });
    // A click needs the release to lead to the same object as the press; sliding off a button
    // before letting go gives none.
    if (press && p.eligibleForClick && press == FindHandler<PointerClickHandler>(hit)) {
        float now = _world.GetClock().time;
        // The gap is measured from the previous click, not the first of the series. After a long
        // pause, clicks at 1.0, 1.2 and 1.6 get the counts 1, 2 and 1.
        p.clickCount = now - p.clickTime < 0.3f ? p.clickCount + 1 : 1;
        p.clickTime = now;
        Execute<PointerClickHandler>(press, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging && hit)
        Execute<DropHandler>(FindHandler<DropHandler>(hit), "OnDrop", [&](DropHandler& h) { h.OnDrop(p); });
    if (p.dragging)
        Execute<EndDragHandler>(p.pointerDrag.Get(), "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(p); });
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.pointerDrag.Reset();
}

// Moves the hover to `target` and its ancestors, sending events only for the difference. With
// icon, button, panel hovered and a label in the same button as the new target, the icon exits,
// the label enters, and label, button, panel remain.
void UISystem::HandleEnterExit(PointerEventData& p, SceneObject* target) {
    SceneObject* old = p.pointerEnter.Get();
    if (target && target == old) return;
    if (!target && p.hovered.empty()) {
        p.pointerEnter.Reset();
        return;
    }
    // The nearest object that stays hovered: an ancestor (or the target itself) already entered.
    SceneObject* common = nullptr;
    for (Transform* t = target ? target->GetTransform() : nullptr; t && !common; t = t->GetParent())
        for (const Ref<SceneObject>& h : p.hovered)
            if (h.Get() == t->GetSceneObject()) common = t->GetSceneObject();
    // hovered runs from the innermost object outwards: leave those below the common one.
    _chain.clear();
    // With no common object this stays at the end: everything hovered exits and nothing is carried
    // over.
    size_t keepFrom = p.hovered.size();
    for (size_t i = 0; i < p.hovered.size(); ++i) {
        SceneObject* h = p.hovered[i].Get();
        // The null check matters: a reference whose object is gone would otherwise equal a null
        // `common` and stop the exits too early.
        if (h && h == common) {
            keepFrom = i;
            break;
        }
        Execute<PointerExitHandler>(h, "OnPointerExit", [&](PointerExitHandler& x) { x.OnPointerExit(p); });
    }
    for (Transform* t = target ? target->GetTransform() : nullptr; t; t = t->GetParent()) {
        SceneObject* o = t->GetSceneObject();
        if (o == common) break;
        _chain.emplace_back(o);
    }
    for (const Ref<SceneObject>& o : _chain)
        Execute<PointerEnterHandler>(o.Get(), "OnPointerEnter", [&](PointerEnterHandler& x) { x.OnPointerEnter(p); });
    // The kept objects follow the newly entered ones, which preserves the innermost-first order
    // that the next call relies on.
    for (size_t i = keepFrom; i < p.hovered.size(); ++i) _chain.push_back(p.hovered[i]);
    p.hovered.swap(_chain);
    p.pointerEnter = target;
}

}  // namespace engine
