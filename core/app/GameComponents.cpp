/*
 * Runs the registration functions of engine, framework and game in one fixed order, behind a
 * process-wide flag.
 */
#include "core/app/GameComponents.h"

#include "core/app/GameManager.h"
#include "core/app/GameSeams.h"
#include "core/pool/MonoPoolRoot.h"
#include "core/task/CoroutineTaskExecutor.h"
#include "engine/attribution/AttributionSdk.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a call made from inside one of them returns at once
    // instead of registering everything twice.
    done = true;
    GameSeams::Reset();
    // Engine types first: game types may inherit their fields.
    engine::AttributionReceiver::Register();
    engine::RegisterRenderAssetLoaders();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    BaseFramework::MonoPoolRoot::Register();
    BaseFramework::CoroutineTaskExecutor::Register();
    GameManager::Register();
}
