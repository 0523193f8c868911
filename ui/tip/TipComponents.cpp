/*
 * Adds both tip components to a registry once, taking a registered TipDialog as the sign that both
 * are present.
 */
#include "ui/tip/TipComponents.h"

#include <typeindex>

#include "engine/scene/ComponentRegistry.h"
#include "ui/tip/NumberTip.h"
#include "ui/tip/TipDialog.h"

void RegisterTipComponents(engine::ComponentRegistry& registry) {
    if (registry.Find(std::type_index(typeid(TipDialog)))) return;
    NumberTip::Register(registry);
    TipDialog::Register(registry);
}
