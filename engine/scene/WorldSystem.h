#pragma once
#include <cstdint>

namespace engine {

class SceneObject;
class World;

/// The named stages of one frame, in the order they run. The kernel's own work of a stage runs
/// first (the hooks of the stage), then the systems placed in it, in the order they were added.
/// `FixedStep`, `Physics` and `Contacts` run once per fixed step: the fixed hooks, the physics
/// slot, then the buffered contact and trigger reports.
enum class Stage : uint8_t {
    Input,       ///< input and window events, then application events
    Clocks,      ///< the frame's clocks advance
    FirstFrame,  ///< first-frame hooks of the behaviours that became active
    FixedStep,   ///< per fixed step: fixed hooks
    Physics,     ///< per fixed step: the physics world steps
    Contacts,    ///< per fixed step: contact and trigger hooks from that step
    Update,      ///< per-frame hooks
    Routines,    ///< routines resume
    Tweens,      ///< tweens advance
    LateUpdate,  ///< late per-frame hooks
    Render,      ///< drawing (headless worlds have no system here)
    Destroys,    ///< deferred destroys, then a requested scene unload
    COUNT
};

/// An engine facility that the world owns and runs at one stage of each frame (physics, UI,
/// tweens, render …). Made by World::Add; lives as long as its world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Runs at the system's stage; `dt` is the frame's game delta, or the fixed step in the
    /// fixed-step stages.
    virtual void Tick(World& /*world*/, double /*dt*/) {}
    /// Just before a scene object of the world is freed.
    virtual void OnSceneObjectFreed(SceneObject&) {}
};

namespace detail {
inline uint32_t NextSystemTypeId() {
    static uint32_t next = 0;
    return next++;
}
/// A small dense number per system type, for the world's typed look-up.
template <typename T>
uint32_t SystemTypeId() {
    static const uint32_t id = NextSystemTypeId();
    return id;
}
}  // namespace detail

}  // namespace engine
