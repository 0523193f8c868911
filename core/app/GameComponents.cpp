#include "core/app/GameComponents.h"

#include "core/app/GameManager.h"
#include "core/app/GameSeams.h"
#include "engine/attribution/AttributionSdk.h"

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    GameSeams::Reset();
    // Engine types first: game types may inherit their fields.
    engine::AttributionReceiver::Register();
    // GameManager registers here once its timers and task chains exist.
}
