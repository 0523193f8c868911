#include "res/SoundManager.h"

#include <limits>

#include "core/pool/PoolHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "res/ResourceManager.h"

namespace BaseFramework {

void SoundManager::Init() {
    soundDic.clear();
    cellDic.clear();
    singleOriDic.clear();
    playRecord.clear();
    spareCellEntries.clear();
    musicCell.Reset();
    engine::World& world = engine::World::Current();
    engine::SceneObject* root = world.CreateObject("AudioCellRoot");
    // The manager lives as long as the process: its root must outlive scene changes, or cells
    // would be handed out under a destroyed parent.
    world.DontDestroyOnLoad(root);
    audioCellRoot = root->GetTransform();
    PoolHelper::InitPool<AudioSourceCell>(CELL_POOL, CELL_FOLDER);
    PoolHelper::Prepare<AudioSourceCell>(CELL_POOL, 2);
}

AudioSourceCell* SoundManager::GetAudioCell(std::string_view audioName) {
    // The full path, such as "Audio/beat" for an empty name, also becomes the cell's clipName and
    // so the key of playRecord and singleOriDic.
    std::string name = "Audio/" + std::string(audioName.empty() ? std::string_view("beat") : audioName);
    AudioSourceCell* cell = PoolHelper::Pop<AudioSourceCell>(CELL_POOL);
    std::shared_ptr<engine::AudioClip> clip = LoadAudioClip(name);
    cell->GetTransform()->SetParent(audioCellRoot.Get(), false);
    cell->SetClip(std::move(clip));
    cell->clipName = name;
    // Activation comes last, so that anything it sets off finds the parent, clip and clipName in
    // place. The clip may be null here, which PlayMusic tests for.
    cell->GetSceneObject()->SetActive(true);
    return cell;
}

std::shared_ptr<engine::AudioClip> SoundManager::LoadAudioClip(const std::string& audioName) {
    if (auto cached = Get(audioName)) return cached;
    auto* asset = ResourceManager::LoadAsset<engine::AudioClipAsset>(audioName);
    std::shared_ptr<engine::AudioClip> clip = asset ? asset->clip : nullptr;
    // Add drops a null clip, so a missing one is looked up again at the next request.
    Add(audioName, clip);
    return clip;
}

std::shared_ptr<engine::AudioClip> SoundManager::Get(const std::string& audioName) {
    auto it = soundDic.find(audioName);
    return it == soundDic.end() ? nullptr : it->second;
}

void SoundManager::Add(const std::string& audioName, std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) return;
    soundDic[audioName] = std::move(clip);
    // The clip's play record is made with the clip, not at its first play in the game; never
    // played, it refuses no start.
    playRecord.try_emplace(audioName, -std::numeric_limits<float>::infinity());
}

bool SoundManager::CanPlay(AudioSourceCell* cell) {
    auto it = playRecord.find(cell->clipName);
    if (it == playRecord.end()) return true;
    // The limit is per clip and uses the asking cell's interval. With a last start at 5.0 and an
    // interval of 0.5, a start at 5.5 is refused and one at 5.75 passes; even an interval of 0
    // refuses a second start at the same game time.
    if (engine::Time::time() - it->second <= cell->interval) return false;
    if (cell->audioPlayType == AudioPlayType::Single_Ori) return singleOriDic.count(cell->clipName) == 0;
    return true;
}

void SoundManager::OnRecordPlay(AudioSourceCell* cell) {
    if (cell->audioPlayType == AudioPlayType::Single_Ori) {
        RecordCell(cell, true);
        singleOriDic[cell->clipName] = cell->Id;
    } else {
        RecordCell(cell, false);
    }
    playRecord[cell->clipName] = engine::Time::time();
}

// A playing cell's entry reuses one of a recycled cell when there is one: a sound started in play
// allocates nothing.
void SoundManager::RecordCell(AudioSourceCell* cell, bool replace) {
    if (auto it = cellDic.find(cell->Id); it != cellDic.end()) {
        if (replace) it->second = engine::Ref<AudioSourceCell>(cell);
        return;
    }
    if (spareCellEntries.empty()) {
        cellDic.try_emplace(cell->Id, cell);
        return;
    }
    auto entry = std::move(spareCellEntries.back());
    spareCellEntries.pop_back();
    entry.key() = cell->Id;
    entry.mapped() = engine::Ref<AudioSourceCell>(cell);
    cellDic.insert(std::move(entry));
}

void SoundManager::ForgetCell(int32_t id) {
    if (auto entry = cellDic.extract(id)) {
        entry.mapped().Reset();
        spareCellEntries.push_back(std::move(entry));
    }
}

void SoundManager::OnRecyle(AudioSourceCell* cell) {
    if (cell->audioPlayType != AudioPlayType::Single_Ori) {
        ForgetCell(cell->Id);
        return;
    }
    auto it = singleOriDic.find(cell->clipName);
    if (it == singleOriDic.end() || it->second != cell->Id) return;  // a refused cell registered nothing
    ForgetCell(cell->Id);
    singleOriDic.erase(it);
}

void SoundManager::SetMusicOn(bool on) {
    musicOn = on;
    engine::AudioEngine::Get().GetMixer().SetChannelVolume(engine::AudioChannel::Music, on ? 1.0f : 0.0f);
}

void SoundManager::SetSoundOn(bool on) {
    soundOn = on;
    engine::AudioEngine::Get().GetMixer().SetChannelVolume(engine::AudioChannel::Effects, on ? 1.0f : 0.0f);
}

AudioSourceCell* SoundManager::PlayMusic(std::string_view audioName, float volume) {
    AudioSourceCell* current = musicCell.Get();
    const std::string name = "Audio/" + std::string(audioName);
    // A request for the music already playing changes its volume without restarting it.
    if (current && current->clipName == name && current->audioSource && current->audioSource->IsPlaying()) {
        current->SetVol(volume);
        return current;
    }
    if (!audioCellRoot) return nullptr;  // Init() has not run
    StopMusic();
    // The channel's volume follows the switch, also after the sound output was opened again.
    SetMusicOn(musicOn);
    AudioSourceCell* cell = GetAudioCell(audioName);
    // The earlier music has been stopped by now, so a missing clip leaves no music playing.
    if (!cell->clip) {
        cell->Stop();
        return nullptr;
    }
    if (engine::AudioSource* source = cell->audioSource.Get()) source->SetChannel(engine::AudioChannel::Music);
    cell->SetLoop(0)->SetVol(volume)->SetAudioPlayType(AudioPlayType::Single_Ori);
    musicCell = cell;
    cell->Play();
    return musicCell.Get();
}

void SoundManager::StopMusic() {
    AudioSourceCell* cell = musicCell.Get();
    // The handle is cleared before Stop(), so code run by the stop already sees Music() as
    // nullptr.
    musicCell.Reset();
    if (cell) cell->Stop();
}

AudioSourceCell* SoundManager::PlaySound(std::string_view audioName, float volume) {
    if (!audioCellRoot) return nullptr;  // Init() has not run
    SetSoundOn(soundOn);  // as for the music: the switch holds across a reopened output
    // The cell is held as a Ref because it is tested again after Play(), when a raw pointer could
    // be out of date.
    engine::Ref<AudioSourceCell> cell(GetAudioCell(audioName));
    cell->SetVol(volume);
    cell->Play();
    // A refused start sends the cell straight back to its pool.
    return cell && cellDic.count(cell->Id) ? cell.Get() : nullptr;
}

}  // namespace BaseFramework
