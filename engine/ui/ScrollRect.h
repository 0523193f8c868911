#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class UIRect;

/// A view onto a content rectangle larger than itself, moved by dragging: content follows the
/// pointer, springs back when pulled past its edges (elastic), and glides on after release
/// (inertia). The normalized position is 0 with the content's left (bottom) edge at the view's,
/// 1 with its right (top) edge there. The content must be a direct child of the viewport.
///
/// Content: "content", "viewport" (paths; the viewport defaults to this object), "horizontal"
/// (true), "vertical" (false), "movementType" ("Unrestricted", "Elastic", "Clamped"),
/// "elasticity" (0.1 s), "inertia" (true), "decelerationRate" (0.135: speed kept per second).
class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    UIEvent<Vec2> onValueChanged;  ///< the normalized position, whenever the content moved

    /// The rectangle that moves (null: nothing scrolls).
    UIRect* GetContent() const { return _content.Get(); }
    void SetContent(UIRect* content) { _content = content; }
    /// The viewport set in content, or this object's own rectangle.
    UIRect* GetViewport() const;
    /// The axes along which dragging moves the content.
    bool IsHorizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool IsVertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    /// What happens at the content's edges.
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }
    /// Whether the content glides on after a drag, slowing by the deceleration rate.
    bool GetInertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// The glide, canvas units per second.
    Vec2 GetVelocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    /// 0..1 along the hidden part of the content.
    float GetHorizontalNormalizedPosition() { return GetNormalizedPosition(0); }
    /// Moves the content there at once and stops its glide along that axis.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float GetVerticalNormalizedPosition() { return GetNormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnBeginDrag(PointerEventData& e) override;  ///< the content starts following the pointer
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnLateUpdate() override;  ///< springs back and glides, in unscaled time
    void OnDisable() override;     ///< ends a drag and the glide

private:
    float GetNormalizedPosition(int axis);
    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    bool AxisEnabled(int axis) const { return axis == 0 ? _horizontal : _vertical; }

    Ref<UIRect> _content;
    Ref<UIRect> _viewport;
    bool _horizontal = true;
    bool _vertical = false;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    Rect _viewBounds;
    Rect _contentBounds;
    Vec2 _velocity{};
    bool _dragging = false;
    Vec2 _pointerStartLocal{};
    Vec2 _contentStartPosition{};
    Vec2 _previousPosition{};
    Rect _previousContentBounds;
    Rect _previousViewBounds;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::pair<const char*, ScrollRect::MovementType> NAMES[] = {
        {"Unrestricted", ScrollRect::MovementType::Unrestricted},
        {"Elastic", ScrollRect::MovementType::Elastic},
        {"Clamped", ScrollRect::MovementType::Clamped}};
};
template <>
struct FieldCodec<ScrollRect::MovementType> : NamedEnumCodec<ScrollRect::MovementType> {};

}  // namespace engine
