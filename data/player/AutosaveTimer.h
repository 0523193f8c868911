#pragma once
#include <functional>

/// When the running game writes its records on its own: every `interval` seconds of real time
/// (PlayerData::optionsInfo().autosaveSeconds()), and a backup of the store after the first save
/// past every BACKUP_SECONDS. Nothing is written while the game is paused, nor in the first
/// SETTLE_SECONDS of game time after the start or a pause: the time away is paid in that while,
/// and a save before it would stamp the leave time over the time still to be paid.
class AutosaveTimer {
public:
    static constexpr double BACKUP_SECONDS = 600.0;
    static constexpr double SETTLE_SECONDS = 3.0;

    struct Actions {
        std::function<bool()> save;    ///< writes and flushes the records; false when it failed
        std::function<void()> backup;  ///< copies the store (may be empty)
    };

    /// `startReal`: the real time of the start, from which the first interval counts.
    AutosaveTimer(double startReal, Actions actions)
        : _actions(std::move(actions)), _lastSave(startReal), _lastBackup(startReal) {}

    /// Called once a frame, after the frame: saves when it is due. True when it saved.
    bool Tick(double realNow, double gameTime, bool paused, double interval);

private:
    Actions _actions;
    double _lastSave;
    double _lastBackup;
    double _settledAt = SETTLE_SECONDS;  // game time from which saving may start
};
