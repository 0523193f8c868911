#pragma once
#include <string>

namespace engine {

/// Process-wide application settings and facts, read by the runners and set by the game.
class Application {
public:
    /// Frames per second the runner aims for; <= 0 means as fast as possible.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// 0: no vertical sync; 1: wait for every refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    /// Version text and build number of this build.
    static const std::string& version();
    static int buildNumber();
    /// The player's data folder (saves, attribution data); set by the runner.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// The folder of streamed (bundled) assets; set by the runner.
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    /// Asks the runner to end the loop after this frame.
    static void Quit();
    static bool IsQuitRequested();
    static void ResetQuit();
    /// True while the frame loop of a runner (window or headless) is going.
    static bool isPlaying();
    static void SetPlaying(bool playing);
};

}  // namespace engine
