#pragma once
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/GameWorld.h"
#include "engine/scene/World.h"

/// One run of the game, shared by the window and headless runners: the world, the content
/// folder, the save file and the first scene.
class GameSession {
public:
    /// Opens the save and builds the game world; `input` and `renderer` are the window's (null
    /// headless) and must outlive the session.
    explicit GameSession(const AppOptions& options, engine::InputState* input = nullptr,
                         engine::Renderer* renderer = nullptr);
    ~GameSession();

    /// Loads the first scene and reports the start-up resume and focus; false on a content error.
    bool Start();
    /// Runs one frame of `dt` seconds.
    void Step(double dt) { _world->Step(dt); }
    /// Reports quit, runs the quit frame and saves.
    void Shutdown();

    engine::World& GetWorld() { return *_world; }
    const std::string& GetContentDir() const { return _contentDir; }

private:
    AppOptions _options;
    std::string _contentDir;
    std::unique_ptr<engine::World> _world;
    bool _shutDown = false;
};

/// The content folder: `--content` when given, else "content" beside the executable, else
/// "../share/siegeworks/content" from the executable's folder (an installed game).
std::string FindContentDir(const AppOptions& options);
