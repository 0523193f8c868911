#include "app/GameWiring.h"

#include "core/app/GameManager.h"
#include "core/app/GameSeams.h"
#include "core/pool/MonoPoolRoot.h"
#include "core/task/CoroutineTaskExecutor.h"
#include "data/language/LanguageHelper.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "engine/attribution/AttributionSdk.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIToolkit.h"
#include "res/AudioSourceCell.h"
#include "res/SoundManager.h"
#include "ui/UIEffectsComponents.h"
#include "ui/framework/DialogComponents.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Engine types first: game types may inherit their fields.
    engine::AttributionReceiver::Register(registry);
    engine::RegisterRenderAssetLoaders();
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::ParticleSystem::Register(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUIToolkit(registry);
    BaseFramework::MonoPoolRoot::Register(registry);
    BaseFramework::CoroutineTaskExecutor::Register(registry);
    BaseFramework::AudioSourceCell::Register(registry);
    BaseFramework::UI::RegisterDialogComponents(registry);
    BaseFramework::UI::RegisterUIEffectsComponents(registry);
    LanguageHelper::Register(registry);
    GameManager::Register(registry);
}

void WireGameSeams() {
    GameSeams::Clear();
    GameSeams::InitSound = [] { BaseFramework::SoundManager::Init(); };
    GameSeams::InitLanguage = [] { LocalizationManager::Instance().InitLanguage(); };
    GameSeams::SaveAllPlayerData = [] { PlayerData::SaveAll(); };
    GameSeams::QuitSavePlayerData = [] { PlayerData::SaveAllNow(); };
}
