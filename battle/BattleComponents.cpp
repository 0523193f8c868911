/*
 * Passes one registry to the Register function of each of nine battle component types, which add
 * their own names and fields to it, as BombGo does, so a new component type needs its own call
 * here.
 */
#include "battle/BattleComponents.h"

#include "battle/BombGo.h"
#include "battle/BuildingGo.h"
#include "battle/CameraController.h"
#include "battle/CatapultGo.h"
#include "battle/CustomEventListener.h"
#include "battle/EffectGo.h"
#include "battle/ExplosionGo.h"
#include "battle/Fragment.h"
#include "battle/LevelSkyGo.h"

void RegisterBattleComponents(engine::ComponentRegistry& registry) {
    BuildingGo::Register(registry);
    Fragment::Register(registry);
    CatapultGo::Register(registry);
    CustomEventListener::Register(registry);
    BombGo::Register(registry);
    ExplosionGo::Register(registry);
    EffectGo::Register(registry);
    CameraController::Register(registry);
    LevelSkyGo::Register(registry);
}
