#pragma once
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIRect.h"

namespace engine {
class ComponentRegistry;
}

/// Relays every pointer and selection event of the UI on its object to a callback, and times
/// presses: a click counts only when the press lasted at most POINT_CLICK_TIME game seconds.
class CustomEventTrigger : public engine::Behaviour,
                           public engine::BeginDragHandler,
                           public engine::CancelHandler,
                           public engine::DeselectHandler,
                           public engine::DragHandler,
                           public engine::DropHandler,
                           public engine::EndDragHandler,
                           public engine::InitializePotentialDragHandler,
                           public engine::MoveHandler,
                           public engine::PointerClickHandler,
                           public engine::PointerDownHandler,
                           public engine::PointerEnterHandler,
                           public engine::PointerExitHandler,
                           public engine::PointerUpHandler,
                           public engine::ScrollHandler,
                           public engine::SelectHandler,
                           public engine::SubmitHandler,
                           public engine::UpdateSelectedHandler {
public:
    using PointerCallback = std::function<void(engine::PointerEventData&)>;
    using AxisCallback = std::function<void(engine::AxisEventData&)>;
    using BaseCallback = std::function<void(engine::BaseEventData&)>;
    /// Seconds a press may last and still be a click.
    static constexpr float POINT_CLICK_TIME = 0.2f;

    static void Register(engine::ComponentRegistry& registry);

    PointerCallback onBeginDrag;
    BaseCallback onCancel;
    BaseCallback onDeselect;
    PointerCallback onDrag;
    PointerCallback onDrop;
    PointerCallback onEndDrag;
    PointerCallback onInitializePotentialDrag;
    AxisCallback onMove;
    PointerCallback onPointerClick;
    PointerCallback onPointerDown;
    PointerCallback onPointerEnter;
    PointerCallback onPointerExit;
    PointerCallback onPointerUp;
    PointerCallback onScroll;
    BaseCallback onSelect;
    BaseCallback onSubmit;
    BaseCallback onUpdateSelected;
    float pointDownTime = 0;  ///< game time of the last press
    float pointUpTime = 0;    ///< game time of the last release

    /// Pressed now (between a down and its up).
    bool isPress() const { return _isPress; }
    /// Its own UI rectangle, fetched again if the kept one is gone (nullptr on a plain transform).
    engine::UIRect* rectTransform();

    void OnCreate() override;  ///< takes its rectangle
    void OnStart() override {}
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnCancel(engine::BaseEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnDrop(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnMove(engine::AxisEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnSubmit(engine::BaseEventData& e) override;
    void OnUpdateSelected(engine::BaseEventData& e) override;

protected:
    engine::Ref<engine::UIRect> _rectTransform;
    bool _isPress = false;
};
