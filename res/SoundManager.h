#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "res/AudioSourceCell.h"

namespace BaseFramework {

/// The framework's sound facility: named clips played through pooled audio cells, clips cached
/// by name, and a limit on how often one clip may start. The root object calls Init() at boot.
/// Main thread only.
class SoundManager {
public:
    /// The cell pool's name and its prototype folder.
    static constexpr const char* CELL_POOL = "AudioSourceCell";
    static constexpr const char* CELL_FOLDER = "PoolPrototype";

    /// Fresh maps, the cell root object "AudioCellRoot" and the cell pool with two cells ready.
    static void Init();
    /// An active cell under the cell root holding the clip "Audio/" + `audioName` ("beat" when
    /// the name is empty), ready to configure and play. Init() must have run.
    static AudioSourceCell* GetAudioCell(std::string_view audioName = {});
    /// The cached clip of that path, or the one loaded from the resource database (cached when
    /// it exists); nullptr when there is none.
    static std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& audioName);
    /// The cached clip, or nullptr.
    static std::shared_ptr<engine::AudioClip> Get(const std::string& audioName);
    /// Caches a clip; a missing clip is not stored.
    static void Add(const std::string& audioName, std::shared_ptr<engine::AudioClip> clip);

    /// Whether the cell's clip may start now: never started, or started longer ago than the
    /// cell's interval and, for a single-instance clip, not playing.
    static bool CanPlay(AudioSourceCell* cell);
    /// Notes a start: the cell as playing (and as its clip's single instance) and the time.
    static void OnRecordPlay(AudioSourceCell* cell);
    /// Forgets a cell that goes back to its pool.
    static void OnRecyle(AudioSourceCell* cell);
    /// Notes the cell as playing (`replace`: over an entry of its Id) / no longer playing.
    static void RecordCell(AudioSourceCell* cell, bool replace);
    static void ForgetCell(int32_t id);

    /// The music switch: the music channel at full volume, or silent. The music keeps running
    /// while it is off, so it goes on where it is when switched on again.
    static void SetMusicOn(bool on);
    /// The sound-effects switch: every effect (cells and content sources alike) audible or silent.
    static void SetSoundOn(bool on);
    static bool IsMusicOn() { return musicOn; }
    static bool IsSoundOn() { return soundOn; }
    /// Starts the clip "Audio/" + `audioName` looping on the music channel at `volume`, in place
    /// of the music playing; the same clip already playing is left alone. nullptr before Init()
    /// or without the clip.
    static AudioSourceCell* PlayMusic(std::string_view audioName, float volume = 1.0f);
    /// Stops the music.
    static void StopMusic();
    /// The cell playing the music, or nullptr.
    static AudioSourceCell* Music() { return musicCell.Get(); }
    /// Plays the clip "Audio/" + `audioName` once on the effects channel (silent while the sound
    /// is off); the cell, or nullptr when it may not start now or before Init().
    static AudioSourceCell* PlaySound(std::string_view audioName, float volume = 1.0f);

    static inline engine::Ref<engine::Transform> audioCellRoot;  ///< parent of the cells in use
    static inline std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> soundDic;  ///< loaded clips
    static inline std::unordered_map<int32_t, engine::Ref<AudioSourceCell>> cellDic;  ///< cells playing, by Id
    /// Entries of cellDic whose cells were recycled, kept for the next cells that play.
    static inline std::vector<std::unordered_map<int32_t, engine::Ref<AudioSourceCell>>::node_type> spareCellEntries;
    static inline std::unordered_map<std::string, int32_t> singleOriDic;  ///< single-instance clip → its cell's Id
    static inline std::unordered_map<std::string, float> playRecord;      ///< clip → game time of its last start
    static inline engine::Ref<AudioSourceCell> musicCell;  ///< the cell playing the music
    static inline bool musicOn = true;  ///< the music switch as last set
    static inline bool soundOn = true;  ///< the effects switch as last set
};

}  // namespace BaseFramework
