/*
 * Points the player at one target: FoucsOn passes the target to the mask or hides the mask and
 * finger, while ShowHint places the hint panel by the target's height on screen. The two calls
 * share no state, and each returns without effect when its own mask or panel is missing. A press
 * that reaches the dialog runs the stored callback.
 */
#include "battle/guide/GuideDialog.h"

#include <typeindex>

#include "battle/guide/GuideMask.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/ext/UtilHelper.h"

void GuideDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<GuideDialog>("GuideDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("viewRoot", &GuideDialog::viewRoot)
        .Field("mask", &GuideDialog::mask)
        .Field("hintPanel", &GuideDialog::hintPanel)
        .Field("txtHint", &GuideDialog::txtHint);
}

void GuideDialog::FoucsOn(engine::Transform* tf, int type, bool isUI, float size) {
    GuideMask* m = mask.Get();
    if (!m) return;
    if (type == 7) {
        m->GetSceneObject()->SetActive(false);
        if (m->finger) m->finger->GetSceneObject()->SetActive(false);
        return;
    }
    m->GetSceneObject()->SetActive(true);
    m->SetMat(tf, type, isUI, size);
}

void GuideDialog::ShowHint(const std::string& hint, engine::Transform* target) {
    engine::UIRect* panel = hintPanel.Get();
    if (!panel) return;
    panel->GetSceneObject()->SetActive(!hint.empty() && target);
    if (hint.empty() || !target) return;
    if (engine::UIText* t = txtHint.Get()) t->SetText(hint);
    // Positions in the reference screen, centred.
    const float w = static_cast<float>(engine::Screen::Width()), screenH = static_cast<float>(engine::Screen::Height());
    auto reference = [&](engine::Vec3 p) { return UtilHelper::ScreenToReference({p.x, p.y}, w, screenH); };
    const engine::Vec2 a = reference(target->GetPosition());
    // Half the target's height in reference units, from its bottom-left and top-left corners. A
    // target that is no UIRect keeps 0, so the gap is then measured from its position.
    float half = 0;
    if (auto* r = dynamic_cast<engine::UIRect*>(target)) {
        engine::Vec3 c[4];
        r->GetWorldCorners(c);
        half = (reference(c[1]).y - reference(c[0]).y) * 0.5f;
    }
    const float h = panel->GetSize().y;
    const float top = reference({0, screenH, 0}).y;
    float y = a.y + half + HINT_GAP + h * 0.5f;
    // The panel's centre is y, so its top edge is y + h / 2. With a.y 100, half 40 and h 80, y is
    // 240 and the edge 280; if top is below 300 the panel goes to 100 - 40 - 60 - 40 = -40.
    if (y + h * 0.5f > top - 20) y = a.y - half - HINT_GAP - h * 0.5f;
    panel->SetAnchoredPosition({0, y});
}

void GuideDialog::OnPointerDown(engine::PointerEventData&) {
    if (onPressOutside) {
        // Runs a copy because the callback may clear onPressOutside, as GuideModule::Finish does,
        // which would destroy the function while it runs.
        auto call = onPressOutside;
        call();
    }
}

void RegisterGuideComponents(engine::ComponentRegistry& registry) {
    // The dialog stands for both types, since they are registered together here.
    if (registry.Find(std::type_index(typeid(GuideDialog)))) return;
    GuideMask::Register(registry);
    GuideDialog::Register(registry);
}
