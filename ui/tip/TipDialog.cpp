/*
 * Runs the tip panel through static calls that look the dialog up in DialogManager. ShowFor opens
 * it, records the owner and lets Place size and position it; Refresh places new text at the point
 * kept from the last placement. HideFor, IsShowingFor and Refresh go through Showing, so a panel
 * that is already closing counts as absent.
 */
#include "ui/tip/TipDialog.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "ui/framework/DialogManager.h"
#include "ui/tip/NumberTip.h"

using BaseFramework::UI::DialogManager;

void TipDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<TipDialog>("TipDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("panel", &TipDialog::panel)
        .Field("txtValue", &TipDialog::txtValue);
}

TipDialog* TipDialog::Showing() {
    TipDialog* tip = DialogManager::GetDialog<TipDialog>();
    if (!tip || !tip->GetSceneObject()->IsActiveInHierarchy() || tip->IsClosingForGood()) return nullptr;
    if (tip->dialogStatus == BaseFramework::UI::DialogStatus::Closing || tip->dialogStatus == BaseFramework::UI::DialogStatus::Closed)
        return nullptr;
    return tip;
}

void TipDialog::ShowFor(NumberTip* owner, const std::string& text, engine::Vec2 screenPoint) {
    TipDialog* tip = DialogManager::Open<TipDialog>(LAYER);
    if (!tip) return;
    tip->_owner = owner;
    tip->Place(text, screenPoint);
}

void TipDialog::HideFor(const NumberTip* owner) {
    // After a ShowFor for another owner the match fails, so a late hide from the earlier one
    // leaves the newer value open.
    if (TipDialog* tip = Showing())
        if (tip->_owner.Get() == owner) tip->Close();
}

bool TipDialog::IsShowingFor(const NumberTip* owner) {
    const TipDialog* tip = Showing();
    // The null check matters because an empty _owner would otherwise equal a null owner.
    return tip && owner && tip->_owner.Get() == owner;
}

void TipDialog::Refresh(const std::string& text) {
    if (TipDialog* tip = Showing()) tip->Place(text, tip->_point);
}

void TipDialog::Place(const std::string& text, engine::Vec2 screenPoint) {
    _point = screenPoint;
    engine::UIRect* p = panel.Get();
    engine::UIText* t = txtValue.Get();
    auto* area = p ? dynamic_cast<engine::UIRect*>(p->GetParent()) : nullptr;
    if (!p || !t || !area) return;
    t->SetText(text);
    // Measured after SetText, so the size follows the new text.
    const engine::Vec2 size{t->GetPreferredWidth() + 2 * PAD_X, t->GetPreferredHeight() + 2 * PAD_Y};
    p->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot at the lower-left corner, x and y below are that corner's position.
    p->SetPivot({0, 0});
    p->SetSizeDelta(size);
    // Canvas units of the full-screen area, its origin at its pivot.
    engine::Vec2 at;
    if (!area->ScreenPointToLocalPoint(screenPoint, at)) return;
    const engine::Rect bounds = area->GetRect();
    const float left = bounds.x + MARGIN, bottom = bounds.y + MARGIN;
    const float right = bounds.x + bounds.width - MARGIN, top = bounds.y + bounds.height - MARGIN;
    float x = at.x + OFFSET;
    // With right at 952, at.x 900 and a width of 200, 924 + 200 passes the edge, so x becomes 900
    // - 24 - 200 = 676.
    if (x + size.x > right) x = at.x - OFFSET - size.x;
    float y = at.y + OFFSET;
    if (y + size.y > top) y = at.y - OFFSET - size.y;
    // std::clamp needs ordered bounds; the inner max keeps them so when the panel is wider than
    // the space, and the left edge then wins.
    x = std::clamp(x, left, std::max(left, right - size.x));
    y = std::clamp(y, bottom, std::max(bottom, top - size.y));
    // The anchor is the area's middle, which is where its local origin lies for a centred pivot.
    const engine::Vec2 middle{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
    p->SetAnchoredPosition({x - middle.x, y - middle.y});
}

void TipDialog::OnUpdate() {
    BaseDialog::OnUpdate();
    engine::UISystem* ui = engine::UISystem::For(GetSceneObject()->GetWorld());
    const engine::PointerEventData* mouse = ui ? ui->GetPointer(0) : nullptr;
    if (mouse && mouse->pressed) Close();
}
