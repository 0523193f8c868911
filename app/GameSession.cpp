#include "app/GameSession.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <future>

#include "app/BootCheck.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveBackups.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/framework/DialogManager.h"
#include "engine/ui/UIText.h"
#include "ui/fit/ScreenSetting.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Font.h"

namespace fs = std::filesystem;

namespace {

// Seconds of a steady clock, to time a save.
double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What this thread has had so far: a save's share is the difference of two samples. Beside the
// wall time, the CPU time and the switches tell a save that worked long from one whose thread
// waited (for the disk or a lock: it gave the CPU up) or was preempted (other programs held the CPU).
struct ThreadSample {
    double wall = 0;
    double cpu = 0;
    long waits = 0;
    long preemptions = 0;
};

ThreadSample SampleThread() {
    ThreadSample s;
    s.wall = RealSeconds();
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) s.cpu = static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
#ifdef RUSAGE_THREAD
    rusage use{};
    if (getrusage(RUSAGE_THREAD, &use) == 0) {
        s.waits = use.ru_nvcsw;
        s.preemptions = use.ru_nivcsw;
    }
#endif
    return s;
}

// What the thread spent on `work`, between a sample before it and one after.
template <typename Work>
GameSession::SaveTime Spent(Work&& work) {
    const ThreadSample before = SampleThread();
    work();
    const ThreadSample after = SampleThread();
    return {after.wall - before.wall, after.cpu - before.cpu, after.waits - before.waits,
            after.preemptions - before.preemptions};
}

// Backups are copies beside the save for the player to pick from by hand; a page's storage has
// no such place (the player exports the save instead).
#ifdef __EMSCRIPTEN__
constexpr bool BACKUPS_ON_DISK = false;
#else
constexpr bool BACKUPS_ON_DISK = true;
#endif

// The scene a start instantiates first; its root opens the loading dialog.
constexpr const char* FIRST_SCENE = "Scenes/Main";

#ifndef __EMSCRIPTEN__
// Reads what the start loads (the first scene, the default font, then the prototypes of the
// start's check, the loading screen's layouts first) into the world's caches, so that a worker
// does it while the window opens; it stops between two files once `stop` is set. A fault is left
// for the start to meet again and report; until then its lines stay off standard error, as the
// start's check keeps them.
void PreloadStart(engine::World& world, const std::atomic<bool>& stop) {
    const engine::EngineLog::QuietThread quiet;
    engine::Resources& resources = world.GetResources();
    std::vector<std::string> paths = BootCheck::StartPrototypes(resources.GetRoot());
    paths.insert(paths.begin(), FIRST_SCENE);
    engine::Font::Default();
    for (const std::string& path : paths) {
        if (stop.load(std::memory_order_relaxed)) return;
        try {
            resources.LoadPrototype(path);
        } catch (const engine::ContentError&) {
        }
    }
}
#endif

// An autosave slower than this is worth a line: it would show as a hitch in the frame it took.
constexpr double SLOW_SAVE_SECONDS = 0.004;

#ifndef __EMSCRIPTEN__
std::string HeldLine(const fs::path& data) {
    return "another Siegeworks is running on the save in " + data.string() + "; close it first";
}
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
std::string SaveHeldElsewhere(const AppOptions& options) {
    const fs::path data = engine::KeyValueStore::DataFolder(options.dataDir);
    engine::FolderLock probe;
    return probe.TryLock(data) == engine::FolderLock::Result::Busy ? HeldLine(data) : std::string();
}
#endif

std::string SaveFailureText(const std::string& cause) {
    return "Your progress could not be saved: " + cause + ". The game keeps trying.";
}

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

GameSession::GameSession(const AppOptions& options, engine::InputState* input, engine::Renderer* renderer,
                         SaveOpening opening)
    : _options(options), _contentDir(FindContentDir(options)) {
    fs::path data = engine::KeyValueStore::DataFolder(options.dataDir);
    engine::EngineLog::SetVerbose(options.verbose);
    engine::EngineLog::OpenFile(data / "siegeworks.log");
    // The UI scales down no further than its smallest text stays legible (a small window).
    engine::Screen::SetSmallestUIScale(ScreenSetting::SMALLEST_UI_SCALE);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Application::SetStreamingAssetsPath((fs::path(_contentDir) / "StreamingAssets").string());
    const SaveBackups backups(data);
    // A game whose saves could not land stops before any play depends on them.
    auto openStore = [this, data, backups] {
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        _recovery = SaveRecovery::OpenStore(store, data);
        if (store.IsPersistent()) {
            if (BACKUPS_ON_DISK) backups.Make(store);
        } else {
            _startFailure = "cannot save to " + (data / "prefs.db").string() + " (" + store.LastOpenCause() +
                            "); the game stops before any progress is lost";
        }
    };
#ifdef __EMSCRIPTEN__
    // A page's storage is its own: no second game shares it, so there is nothing to lock; a page
    // has no threads to open it beside.
    (void)opening;
    openStore();
#else
    // Two games on one save would write over each other's progress, so the second one stops
    // before it opens the store. The opening waits on the disk (a synced first write), so a
    // window runner has it run beside the world's build and the window's opening.
    auto lockAndOpen = [this, data, openStore] {
        switch (_saveLock.TryLock(data)) {
            case engine::FolderLock::Result::Busy: _startFailure = HeldLine(data); break;
            case engine::FolderLock::Result::Failed:
                _startFailure = "cannot use the data folder " + data.string() + " (" + std::strerror(errno) + ")";
                break;
            case engine::FolderLock::Result::Held: openStore(); break;
        }
    };
#endif
    auto build = [this, input, renderer, backups] {
        _world = BuildGameWorld({.contentDir = _contentDir, .input = input, .renderer = renderer});
        // Room for hours of save times: noting one in play allocates nothing.
        _saveTimes.reserve(SAVE_TIMES_ROOM);
        _writeTimes.reserve(SAVE_TIMES_ROOM);
        // The autosave counts the world's real time: the steady clock in a window, the runner's own
        // in a headless run (where time runs as fast as the frames are stepped).
        _autosave = std::make_unique<AutosaveTimer>(
            _world->GetClock().RealtimeSinceStartup(), AutosaveTimer::Actions{.save =
                                                      [this] {
                                                          bool written = false;
                                                          const SaveTime took = Spent([&] { written = PlayerData::Autosave(); });
                                                          _saveTimes.push_back(took);
                                                          // A write handed to the store's thread is told with its wait, in the next frame.
                                                          if (!engine::KeyValueStore::Default().WriteHandedOver() &&
                                                              took.seconds > SLOW_SAVE_SECONDS)
                                                              LogSlowSave(took, _saveTimes.size());
                                                          SaveLanded(written);
                                                          return written;
                                                      },
                                                  .backup = [backups] {
                                                      if (BACKUPS_ON_DISK) backups.Make(engine::KeyValueStore::Default());
                                                  }});
    };
#ifdef __EMSCRIPTEN__
    build();
#else
    // Nothing of the session is touched until it is waited for, so both may run on the worker.
    if (opening == SaveOpening::Beside) {
        _opening = std::async(std::launch::async, [this, lockAndOpen, build] {
            lockAndOpen();
            build();
            PreloadStart(*_world, _preloadStop);
        });
    } else {
        lockAndOpen();
        build();
    }
#endif
}

GameSession::~GameSession() {
    AwaitOpening();
    Shutdown();
    engine::EngineLog::CloseFile();
}

bool GameSession::Start() { return StartScene(true); }

bool GameSession::StartLoadingScreen() { return StartScene(false); }

bool GameSession::FinishStart() {
    if (!_pendingCheck) return true;
    std::unique_ptr<BootCheck> boot = std::move(_pendingCheck);
    if (std::optional<std::string> failure = boot->PrototypeFailure()) {
        std::fprintf(stderr, "siegeworks: %s\n", failure->c_str());
        // A refused start writes no save, as one refused before its first frame.
        engine::Application::SetPlaying(false);
        _startFailure = *failure;
        return false;
    }
    return true;
}

void GameSession::AwaitOpening() {
    if (!_opening.valid()) return;
    _preloadStop = true;
    _opening.get();
}

bool GameSession::StartScene(bool checkPrototypes) {
    AwaitOpening();
    if (!_startFailure.empty()) {
        std::fprintf(stderr, "siegeworks: %s\n", _startFailure.c_str());
        return false;
    }
    auto bootOwner = std::make_unique<BootCheck>();
    BootCheck& boot = *bootOwner;
    try {
        engine::SceneObject* scene = _world->GetResources().LoadPrototype(FIRST_SCENE);
        if (!scene) {
            std::fprintf(stderr, "siegeworks: the first scene \"%s\" is missing from %s\n", FIRST_SCENE, _contentDir.c_str());
            return false;
        }
        _world->Instantiate(*scene);
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "siegeworks: content error: %s\n", e.what());
        return false;
    }
    if (std::optional<std::string> failure = checkPrototypes ? boot.Failure() : boot.TableFailure()) {
        std::fprintf(stderr, "siegeworks: %s\n", failure->c_str());
        return false;
    }
    if (!checkPrototypes) _pendingCheck = std::move(bootOwner);
    // The platform reports a resume and focus right after start-up.
    _world->PostAppEvent(engine::AppEvent::Resume);
    _world->PostAppEvent(engine::AppEvent::FocusGained);
    engine::Application::SetPlaying(true);
    if (!_recovery.notice.empty()) {
        if (MessageBoxDialog* box = MessageBoxDialog::ShowMessage(_recovery.notice, MessageBoxDialog::BtnType::OK)) {
            engine::Ref<MessageBoxDialog> self(box);
            box->SetOkCallBack([self] {
                if (MessageBoxDialog* d = self.Get()) d->Close();
            });
        }
    }
    return true;
}

void GameSession::Step(double dt) {
    // The autosave's records went to the disk on the store's writer thread during the last frame:
    // its outcome is taken here, a frame later, waiting only for a disk slower than a frame.
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    if (store.WriteHandedOver()) {
        bool landed = false;
        const SaveTime waited = Spent([&] { landed = store.WaitForWrite(); });
        if (!_saveTimes.empty()) {
            SaveTime& took = _saveTimes.back();
            took += waited;
            if (took.seconds > SLOW_SAVE_SECONDS) LogSlowSave(took, _saveTimes.size());
        }
        _writeTimes.push_back(store.LastWrite().seconds);
        SaveLanded(landed);
    }
    _world->Step(dt);
    if (!engine::Application::isPlaying()) return;
    const engine::Clock& clock = _world->GetClock();
    _autosave->Tick(clock.RealtimeSinceStartup(), clock.time, clock.paused, PlayerData::optionsInfo().autosaveSeconds());
}

void GameSession::Shutdown() {
    AwaitOpening();
    if (_shutDown) return;
    _shutDown = true;
    if (engine::Application::isPlaying()) {
        _world->PostAppEvent(engine::AppEvent::Quit);
        _world->Step(0.0f);
        engine::Application::SetPlaying(false);
    }
    if (_startFailure.empty()) SaveLanded(engine::KeyValueStore::Default().Save());
}

// The first failure of a run of them is told, and only once: the game retries at every autosave,
// and a box at each would stand between the player and the game.
void GameSession::SaveLanded(bool landed) {
    _saveFailed = !landed;
    auto* shown = BaseFramework::UI::DialogManager::GetDialog<MessageBoxDialog>();
    auto ours = [&] { return shown && shown->txtMsg.Get() && shown->txtMsg.Get()->GetText() == _saveFailureText; };
    if (landed) {
        if (!_saveFailureText.empty() && ours() && BaseFramework::UI::DialogManager::IsDialogShowing<MessageBoxDialog>())
            shown->Close();
        if (!_saveFailureText.empty()) engine::EngineLog::Plain("[Autosave] the save lands again");
        _saveFailureText.clear();
        return;
    }
    if (!_saveFailureText.empty()) return;
    _saveFailureText = SaveFailureText(engine::KeyValueStore::Default().LastSaveCause());
    if (_options.headless) std::fprintf(stderr, "siegeworks: %s\n", _saveFailureText.c_str());
    if (!engine::Application::isPlaying()) return;
    if (MessageBoxDialog* box = MessageBoxDialog::ShowMessage(_saveFailureText, MessageBoxDialog::BtnType::OK)) {
        engine::Ref<MessageBoxDialog> self(box);
        box->SetOkCallBack([self] {
            if (MessageBoxDialog* d = self.Get()) d->Close();
        });
    }
}

void GameSession::LogSlowSave(const SaveTime& took, std::size_t number) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "[Autosave] save %zu took %.1f ms (%.1f ms of it on the CPU; the thread waited %ld times and was "
                  "preempted %ld times)",
                  number, took.seconds * 1000.0, took.cpuSeconds * 1000.0, took.waits, took.preemptions);
    engine::EngineLog::Warning(line);
}

void GameSession::PrintSaveTimes() const {
    std::vector<double> seconds, cpu;
    for (const SaveTime& t : _saveTimes) {
        seconds.push_back(t.seconds);
        cpu.push_back(t.cpuSeconds);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    auto over = [](const std::vector<double>& s) {
        return std::count_if(s.begin(), s.end(), [](double t) { return t > SLOW_SAVE_SECONDS; });
    };
    auto median = [](const std::vector<double>& s) { return s.empty() ? 0.0 : s[s.size() / 2] * 1000.0; };
    auto slowest = [](const std::vector<double>& s) { return s.empty() ? 0.0 : s.back() * 1000.0; };
    std::vector<double> writes = _writeTimes;
    std::sort(writes.begin(), writes.end());
    std::printf("saves=%zu median_ms=%.3f slowest_ms=%.3f over_4ms=%td cpu_median_ms=%.3f cpu_slowest_ms=%.3f "
                "cpu_over_4ms=%td writes=%zu write_median_ms=%.3f write_slowest_ms=%.3f\n",
                seconds.size(), median(seconds), slowest(seconds), over(seconds), median(cpu), slowest(cpu), over(cpu),
                writes.size(), median(writes), slowest(writes));
}
