#include "app/GameSession.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/BootCheck.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

std::string FindContentDir(const AppOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The build folder keeps it beside the game; an installed game keeps it under share/.
        for (const fs::path& candidate : {exe.parent_path() / "content",
                                          exe.parent_path().parent_path() / "share" / "siegeworks" / "content"}) {
            if (fs::is_directory(candidate, ec)) return candidate.string();
        }
    }
    return "content";
}

GameSession::GameSession(const AppOptions& options, engine::InputState* input, engine::Renderer* renderer)
    : _options(options), _contentDir(FindContentDir(options)) {
    fs::path data = engine::KeyValueStore::DataFolder(options.dataDir);
    engine::EngineLog::SetVerbose(options.verbose);
    engine::EngineLog::OpenFile(data / "siegeworks.log");
    engine::Application::SetPersistentDataPath(data.string());
    engine::Application::SetStreamingAssetsPath((fs::path(_contentDir) / "StreamingAssets").string());
    engine::KeyValueStore::Default().Open(data / "prefs.db");
    _world = BuildGameWorld({.contentDir = _contentDir, .input = input, .renderer = renderer});
}

GameSession::~GameSession() {
    Shutdown();
    engine::EngineLog::CloseFile();
}

bool GameSession::Start() {
    BootCheck boot;
    try {
        engine::SceneObject* scene = _world->GetResources().LoadPrototype("Scenes/Main");
        if (!scene) {
            std::fprintf(stderr, "siegeworks: the first scene \"Scenes/Main\" is missing from %s\n", _contentDir.c_str());
            return false;
        }
        _world->Instantiate(*scene);
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "siegeworks: content error: %s\n", e.what());
        return false;
    }
    if (std::optional<std::string> failure = boot.Failure()) {
        std::fprintf(stderr, "siegeworks: %s\n", failure->c_str());
        return false;
    }
    // The platform reports a resume and focus right after start-up.
    _world->PostAppEvent(engine::AppEvent::Resume);
    _world->PostAppEvent(engine::AppEvent::FocusGained);
    engine::Application::SetPlaying(true);
    return true;
}

void GameSession::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    if (engine::Application::isPlaying()) {
        _world->PostAppEvent(engine::AppEvent::Quit);
        _world->Step(0.0f);
        engine::Application::SetPlaying(false);
    }
    engine::KeyValueStore::Default().Save();
}
