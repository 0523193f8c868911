#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/scene/Component.h"

namespace engine {

struct Contact;
class Collider;

/// Hooks a behaviour can override; a behaviour is put on a hook's dispatch list only if it does.
enum Hook : uint32_t {
    HOOK_CREATE = 1u << 0,
    HOOK_ENABLE = 1u << 1,
    HOOK_START = 1u << 2,
    HOOK_UPDATE = 1u << 3,
    HOOK_LATE_UPDATE = 1u << 4,
    HOOK_FIXED_UPDATE = 1u << 5,
    HOOK_CONTACT_BEGIN = 1u << 6,
    HOOK_TRIGGER_ENTER = 1u << 7,
    HOOK_DISABLE = 1u << 8,
    HOOK_DESTROY = 1u << 9,
    HOOK_APP_PAUSE = 1u << 10,
    HOOK_APP_FOCUS = 1u << 11,
    HOOK_APP_QUIT = 1u << 12,
};

/// A component with an enabled flag and the engine's lifecycle hooks.
class Behaviour : public Component {
public:
    Behaviour() { _isBehaviour = true; }
    bool IsEnabled() const { return _enabled; }
    /// Enabling or disabling calls OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Hooks, called by the engine. Override only those you need.
    virtual void OnCreate() {}          ///< once, when first active (at creation if the object is active)
    virtual void OnEnable() {}          ///< each time it becomes active and enabled
    virtual void OnStart() {}           ///< once, before its first per-frame hook
    virtual void OnUpdate() {}          ///< every frame
    virtual void OnLateUpdate() {}      ///< every frame, after routines and tweens
    virtual void OnFixedUpdate() {}     ///< every physics step, before the physics world steps
    virtual void OnContactBegin(const Contact&) {}  ///< after the step in which a contact began
    virtual void OnTriggerEnter(Collider*) {}       ///< after the step in which a trigger was entered
    virtual void OnDisable() {}         ///< each time it stops being active and enabled
    virtual void OnDestroy() {}         ///< once, before it is freed (only if it was created)
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}

    uint32_t GetHookMask() const { return _hooks; }

    /// The hooks a type overrides, found from the types of its member pointers.
    template <typename T>
    static constexpr uint32_t HooksOf();

private:
    friend class SceneObject;
    friend class World;
    friend class HookLists;
    friend class ObjectStore;
    friend class RoutineScheduler;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    uint32_t _hooks = 0;
    int _dispatchIndex[6] = {-1, -1, -1, -1, -1, -1};
    uint32_t _routineHead = UINT32_MAX;  // first of this behaviour's routines in the scheduler
};

namespace detail {
template <typename A, typename B>
constexpr bool Overrides = !std::is_same_v<A, B>;
}

template <typename T>
constexpr uint32_t Behaviour::HooksOf() {
    uint32_t m = 0;
    using B = Behaviour;
    if (detail::Overrides<decltype(&T::OnCreate), decltype(&B::OnCreate)>) m |= HOOK_CREATE;
    if (detail::Overrides<decltype(&T::OnEnable), decltype(&B::OnEnable)>) m |= HOOK_ENABLE;
    if (detail::Overrides<decltype(&T::OnStart), decltype(&B::OnStart)>) m |= HOOK_START;
    if (detail::Overrides<decltype(&T::OnUpdate), decltype(&B::OnUpdate)>) m |= HOOK_UPDATE;
    if (detail::Overrides<decltype(&T::OnLateUpdate), decltype(&B::OnLateUpdate)>) m |= HOOK_LATE_UPDATE;
    if (detail::Overrides<decltype(&T::OnFixedUpdate), decltype(&B::OnFixedUpdate)>) m |= HOOK_FIXED_UPDATE;
    if (detail::Overrides<decltype(&T::OnContactBegin), decltype(&B::OnContactBegin)>) m |= HOOK_CONTACT_BEGIN;
    if (detail::Overrides<decltype(&T::OnTriggerEnter), decltype(&B::OnTriggerEnter)>) m |= HOOK_TRIGGER_ENTER;
    if (detail::Overrides<decltype(&T::OnDisable), decltype(&B::OnDisable)>) m |= HOOK_DISABLE;
    if (detail::Overrides<decltype(&T::OnDestroy), decltype(&B::OnDestroy)>) m |= HOOK_DESTROY;
    if (detail::Overrides<decltype(&T::OnAppPause), decltype(&B::OnAppPause)>) m |= HOOK_APP_PAUSE;
    if (detail::Overrides<decltype(&T::OnAppFocus), decltype(&B::OnAppFocus)>) m |= HOOK_APP_FOCUS;
    if (detail::Overrides<decltype(&T::OnAppQuit), decltype(&B::OnAppQuit)>) m |= HOOK_APP_QUIT;
    return m;
}

inline Behaviour* Component::AsBehaviour() { return _isBehaviour ? static_cast<Behaviour*>(this) : nullptr; }

}  // namespace engine
