#include "ui/framework/BaseDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIRect.h"

namespace BaseFramework::UI {

void BaseDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<BaseDialog>("BaseDialog").Inherit<Dialog>();
}

void BaseDialog::OnCreate() { Dialog::OnCreate(); }

void BaseDialog::OnEnable() {
    if (engine::UIRect* panel = content.Get()) {
        originScale = panel->GetLocalScale();
        originPos = panel->GetAnchoredPosition();
    }
    Dialog::OnEnable();
}

void BaseDialog::OnDisable() {
    Dialog::OnDisable();
    if (engine::UIRect* panel = content.Get()) {
        panel->SetLocalScale(originScale);
        panel->SetAnchoredPosition(originPos);
    }
}

engine::Tween BaseDialog::GetOpenAnimation() { return {}; }
engine::Tween BaseDialog::GetCloseAnimation() { return {}; }
void BaseDialog::PlayOpenSound() {}
void BaseDialog::PlayCloseSound() {}

}  // namespace BaseFramework::UI
