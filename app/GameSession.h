#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/BootCheck.h"
#include "app/GameWorld.h"
#include "data/player/AutosaveTimer.h"
#include "data/player/SaveRecovery.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/FolderLock.h"
#endif
#include "engine/scene/World.h"

/// One run of the game, shared by the window and headless runners: the world, the content
/// folder, the save file and the first scene.
class GameSession {
public:
    /// How the constructor opens the save and builds the world: at once, or on a worker thread
    /// while the caller opens its window, the worker then reading the start's files ahead until
    /// the world is asked for (GetWorld and Start wait for it; nothing may read the store before
    /// Start).
    enum class SaveOpening { Now, Beside };

    /// Opens the save and builds the game world; `input` and `renderer` are the window's (null
    /// headless) and must outlive the session. The renderer need not be initialised yet.
    explicit GameSession(const AppOptions& options, engine::InputState* input = nullptr,
                         engine::Renderer* renderer = nullptr, SaveOpening opening = SaveOpening::Now);
    ~GameSession();

    /// Loads the first scene and reports the start-up resume and focus; false (one line on
    /// standard error) when another game holds the save, the save cannot be written, or on a
    /// content error.
    bool Start();
    /// As Start, but the load of the prototypes that the first minutes of play need is left to
    /// FinishStart, so that the first frame (the loading screen) is drawn sooner.
    bool StartLoadingScreen();
    /// The rest of a StartLoadingScreen: false (one line on standard error) on a broken install.
    /// True when nothing is left.
    bool FinishStart();
    /// Runs one frame of `dt` seconds, then the autosave when it is due.
    void Step(double dt);
    /// Reports quit, runs the quit frame and saves.
    void Shutdown();
    /// How long the game's thread spent on one autosave (putting the records in the store and
    /// handing them to the store's writer, then any wait for that write at the next frame):
    /// seconds of the steady clock, and of those the seconds it ran on a CPU (the rest it waited:
    /// for the disk, or for a CPU other programs held).
    struct SaveTime {
        double seconds = 0;
        double cpuSeconds = 0;
        long waits = 0;        ///< times the thread gave up the CPU (the disk, a lock)
        long preemptions = 0;  ///< times other work took the CPU from it
        SaveTime& operator+=(const SaveTime& more) {
            seconds += more.seconds;
            cpuSeconds += more.cpuSeconds;
            waits += more.waits;
            preemptions += more.preemptions;
            return *this;
        }
    };
    /// The autosaves' times so far, in the order they ran.
    const std::vector<SaveTime>& SaveTimes() const { return _saveTimes; }
    /// Prints one line on the autosaves so far: their count, median and slowest time in
    /// milliseconds, how many took over 4 ms (a hitch in the frame that waited for one), the
    /// same three figures of their CPU time, and the count, median and slowest of the writes
    /// as the writer thread took them.
    void PrintSaveTimes() const;
    /// Whether the latest save (an autosave, or the quit's) failed to land.
    bool LastSaveFailed() const { return _saveFailed; }

    engine::World& GetWorld() {
        AwaitOpening();
        return *_world;
    }
    const std::string& GetContentDir() const { return _contentDir; }
    /// What the opening of the save restored (SaveRecovery), shown to the player at Start.
    const SaveRecovery::Outcome& GetRecovery() {
        AwaitOpening();
        return _recovery;
    }

private:
    /// Logs one autosave that took over 4 ms: its number since the start and both of its times.
    static void LogSlowSave(const SaveTime& took, std::size_t number);
    /// Tells the player once that saves fail (a box; a line too when headless), and takes the box
    /// away when a save lands again.
    void SaveLanded(bool landed);
    bool StartScene(bool checkPrototypes);
    /// Waits until the constructor's work on the worker (the save's lock and store, the world)
    /// has finished.
    void AwaitOpening();

    AppOptions _options;
#ifndef __EMSCRIPTEN__
    engine::FolderLock _saveLock;  ///< one game at a time on a data folder
#endif
    std::future<void> _opening;  ///< the save's opening and the world's build, while on a worker
    std::atomic<bool> _preloadStop{false};  ///< the worker's read-ahead of the start's files ends
    std::string _startFailure;     ///< non-empty: the save cannot be used (held, unwritable); Start refuses
    std::string _contentDir;
    std::unique_ptr<engine::World> _world;
    SaveRecovery::Outcome _recovery;
    std::unique_ptr<BootCheck> _pendingCheck;  ///< the prototypes' check a FinishStart still owes
    std::unique_ptr<AutosaveTimer> _autosave;
    std::vector<SaveTime> _saveTimes;
    std::vector<double> _writeTimes;  // seconds each handed-over write took on the writer thread
    static constexpr std::size_t SAVE_TIMES_ROOM = 4096;  // about three and a half hours of autosaves
    bool _saveFailed = false;
    std::string _saveFailureText;  ///< what the box says while saves fail; empty once one lands
    bool _shutDown = false;
};

/// What a failed save tells the player, for `cause` ("the disk is full").
std::string SaveFailureText(const std::string& cause);
/// The line that says another game holds the save of `options`' data folder, or empty when none
/// does: a window runner asks before it opens its window.
std::string SaveHeldElsewhere(const AppOptions& options);

/// The content folder: `--content` when given, else "content" beside the executable, else
/// "../share/siegeworks/content" from the executable's folder (an installed game).
std::string FindContentDir(const AppOptions& options);
