#include "app/GameWiring.h"

#include "battle/BattleComponents.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/timer/TimerManager.h"
#include "data/player/PlayerDataSeams.h"

#include "core/app/GameManager.h"
#include "core/app/GameSeams.h"
#include "core/pool/MonoPoolRoot.h"
#include "core/task/CoroutineTaskExecutor.h"
#include "data/language/LanguageHelper.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "engine/animation/Animator.h"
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
    engine::RegisterAnimationComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUIToolkit(registry);
    BaseFramework::MonoPoolRoot::Register(registry);
    BaseFramework::CoroutineTaskExecutor::Register(registry);
    BaseFramework::AudioSourceCell::Register(registry);
    BaseFramework::UI::RegisterDialogComponents(registry);
    BaseFramework::UI::RegisterUIEffectsComponents(registry);
    LanguageHelper::Register(registry);
    GameManager::Register(registry);
    RegisterBattleComponents(registry);
}

void WireGameSeams() {
    GameSeams::Clear();
    GameSeams::InitSound = [] { BaseFramework::SoundManager::Init(); };
    GameSeams::InitLanguage = [] { LocalizationManager::Instance().InitLanguage(); };
    GameSeams::SaveAllPlayerData = [] { PlayerData::SaveAll(); };
    GameSeams::QuitSavePlayerData = [] { PlayerData::SaveAllNow(); };
    GameSeams::PayOfflineIncome = [] { GameLogic::Battle::BattleModule::instance()->PayOfflineIncome(); };
    BattleSeams::Clear();
    // Until the loading dialog exists, its start is played as it will play it: when the dialog
    // starts (the first frame's timer pass, after the root object's creation has switched the
    // engine log off), the saved location at once, and the fight when its 2-second bar is full
    // (unless the building is already down).
    BattleSeams::OpenLoadingDialog = [] {
        BaseFramework::TimerManager::Start([] {
            GameLogic::Battle::BattleModule::instance()->ResumeFight();
            BaseFramework::TimerManager::Start([] {
                BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
                if (building && !building->CheckIFOver())
                    BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
            }, 2.0f);
        }, 0.0f);
    };
    GameSeams::OpenLoadingDialog = [] {
        if (BattleSeams::OpenLoadingDialog) BattleSeams::OpenLoadingDialog();
    };
    PlayerDataSeams::BuildingProgress = [] { return BuildingModule::instance()->CurrentProgress(); };
}
