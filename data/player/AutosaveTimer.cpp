#include "data/player/AutosaveTimer.h"

bool AutosaveTimer::Tick(double realNow, double gameTime, bool paused, double interval) {
    if (paused) {
        _settledAt = gameTime + SETTLE_SECONDS;
        return false;
    }
    if (gameTime < _settledAt || realNow - _lastSave < interval) return false;
    // A failed flush keeps its changes in the store for the next try, an interval later.
    _lastSave = realNow;
    if (!_actions.save || !_actions.save()) return false;
    if (_actions.backup && realNow - _lastBackup >= BACKUP_SECONDS) {
        _lastBackup = realNow;
        _actions.backup();
    }
    return true;
}
