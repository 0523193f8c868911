#pragma once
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

/// What the event system knows of one pointer (the mouse is pointer 0, touches their finger id).
/// Handed to every pointer handler; positions are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;                    ///< movement since the previous input stage
    Vec2 pressPosition;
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

/// A component on a hit graphic's object, or on one of its ancestors, that decides whether a
/// screen point counts as a hit (a focus mask lets touches through a hole). Returning false
/// lets the ray cast go on to whatever lies beneath.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) = 0;
};

}  // namespace engine
