/*
 * Computes each value on the first call and keeps it in a function-local static.
 */
#include "core/app/GameConfig.h"

#include "engine/scene/Layers.h"

#ifndef SIEGEWORKS_ATTRIBUTION_KEY
#define SIEGEWORKS_ATTRIBUTION_KEY ""
#endif

const std::string& GameConfig::AttributionKey() {
    static const std::string key = SIEGEWORKS_ATTRIBUTION_KEY;
    return key;
}

int GameConfig::Bomb_Detect_Layer() {
    // Later layer changes do not alter the cached mask.
    static const int mask = engine::LayerMask::GetMask({"Fragment"});
    return mask;
}
