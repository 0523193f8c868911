/*
 * Turns the touches of one driving finger into a ground direction. Each late update walks the
 * frame's touches: a begin off the UI records the finger and calls Show, and later phases of that
 * same finger reach UpdateStick or Hide. Show fixes m_CenterPos, from which UpdateStick measures,
 * so it has to run first; Hide zeroes m_Dir.
 */
#include "ui/input/JoyStick.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/UISystem.h"
#include "ui/input/EventSystemExtension.h"

namespace {
engine::Vec2 Unit(engine::Vec2 v) {
    float l = v.Length();
    // A vector of almost no length gives zero instead of a division by nearly zero, so a finger on
    // the centre yields no direction.
    return l > 1e-6f ? v / l : engine::Vec2{};
}
}  // namespace

void JoyStick::Register(engine::ComponentRegistry& registry) {
    registry.Add<JoyStick>("JoyStick")
        .Field("m_OnPad", &JoyStick::m_OnPad)
        .Field("m_Bottom", &JoyStick::m_Bottom)
        .Field("m_Stick", &JoyStick::m_Stick);
}

void JoyStick::OnCreate() { _instance = this; }

void JoyStick::OnStart() {
    // Without a base image on a UIRect the limit keeps its earlier value; a base 200 wide gives
    // 100.
    if (engine::UIImage* bottom = m_Bottom.Get())
        if (auto* rect = dynamic_cast<engine::UIRect*>(bottom->GetTransform())) m_DisLimit = rect->GetSize().x * 0.5f;
}

bool JoyStick::PadPoint(engine::Vec2 screen, engine::Vec2& local) const {
    engine::UIRect* pad = m_OnPad.Get();
    return pad && pad->ScreenPointToLocalPoint(screen, local);
}

void JoyStick::OnLateUpdate() {
    int count = engine::Input::touchCount();
    if (count == 0) {
        Hide();
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fromWheel) continue;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                if (EventSystemExtension::IsPointerOverUIObject(engine::UISystem::For(GetWorld()), touch.position)) break;
                // A later begin off the UI takes over from the finger before it, and the base
                // moves to the new spot.
                m_MoveFingerId = touch.fingerId;
                m_BeginPos = {touch.position.x, touch.position.y, 0};
                Show();
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                if (touch.fingerId == m_MoveFingerId) UpdateStick(touch.position);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                if (touch.fingerId == m_MoveFingerId) {
                    Hide();
                    m_MoveFingerId = -1;
                }
                break;
        }
    }
}

void JoyStick::Show() {
    engine::UIImage* bottom = m_Bottom.Get();
    engine::UIImage* stick = m_Stick.Get();
    if (bottom) bottom->GetSceneObject()->SetActive(true);
    if (stick) stick->GetSceneObject()->SetActive(true);
    if (engine::UIRect* pad = m_OnPad.Get()) pad->GetSceneObject()->SetActive(true);
    engine::Vec2 centre;
    // If the point cannot be converted, the previous centre is used again.
    if (PadPoint({m_BeginPos.x, m_BeginPos.y}, centre)) m_CenterPos = centre;
    engine::Vec3 at{m_CenterPos.x, m_CenterPos.y, 0};
    if (bottom) bottom->GetTransform()->SetLocalPosition(at);
    if (stick) stick->GetTransform()->SetLocalPosition(at);
    m_Dir.x = 0;
    m_Dir.z = 0;
}

void JoyStick::UpdateStick(engine::Vec2 touch) {
    engine::Vec2 p;
    if (!PadPoint(touch, p)) return;
    engine::Vec2 d = p - m_CenterPos;
    // Centre (100, 100), limit 50, touch at (180, 160): the offset (80, 60) is 100 long, so the
    // knob stops at (140, 130) and m_Dir gets x 0.8, z 0.6.
    if (d.Length() > m_DisLimit) p = m_CenterPos + Unit(d) * m_DisLimit;
    if (engine::UIImage* stick = m_Stick.Get()) stick->GetTransform()->SetLocalPosition({p.x, p.y, 0});
    engine::Vec2 dir = Unit(p - m_CenterPos);
    m_Dir.x = dir.x;
    m_Dir.z = dir.y;
}

void JoyStick::Hide() {
    engine::UIRect* pad = m_OnPad.Get();
    // The pad's active flag doubles as the shown state, so the call made in each frame without
    // touches ends here once hidden.
    if (!pad || !pad->GetSceneObject()->IsActiveSelf()) return;
    pad->GetSceneObject()->SetActive(false);
    if (engine::UIImage* bottom = m_Bottom.Get()) bottom->GetTransform()->SetLocalPosition({0, 0, 0});
    if (engine::UIImage* stick = m_Stick.Get()) stick->GetTransform()->SetLocalPosition({0, 0, 0});
    m_Dir.x = 0;
    m_Dir.z = 0;
}
