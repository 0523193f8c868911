/*
 * Gathers the registration of the dialogs and HUD types into one call, passing the same registry
 * to each class's static Register, where that class's name, parent and fields are declared.
 */
#include "ui/dialog/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/dialog/EndingDialog.h"
#include "ui/dialog/GMDialog.h"
#include "ui/dialog/LoadingDialog.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/dialog/ToastDialog.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/hud/HudDialog.h"
#include "ui/hud/TextHUD.h"

// Keeps no state of its own, so a repeated call runs every Register again.
void RegisterScreenComponents(engine::ComponentRegistry& registry) {
    LoadingDialog::Register(registry);
    SettleDialog::Register(registry);
    SettingsDialog::Register(registry);
    MessageBoxDialog::Register(registry);
    ToastDialog::Register(registry);
    GMDialog::Register(registry);
    WelcomeBackDialog::Register(registry);
    EndingDialog::Register(registry);
    HudDialog::Register(registry);
    PlayerTextHud::Register(registry);
    TextHUD::Register(registry);
}
