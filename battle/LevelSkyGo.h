#pragma once
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class ComponentRegistry;
}

/// The look of a level scene's sky, on the scene's root: each time the scene becomes active it
/// gives the main camera its sky gradient and haze and the sun its colour and direction, so the
/// location shown brings its own sky.
class LevelSkyGo final : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    engine::Color skyTop = engine::SkyGradient{}.top;          ///< content "skyTop"
    engine::Color skyHorizon = engine::SkyGradient{}.horizon;  ///< content "skyHorizon": also the haze's colour
    engine::Color skyBottom = engine::SkyGradient{}.bottom;    ///< content "skyBottom"
    float horizonHeight = engine::SkyGradient{}.horizonHeight; ///< content "horizonHeight": 0 bottom .. 1 top
    float fogStart = 0;  ///< content "fogStart": distance where the haze starts, world units
    float fogEnd = 0;    ///< content "fogEnd": distance where it hides everything; none when <= fogStart
    engine::Color sunColor = engine::Color::Hex(0xfff4e0);  ///< content "sunColor"
    /// Content "sunRotation": the sun's rotation in the world, Euler angles in degrees (it shines
    /// along its +z); by default the first scene's.
    engine::Vec3 sunRotation{48, -38, 0};

    void OnEnable() override;
    /// Gives this look to the main camera and the sun that lights the frame; what is missing is
    /// skipped.
    void Apply() const;
};
