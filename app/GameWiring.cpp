/*
 * Fills a component registry with the engine's and the game's types, and connects the hooks of
 * GameSeams, BattleSeams, ScreenSeams and PlayerDataSeams to the dialogs and modules that answer
 * them. Code that calls a hook need not include what stands behind it. Wiring only clears and
 * assigns: each lambda captures nothing and looks up its singleton or dialog when it is called, so
 * those need not exist yet. A call passes straight through to its target, and a few lambdas first
 * check that the dialog is there.
 */
#include "app/GameWiring.h"

#include "battle/BattleComponents.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideModule.h"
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
#include "res/GameSound.h"
#include "res/SoundManager.h"
#include "ui/UIEffectsComponents.h"
#include "ui/dialog/EndingDialog.h"
#include "ui/dialog/LoadingDialog.h"
#include "ui/dialog/ScreenComponents.h"
#include "ui/dialog/ScreenSeams.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/dialog/ToastDialog.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/framework/DialogComponents.h"
#include "ui/framework/DialogManager.h"
#include "ui/hud/HudDialog.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MainScreenComponents.h"
#include "ui/tip/TipComponents.h"

using BaseFramework::UI::DialogManager;

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Engine types first: game types may inherit their fields.
    engine::AttributionReceiver::Register(registry);
    // Takes no registry, so what it registers lives outside `registry` and this runs again on each
    // call of the function, even with a fresh registry.
    engine::RegisterRenderAssetLoaders();
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::ParticleSystem::Register(registry);
    engine::RegisterAnimationComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUIToolkit(registry);
    // The game's own types start here: a new engine type goes above this line, a new game type
    // below it and after any type whose fields it inherits.
    BaseFramework::MonoPoolRoot::Register(registry);
    BaseFramework::CoroutineTaskExecutor::Register(registry);
    BaseFramework::AudioSourceCell::Register(registry);
    BaseFramework::UI::RegisterDialogComponents(registry);
    BaseFramework::UI::RegisterUIEffectsComponents(registry);
    RegisterTipComponents(registry);
    RegisterMainScreenComponents(registry);
    RegisterGuideComponents(registry);
    RegisterScreenComponents(registry);
    LanguageHelper::Register(registry);
    GameManager::Register(registry);
    RegisterBattleComponents(registry);
}

void WireGameSeams() {
    // Each Clear has to come before the first assignment to its group; moved further down, it
    // would drop the hooks already set.
    GameSeams::Clear();
    // The sound, then the player's settings (the switches silence their channels before the
    // music starts, so a player who turned it off never hears its first notes).
    GameSeams::InitSound = [] {
        BaseFramework::SoundManager::Init();
        SettingsDialog::ApplySettings();
    };
    // Kept apart from InitSound so that the caller picks the moment; InitSound has to run first,
    // or the player's switches are not yet applied.
    GameSeams::StartMusic = [] { BaseFramework::SoundManager::PlayMusic(GameSound::MUSIC, GameSound::MUSIC_VOLUME); };
    GameSeams::InitLanguage = [] { LocalizationManager::Instance().InitLanguage(); };
    GameSeams::SaveAllPlayerData = [] { PlayerData::SaveAll(); };
    GameSeams::QuitSavePlayerData = [] { PlayerData::SaveAllNow(); };
    GameSeams::PayOfflineIncome = [] { GameLogic::Battle::BattleModule::instance()->PayOfflineIncome(); };
    BattleSeams::Clear();
    // The loading dialog starts the battle: the saved location at its start, the fight when its
    // bar is full.
    GameSeams::OpenLoadingDialog = [] { DialogManager::Open<LoadingDialog>(0); };
    BattleSeams::OpenSettleDialog = [] { DialogManager::Open<SettleDialog>(0); };
    BattleSeams::OpenHudDialog = [] { DialogManager::Open<HudDialog>(0); };
    // A count that arrives while there is no MainDialog is dropped; nothing here keeps it for a
    // dialog opened later.
    BattleSeams::SetTaskNum = [](std::int32_t collectNum) {
        if (MainDialog* main = DialogManager::GetDialog<MainDialog>()) main->SetTaskNum(collectNum);
    };
    BattleSeams::ShowGoldHud = [](const BigInt& price, engine::Vec3 worldPos) {
        // The HUD is asked for at each call instead of being captured, so a replaced one is found;
        // with none, the amount is not shown and not queued.
        if (HudDialog* hud = HudDialog::Instance.Get()) hud->ShowGoldHud(price, worldPos);
    };
    // When the loading bar is full: the main screen on layer 0, then the guide looks at its step.
    ScreenSeams::Clear();
    ScreenSeams::OpenMainDialog = [] { DialogManager::Open<MainDialog>(0); };
    ScreenSeams::GuideAnalysis = [] { GuideModule::instance()->Analysis(); };
    // The economy: the refusals of the upgrades show as toasts, time away is paid.
    BattleSeams::ShowToast = [](const std::string& text) { ToastDialog::ShowToast(text); };
    // Time away is paid whatever its length; only a meaningful absence is worth a dialog.
    BattleSeams::ShowOfflineIncome = [](const OfflineIncomeReport& income) {
        // Three outcomes: the dialog when Deserves accepts the absence, else the gold label on the
        // HUD, else nothing when there is no HUD. The threshold is read at each call, so a changed
        // option counts from the next report.
        if (WelcomeBackDialog::Deserves(income, PlayerData::optionsInfo().welcomeBackSeconds())) {
            WelcomeBackDialog::Show(income);
        } else if (HudDialog* hud = HudDialog::Instance.Get()) {
            // The label appears at the building under attack; with no target it falls back to the
            // world's origin, so the amount is still shown.
            const BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
            hud->ShowGoldHud(income.gold, building ? building->GetTransform()->GetPosition() : engine::Vec3::Zero());
        }
    };
    BattleSeams::ShowEnding = [] { EndingDialog::Show(); };
    BattleSeams::AnnounceAchievement = [](const std::string& text) {
        // Goes to ToastDialog directly, so replacing the ShowToast hook does not redirect
        // achievements.
        ToastDialog::ShowToast(text);
        BaseFramework::SoundManager::PlaySound(GameSound::CHEER);
    };
    // PlayerDataSeams is not cleared in this function, unlike the other three groups; this hook is
    // simply overwritten. The caller owns `out` and gets CurrentProgress's result unchanged.
    PlayerDataSeams::BuildingProgress = [](PlayerDataSeams::ProgressEntry& out) {
        return BuildingModule::instance()->CurrentProgress(out);
    };
}
