#pragma once
#include <memory>
#include <string>

#include "AppOptions.h"
#include "engine/scene/World.h"

/// One run of the game, shared by the window and headless runners: the world, the content
/// folder, the save file and the first scene.
class GameSession {
public:
    explicit GameSession(const AppOptions& options);
    ~GameSession();

    /// Loads the first scene and reports the start-up resume and focus; false on a content error.
    bool Start();
    /// Runs one frame of `dt` seconds.
    void Step(float dt) { _world.Step(dt); }
    /// Reports quit, runs the quit frame and saves.
    void Shutdown();

    engine::World& GetWorld() { return _world; }
    const std::string& GetContentDir() const { return _contentDir; }

private:
    AppOptions _options;
    engine::World _world;
    std::string _contentDir;
    bool _shutDown = false;
};

/// The content folder: `--content` when given, else "content" beside the executable.
std::string FindContentDir(const AppOptions& options);
