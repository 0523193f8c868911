#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Graphic;

/// One graphic found by a UI ray cast.
struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;  ///< the graphic's object
    Vec2 screenPosition;
    int order = 0;                  ///< draw position: higher is nearer the viewer
};

/// What every UI event carries: the object that holds the UI's selection when it is sent.
struct BaseEventData {
    Ref<SceneObject> selectedObject;
};

/// The direction of a move event (the arrow keys); None when no key points anywhere.
enum class MoveDirection : uint8_t { Left, Up, Right, Down, None };

/// A move event: the arrow keys pressed this frame as a vector (x right, y up) and its main direction.
struct AxisEventData : BaseEventData {
    Vec2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

/// What the event system knows of one pointer (the mouse is pointer 0, touches their finger id).
/// Handed to every pointer handler; positions are screen pixels, origin bottom-left.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;                    ///< movement since the previous input stage
    Vec2 pressPosition;
    Vec2 scrollDelta;              ///< wheel notches this frame (y positive away from the player)
    float pressTime = 0;           ///< game time of the press
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;           ///< game time of the last click
    Ref<SceneObject> pointerEnter;  ///< the object under the pointer (the top hit)
    Ref<SceneObject> pointerPress;  ///< the object that took the press
    Ref<SceneObject> pointerDrag;   ///< the object that takes the drag
    RaycastResult currentRaycast;   ///< valid during dispatch only
    RaycastResult pressRaycast;
    std::vector<Ref<SceneObject>> hovered;  ///< the hit object and its ancestors that got enter
};

// A component receives an event by implementing the handler; the event system calls every
// enabled handler on the first object, from the hit object up through its ancestors, that has one.

/// The pointer went down over this object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
/// The pointer that went down over this object was released (wherever it is now).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// Down and up over the same object, without a drag taken by another object in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// The pointer came over this object or one of its descendants.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
/// The pointer, no button held, has stayed still over this object (or a descendant) for
/// UISystem::restDelay seconds of real time; sent once until it moves, leaves or is pressed.
class PointerRestHandler {
public:
    virtual ~PointerRestHandler() = default;
    virtual void OnPointerRest(PointerEventData& e) = 0;
};
/// The pointer left this object and its descendants.
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
/// The pressed pointer moved past the drag threshold.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
/// The dragging pointer moved.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
/// The dragging pointer was released.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// A press landed on this object, which may take a drag (sent before any drag begins).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
/// A drag was released over this object.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
/// The wheel turned while the pointer was over this object.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
/// This object became the UI's selection (a press on it, or UISystem::SetSelected).
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
/// This object stopped being the UI's selection.
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
/// Once per frame, at the input stage, while this object is the UI's selection.
class UpdateSelectedHandler {
public:
    virtual ~UpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
/// An arrow key went down while this object is the selection.
class MoveHandler {
public:
    virtual ~MoveHandler() = default;
    virtual void OnMove(AxisEventData& e) = 0;
};
/// Return went down while this object is the selection.
class SubmitHandler {
public:
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};
/// Escape (the back key) went down while this object is the selection.
class CancelHandler {
public:
    virtual ~CancelHandler() = default;
    virtual void OnCancel(BaseEventData& e) = 0;
};

/// A component on a hit graphic's object, or on one of its ancestors, that decides whether a
/// screen point counts as a hit (a focus mask lets touches through a hole). Returning false
/// lets the ray cast go on to whatever lies beneath.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) = 0;
};

}  // namespace engine
