#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerSource.h"

namespace engine {

class Canvas;
class Graphic;
class RenderSystem;
class UIDrawList;

/// The UI of one world: fits the root canvases to the screen, lays out and batches every
/// canvas into the frame's UI draw list, answers UI ray casts, and turns the pointers read at
/// the input stage into pointer events (down, up, click, enter, exit, rest, begin drag, drag, end
/// drag, drop, scroll, and the selection's events) on the objects under them. Owned by its world
/// (World::Add at the input stage, after the input system); when the world has a render system,
/// it draws through its UI builders.
class UISystem final : public WorldSystem {
public:
    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The UI system of a world, or nullptr.
    static UISystem* For(const World& world);

    /// Draws into this render system's UI list from now on (done at construction when one exists).
    void AttachTo(RenderSystem& render);
    /// Where pointers come from (the platform's input unless set); nullptr: none. Not owned.
    void SetPointerSource(PointerSource* source) { _source = source; }
    /// The pointer source in use.
    PointerSource* GetPointerSource() const { return _source; }
    /// Pixels a pressed pointer moves before a drag begins.
    float dragThreshold = 10;
    /// Real seconds a hovering pointer stays still before its object gets the rest event.
    float restDelay = 0.5f;
    /// Pixels a resting pointer may drift and still count as still.
    float restSlop = 4;

    /// Fits root canvases to the screen and applies content-size fitters.
    void UpdateLayout();
    /// Lays out and batches every canvas into `list`, in draw order.
    void BuildDrawList(UIDrawList& list);
    /// Every graphic hit at the screen point, topmost first; honours canvas groups that let
    /// touches through, rect masks and raycast filters. Returns whether anything was hit.
    bool Raycast(Vec2 screenPoint, std::vector<RaycastResult>& hits);
    /// True when a UI graphic takes touches at the point.
    bool IsPointerOverUI(Vec2 screenPoint);
    /// The object a tap at the screen point would click: the first object with an enabled click
    /// handler from the topmost hit up through its ancestors; nullptr when the tap clicks nothing
    /// (nothing there, or something above without a click handler takes the touch).
    SceneObject* ClickTargetAt(Vec2 screenPoint);
    /// Clicks at the point at once, as a tap there would end: the click handlers of
    /// ClickTargetAt(point) get a pointer event of pointer `pointerId` at that point (no press,
    /// enter or selection events). The object clicked, or nullptr.
    SceneObject* ClickAt(Vec2 screenPoint, int pointerId = -1);
    /// The event data of a pointer seen so far, or nullptr.
    const PointerEventData* GetPointer(int id) const;

    /// The object that holds the UI's selection (it gets update-selected each input stage and the
    /// move, submit and cancel keys), or nullptr. A press selects the nearest object from the hit
    /// upwards with a select handler, and clears the selection when there is none.
    SceneObject* GetSelected() const { return _selected.Get(); }
    /// Moves the selection: deselect to the old object, then select to the new one (nullptr: none).
    void SetSelected(SceneObject* object);

    void Tick(World& world, double dt) override;  ///< fits the layout, then reads and dispatches pointers

private:
    struct Group {
        Canvas* canvas;
        int order;
        int nested;
        int id;
    };
    struct Walk;
    struct Pointer {
        PointerEventData data;
        bool seen = false;
        bool fresh = true;
        Vec2 restAt;             // where the pointer came to rest
        double restSince = 0;    // real time it came to rest there
        bool restSent = false;   // the rest event went out for this rest
        Ref<SceneObject> restOn; // the object it rests on
    };
    void CollectGroups();
    void ProcessPointer(const PointerSample& sample);
    void TrackRest(Pointer& state, const PointerSample& sample, SceneObject* hit);
    void HandleEnterExit(PointerEventData& p, SceneObject* target);
    void Drag(PointerEventData& p);
    void Release(PointerEventData& p, SceneObject* hit);
    void SendSelectionEvents();
    Pointer& PointerFor(int id);

    World& _world;
    RenderSystem* _render = nullptr;
    int _renderHandle = 0;
    InputPointerSource _input;
    PointerSource* _source = &_input;
    std::vector<Group> _groups;
    std::vector<PointerSample> _samples;
    std::vector<RaycastResult> _hits;
    std::vector<Pointer> _pointers;
    std::vector<Ref<SceneObject>> _chain;
    Ref<SceneObject> _selected;
    bool _selecting = false;
};

}  // namespace engine
