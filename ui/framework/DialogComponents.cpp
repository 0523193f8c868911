#include "ui/framework/DialogComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/DialogRoot.h"

namespace BaseFramework::UI {

void RegisterDialogComponents(engine::ComponentRegistry& registry) {
    // A second registration would append every field table again.
    if (registry.Find(std::type_index(typeid(Dialog)))) return;
    Dialog::Register(registry);
    BaseDialog::Register(registry);
    DialogRoot::Register(registry);
}

}  // namespace BaseFramework::UI
