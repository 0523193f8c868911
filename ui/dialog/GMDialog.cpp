/*
 * Registers the panel by name as a BaseDialog, adding no fields.
 */
#include "ui/dialog/GMDialog.h"

#include "engine/scene/ComponentRegistry.h"

void GMDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<GMDialog>("GMDialog").Inherit<BaseFramework::UI::BaseDialog>();
}
