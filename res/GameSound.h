#pragma once
#include <array>

/// Clip names under "Audio/" (what SoundManager::GetAudioCell takes); the sound builder makes each.
struct GameSound {
    static constexpr const char* BEAT = "beat";      ///< a round drum hit; the default clip
    static constexpr const char* THUD = "thud";      ///< a heavy landing
    static constexpr const char* WHOOSH = "whoosh";  ///< something flying past
    static constexpr const char* COIN = "coin";      ///< gold picked up
    static constexpr const char* CLICK = "click";    ///< a button press
    static constexpr const char* CHEER = "cheer";    ///< an achievement earned
    static constexpr const char* LEVEL_UP = "levelup";  ///< an upgrade bought
    /// The short effect clips.
    static constexpr std::array<const char*, 7> ALL_CLIPS = {BEAT, THUD, WHOOSH, COIN, CLICK, CHEER, LEVEL_UP};

    /// The quiet music loop played from the start (the music setting switches it).
    static constexpr const char* MUSIC = "music";
    /// The loop's volume on the music channel: music under the game, never over it.
    static constexpr float MUSIC_VOLUME = 0.6f;
};
