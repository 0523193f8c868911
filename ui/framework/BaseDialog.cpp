#include "ui/framework/BaseDialog.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRect.h"
#include "ui/framework/DialogRoot.h"

namespace BaseFramework::UI {
namespace {
// The share of the canvas a grown panel may take at most, on each axis.
constexpr float FIT_SHARE = 0.92f;
// The share of the canvas's height a scrolling panel is cut to: less, as its title bar stands out
// above it and grows with it.
constexpr float SCROLL_SHARE = 0.84f;
}  // namespace

void BaseDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<BaseDialog>("BaseDialog").Inherit<Dialog>();
}

void BaseDialog::OnCreate() { Dialog::OnCreate(); }

void BaseDialog::OnEnable() {
    if (engine::UIRect* panel = content.Get()) {
        originScale = panel->GetLocalScale();
        originPos = panel->GetAnchoredPosition();
        originSize = panel->GetSizeDelta();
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

// Below 100 % the panels shrink only while the smallest text keeps its pixels: a window small
// enough to hold the canvas at its floor already shows that text at the fewest it may take.
float BaseDialog::LegiblePanelScale() {
    if (_panelScale >= 1) return _panelScale;
    const DialogRoot* root = DialogRoot::Instance();
    const auto* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
    const float factor = canvas ? canvas->GetScaleFactor() : 0;
    if (!(factor > 0)) return _panelScale;
    return std::clamp(engine::Screen::SmallestUIScale() / factor, _panelScale, 1.0f);
}

// The panel's vertical scroll view among its children, if it has one.
engine::ScrollRect* BaseDialog::PanelScroll() const {
    engine::UIRect* panel = content.Get();
    if (!panel) return nullptr;
    for (int i = 0; i < panel->GetChildCount(); ++i)
        if (auto* scroll = panel->GetChild(i)->GetSceneObject()->GetComponent<engine::ScrollRect>())
            if (scroll->IsVertical()) return scroll;
    return nullptr;
}

void BaseDialog::ApplyPanelScale() {
    engine::UIRect* panel = content.Get();
    if (!panel) return;
    // A panel of fixed size has its size in its size delta; one stretched over its parent has none
    // of its own and only ever shrinks.
    const bool fixed = panel->GetAnchorMin() == panel->GetAnchorMax();
    if (fixed) panel->SetSizeDelta(originSize);
    const engine::Vec2 size = fixed ? engine::Vec2{originSize.x * originScale.x, originSize.y * originScale.y} : engine::Vec2{};
    engine::Vec2 canvas{};
    if (DialogRoot* root = DialogRoot::Instance())
        if (auto* rect = dynamic_cast<engine::UIRect*>(root->GetTransform())) canvas = rect->GetSizeDelta();
    if (!fixed) {
        panel->SetLocalScale(originScale * std::min(LegiblePanelScale(), 1.0f));
        return;
    }
    // The panel grows about its place, which may be off the canvas's middle: the room is twice the
    // way to the nearer edge on each axis.
    const engine::Vec2 at{panel->GetAnchorMin().x * canvas.x + originPos.x, panel->GetAnchorMin().y * canvas.y + originPos.y};
    canvas = {2 * std::min(at.x, canvas.x - at.x), 2 * std::min(at.y, canvas.y - at.y)};
    if (!PanelScroll() || canvas.y <= 0) {
        panel->SetLocalScale(originScale * FittedPanelScale(size, canvas, LegiblePanelScale()));
        return;
    }
    // A panel that scrolls gives up height rather than size: it takes the scale as far as its width
    // fits and, when it is then too tall, is cut to the canvas's height, its scroll view showing
    // the rest.
    const float scale = FittedPanelScale({size.x, 1}, canvas, LegiblePanelScale());
    panel->SetLocalScale(originScale * scale);
    if (size.y * scale <= canvas.y * FIT_SHARE) return;
    panel->SetSizeDelta({originSize.x, canvas.y * SCROLL_SHARE / (scale * originScale.y)});
}

void BaseDialog::OnDisable() {
    Dialog::OnDisable();
    if (engine::UIRect* panel = content.Get()) {
        panel->SetLocalScale(originScale);
        panel->SetAnchoredPosition(originPos);
        panel->SetSizeDelta(originSize);
    }
}

engine::Tween BaseDialog::GetOpenAnimation() { return {}; }
engine::Tween BaseDialog::GetCloseAnimation() { return {}; }
void BaseDialog::PlayOpenSound() {}
void BaseDialog::PlayCloseSound() {}

}  // namespace BaseFramework::UI
