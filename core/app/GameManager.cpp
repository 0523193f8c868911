#include "core/app/GameManager.h"

#include <nlohmann/json.hpp>

#include "core/app/GameConfig.h"
#include "core/app/GameSeams.h"
#include "core/app/Global.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/log/Log.h"
#include "core/task/CoroutineTaskExtension.h"
#include "core/timer/TimerManager.h"
#include "engine/attribution/AttributionSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

using namespace BaseFramework;

void GameManager::Register(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager").Field("tfEnv", &GameManager::tfEnv);
}

void GameManager::OnCreate() {
    MonoSingleton<GameManager>::OnCreate();
    // A duplicate root has already asked for its own destruction; it boots nothing.
    if (!IsRegisteredInstance()) return;
    GameSeams::Call(GameSeams::OpenLoadingDialog);
    InitGame();
}

void GameManager::InitGame() {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(30);
    engine::EngineLog::SetEnabled(false);
    GameSeams::Call(GameSeams::InitSound);
    GameSeams::Call(GameSeams::InitLanguage);
}

void GameManager::OnStart() { InitAttribution(); }

void GameManager::InitAttribution() {
    engine::SceneObject* receiverObject = GetWorld().CreateObject("AttributionCallbacks");
    auto* receiver = receiverObject->AddComponent<engine::AttributionReceiver>();
    receiver->onConversionDataSuccess.push_back(&GameManager::OnConversionDataSuccess);
    GetWorld().DontDestroyOnLoad(receiverObject);
    engine::AttributionSdk::SetDebug(false);
    engine::AttributionSdk::Init(GameConfig::AttributionKey(), "", receiver);
    engine::AttributionSdk::Start();
    engine::AttributionSdk::RequestConversionData(receiverObject->GetName());
}

void GameManager::OnConversionDataSuccess(const std::string& data) {
    Log::I("AFInitedLog", "config:" + data);
    try {
        nlohmann::json parsed = nlohmann::json::parse(data);
        (void)parsed;  // nothing in the game reads the data yet
    } catch (const nlohmann::json::exception& e) {
        Log::E("AFInitedLog", std::string("Convert string to json failse: ") + e.what());
    }
}

void GameManager::OnUpdate() {
    // The music's clip is decoded when it starts: that waits for the second frame, so that the
    // first one (the loading screen alone) reaches the window sooner. The loop begins 1/30 s late.
    if (framesUpdated < 2 && ++framesUpdated == 2) GameSeams::Call(GameSeams::StartMusic);
    Global::deltaTime = engine::Time::deltaTime();
    TimerManager::OnUpdate();
    EventManager::InvokeEvent(EventID::ON_UPDATE);
}

void GameManager::OnAppFocus(bool focus) {
    if (!focus) GameSeams::Call(GameSeams::SaveAllPlayerData);
}

void GameManager::OnAppPause(bool pause) {
    if (pause)
        GameSeams::Call(GameSeams::SaveAllPlayerData);
    else
        GetOfflineCoin();
}

// The quit save always writes: a run that ends within 3 s of its start or of the last save
// would otherwise lose what changed since.
void GameManager::OnAppQuit() { GameSeams::Call(GameSeams::QuitSavePlayerData); }

void GameManager::OnDestroy() {
    // A duplicate that destroys itself at creation must leave the real root's timers running.
    if (IsRegisteredInstance()) TimerManager::StopAll();
    MonoSingleton<GameManager>::OnDestroy();
}

void GameManager::GetOfflineCoin() {
    bool wasInGame = inGame;
    inGame = true;
    CoroutineTaskExtension::Delay(this, wasInGame ? 1.0f : 2.0f)
        ->Do([] { GameSeams::Call(GameSeams::PayOfflineIncome); })
        ->Execute();
}
