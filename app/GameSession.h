#pragma once
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/GameWorld.h"
#include "data/player/AutosaveTimer.h"
#include "data/player/SaveRecovery.h"
#include "engine/platform/FolderLock.h"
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
    /// Runs one frame of `dt` seconds, then the autosave when it is due.
    void Step(double dt);
    /// Reports quit, runs the quit frame and saves.
    void Shutdown();

    engine::World& GetWorld() { return *_world; }
    const std::string& GetContentDir() const { return _contentDir; }
    /// What the opening of the save restored (SaveRecovery), shown to the player at Start.
    const SaveRecovery::Outcome& GetRecovery() const { return _recovery; }

private:
    AppOptions _options;
    engine::FolderLock _saveLock;  ///< one game at a time on a data folder
    std::string _lockFailure;      ///< non-empty: another game holds the folder; Start refuses
    std::string _contentDir;
    std::unique_ptr<engine::World> _world;
    SaveRecovery::Outcome _recovery;
    std::unique_ptr<AutosaveTimer> _autosave;
    bool _shutDown = false;
};

/// The lock file a running game holds in its data folder; the save commands take it too.
inline constexpr const char* SAVE_LOCK_FILE = "siegeworks.lock";
/// The line that says another game holds the save of `options`' data folder, or empty when none
/// does: a window runner asks before it opens its window.
std::string SaveHeldElsewhere(const AppOptions& options);

/// The content folder: `--content` when given, else "content" beside the executable, else
/// "../share/siegeworks/content" from the executable's folder (an installed game).
std::string FindContentDir(const AppOptions& options);
