#include "ui/framework/BaseDialog.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "ui/framework/DialogRoot.h"

namespace BaseFramework::UI {
namespace {
// The share of the canvas a grown panel may take at most, on each axis.
constexpr float FIT_SHARE = 0.92f;
}  // namespace

void BaseDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<BaseDialog>("BaseDialog").Inherit<Dialog>();
}

void BaseDialog::OnCreate() { Dialog::OnCreate(); }

void BaseDialog::OnEnable() {
    if (engine::UIRect* panel = content.Get()) {
        originScale = panel->GetLocalScale();
        originPos = panel->GetAnchoredPosition();
        ApplyPanelScale();
    }
    Dialog::OnEnable();
}

float BaseDialog::FittedPanelScale(engine::Vec2 panel, engine::Vec2 canvas, float wanted) {
    if (!(wanted > 0)) return 1;
    if (panel.x <= 0 || panel.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return wanted;
    // A panel that already fits is never pushed past the margin by a larger scale, and one larger
    // than the canvas (a tall panel in a wide, low window) comes down until it fits: its title and
    // its closing button must stay on the screen.
    const float fit = std::min(canvas.x * FIT_SHARE / panel.x, canvas.y * FIT_SHARE / panel.y);
    if (fit < 1) return std::min(wanted, fit);
    return std::min(wanted, std::max(1.0f, fit));
}

void BaseDialog::ApplyPanelScale() {
    engine::UIRect* panel = content.Get();
    if (!panel) return;
    // A panel of fixed size has its size in its size delta; one stretched over its parent has none
    // of its own and only ever shrinks.
    const bool fixed = panel->GetAnchorMin() == panel->GetAnchorMax();
    const engine::Vec2 delta = panel->GetSizeDelta();
    const engine::Vec2 size = fixed ? engine::Vec2{delta.x * originScale.x, delta.y * originScale.y} : engine::Vec2{};
    engine::Vec2 canvas{};
    if (DialogRoot* root = DialogRoot::Instance())
        if (auto* rect = dynamic_cast<engine::UIRect*>(root->GetTransform())) canvas = rect->GetSizeDelta();
    const float scale = fixed ? FittedPanelScale(size, canvas, _panelScale) : std::min(_panelScale, 1.0f);
    panel->SetLocalScale(originScale * scale);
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
