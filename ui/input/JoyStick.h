#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

/// An on-screen joystick: a touch that begins off the UI shows a base and a knob where it began;
/// the knob follows the finger within half the base's width, and `m_Dir` is the unit direction on
/// the ground plane (x and z). Reads touches after the frame's per-frame hooks.
class JoyStick : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);
    /// The last joystick created (nullptr once it is gone).
    static JoyStick* Instance() { return _instance.Get(); }

    engine::Ref<engine::UIRect> m_OnPad;    ///< content "m_OnPad": the pad shown while driven
    engine::Ref<engine::UIImage> m_Bottom;  ///< content "m_Bottom": the base
    engine::Ref<engine::UIImage> m_Stick;   ///< content "m_Stick": the knob
    engine::Vec3 m_BeginPos;                ///< screen position where the driving touch began
    engine::Vec2 m_CenterPos;               ///< the base's centre in the pad's local space
    engine::Vec3 m_Dir;                     ///< unit direction (x, z); zero while not driven
    float m_DisLimit = 1;                   ///< the knob's largest distance from the centre
    int m_MoveFingerId = -1;                ///< the finger driving it; -1 for none

    void OnCreate() override;
    void OnStart() override;       ///< m_DisLimit = half the base's width
    void OnLateUpdate() override;  ///< follows the touches

private:
    void Show();
    void Hide();
    void UpdateStick(engine::Vec2 touch);
    bool PadPoint(engine::Vec2 screen, engine::Vec2& local) const;
    static inline engine::Ref<JoyStick> _instance;
};
