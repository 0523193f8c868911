/*
 * Holds the application settings in one process-wide state object, which the static accessors read
 * and write. Nothing here acts on the values: a frame loop has to poll them.
 */
#include "engine/core/Application.h"

#include <atomic>

#ifndef SIEGEWORKS_VERSION
// Used only when the build defines no version of its own.
#define SIEGEWORKS_VERSION "1.0.0"
#endif
#ifndef SIEGEWORKS_BUILD_NUMBER
#define SIEGEWORKS_BUILD_NUMBER 1
#endif

namespace engine {
namespace {
struct AppState {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    std::string version = SIEGEWORKS_VERSION;
    std::string dataPath;
    std::string streamingPath;
    // Atomic, so a quit request may come from another thread; the other fields have no such
    // protection.
    std::atomic<bool> quit{false};
    bool playing = false;
};
AppState& State() {
    static AppState state;
    return state;
}
}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::vSyncCount() { return State().vSyncCount; }
// Negative counts become 0, so -1 turns sync off, while 2 is kept as 2.
void Application::SetVSyncCount(int count) { State().vSyncCount = count < 0 ? 0 : count; }
const std::string& Application::version() { return State().version; }
int Application::buildNumber() { return SIEGEWORKS_BUILD_NUMBER; }
const std::string& Application::persistentDataPath() { return State().dataPath; }
void Application::SetPersistentDataPath(std::string path) { State().dataPath = std::move(path); }
const std::string& Application::streamingAssetsPath() { return State().streamingPath; }
void Application::SetStreamingAssetsPath(std::string path) { State().streamingPath = std::move(path); }
// Only raises a flag, which stays up until ResetQuit; a new run in the same process must clear it
// first.
void Application::Quit() { State().quit = true; }
bool Application::IsQuitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }
bool Application::isPlaying() { return State().playing; }
void Application::SetPlaying(bool playing) { State().playing = playing; }

}  // namespace engine
