#pragma once
#include <string>

#include "core/singleton/MonoSingleton.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class ComponentRegistry;
}

/// The root object of the game: boots it, drives the frame clock (delta time, timers, the frame
/// tick) and saves whenever the application may be killed.
class GameManager final : public BaseFramework::MonoSingleton<GameManager> {
public:
    static void Register(engine::ComponentRegistry& registry);
    static constexpr bool debug = false;

    engine::Ref<engine::Transform> tfEnv;  ///< content "tfEnv": root of level scenes and bombs in flight
    bool inGame = false;                   ///< set by the first resume report
    int framesUpdated = 0;                 ///< frames this root has begun, up to 2

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnAppFocus(bool focus) override;
    void OnAppPause(bool pause) override;
    void OnAppQuit() override;
    void OnDestroy() override;

    /// Frame pacing, engine logger off, sound and language.
    void InitGame();
    /// Sets up the attribution service and asks for the conversion data.
    void InitAttribution();
    /// Schedules the offline-income payment: 2 s after the first resume report, 1 s after later ones.
    void GetOfflineCoin();
    /// Handles the conversion data text (JSON).
    static void OnConversionDataSuccess(const std::string& data);
};
