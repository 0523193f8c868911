#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class MapBean;

/// Watches a session's start-up for a broken install. Hook guards keep a broken object from
/// stopping the game, and the game switches the engine log off, so a content error met while
/// the first scene boots would otherwise leave the game running half-booted and say nothing.
class BootCheck {
public:
    /// Starts watching: forgets earlier content faults, listens for exceptions of hooks and
    /// switches the engine log off (as the game does at once), so that a fault is told once.
    BootCheck();
    ~BootCheck();
    BootCheck(const BootCheck&) = delete;
    BootCheck& operator=(const BootCheck&) = delete;

    /// Loads the tables the game cannot run without and the prototypes (with their textures and
    /// controllers) that the first minutes of play load, then gives the first content fault (file
    /// and position) or exception met since construction, as one line; nothing when all is sound.
    std::optional<std::string> Failure();
    /// As Failure, but the prototypes are left to PrototypeFailure: a window runner loads them
    /// once the first frame (the loading screen) is shown.
    std::optional<std::string> TableFailure();
    /// The prototypes' load of Failure, then any exception met since construction, as one line.
    std::optional<std::string> PrototypeFailure();
    /// The prototypes the check loads, in its order (the loading screen's layouts first), but
    /// for the saved location's level and building.
    static std::vector<std::string> StartPrototypes(const std::filesystem::path& contentRoot);

private:
    std::optional<std::string> StartContentFault(const std::vector<MapBean>& maps);
    std::optional<std::string> ExceptionMet();

    int _listener = 0;
    std::mutex _mutex;  // the log may be written from any thread
    std::optional<std::string> _exception;
};
