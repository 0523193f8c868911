/*
 * Adds the main screen's component types to the registry in one pass, with MainDialog, the dialog
 * that refers to several of the others, at the end.
 */
#include "ui/main/MainScreenComponents.h"

#include <typeindex>

#include "engine/scene/ComponentRegistry.h"
#include "ui/main/AchievementPage.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/AutoToggle.h"
#include "ui/main/BetterSlider.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MainScreenScale.h"
#include "ui/main/MapPage.h"
#include "ui/main/PageView.h"
#include "ui/main/StatsPage.h"
#include "ui/main/ToggleMenu.h"

void RegisterMainScreenComponents(engine::ComponentRegistry& registry) {
    // MainDialog stands for the whole list: once it is found, a repeated call leaves before any
    // type is added twice.
    if (registry.Find(std::type_index(typeid(MainDialog)))) return;
    AtkBtn::Register(registry);
    BetterSlider::Register(registry);
    PageView::Register(registry);
    BottomMenu::Register(registry);
    ToggleMenu::Register(registry);
    StatsPage::Register(registry);
    MapPage::Register(registry);
    AchievementPage::Register(registry);
    AutoToggle::Register(registry);
    MainScreenScale::Register(registry);
    MainDialog::Register(registry);
}
