/*
 * Drives the tutorial overlay: FoucsOn hands the target to the mask, and ShowHint works out where
 * the finger and the hint panel go. ShowHint converts the target, the screen and the areas to keep
 * clear into the same reference units, lets GuidePlacement choose the spots and applies them. It
 * moves the finger only if that is active at the time.
 */
#include "battle/guide/GuideDialog.h"

#include <typeindex>

#include "battle/guide/GuideMask.h"
#include "battle/guide/GuidePlacement.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/ext/UtilHelper.h"

void GuideDialog::Register(engine::ComponentRegistry& registry) {
    // The quoted names are the keys that content uses for these fields, so renaming one means
    // changing the content too.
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
    // Returns before tf is used, so hiding needs no target. The finger is switched off by itself
    // and does not rely on being under the mask.
    if (type == 7) {
        m->GetSceneObject()->SetActive(false);
        if (m->finger) m->finger->GetSceneObject()->SetActive(false);
        return;
    }
    m->GetSceneObject()->SetActive(true);
    m->SetMat(tf, type, isUI, size);
}

namespace {

// A UI rectangle in reference units from the screen's middle.
engine::Rect ReferenceRect(engine::Transform* t) {
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    auto reference = [&](engine::Vec3 p) { return UtilHelper::ScreenToReference({p.x, p.y}, w, h); };
    if (auto* r = dynamic_cast<engine::UIRect*>(t)) {
        engine::Vec3 c[4];
        // Corners 0 and 2 lie diagonally opposite, which is enough for an upright rectangle. A
        // transform that is no UIRect becomes a point of zero size.
        r->GetWorldCorners(c);
        return engine::Rect::MinMax(reference(c[0]), reference(c[2]));
    }
    const engine::Vec2 p = reference(t->GetPosition());
    return {p.x, p.y, 0, 0};
}

}  // namespace

void GuideDialog::ShowHint(const std::string& hint, engine::Transform* target, const std::vector<engine::Transform*>& keepClear) {
    engine::UIRect* panel = hintPanel.Get();
    if (!target) {
        if (panel) panel->GetSceneObject()->SetActive(false);
        return;
    }
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const engine::Rect screen = engine::Rect::MinMax(UtilHelper::ScreenToReference({0, 0}, w, h),
                                                     UtilHelper::ScreenToReference({w, h}, w, h));
    std::vector<engine::Rect> clear;
    // Null and hidden elements are left out, so they take no room from the hint or the finger.
    for (engine::Transform* t : keepClear)
        if (t && t->GetSceneObject()->IsActiveInHierarchy()) clear.push_back(ReferenceRect(t));
    GuideMask* m = mask.Get();
    engine::UIRect* finger = m ? m->finger.Get() : nullptr;
    // A missing finger or panel counts as zero size, so the other can still be placed.
    const engine::Vec2 fingerSize = finger ? finger->GetSize() : engine::Vec2{};
    const float tipX = finger ? finger->GetPivot().x : 0.5f;
    const engine::Vec2 hintSize = panel ? panel->GetSize() : engine::Vec2{};
    // The target at its rest size, grown to the largest a pulse makes it.
    engine::Rect aim = ReferenceRect(target);
    const float scale = target->GetLocalScale().x;
    // Dividing by the current scale undoes a pulse under way. If TARGET_PULSE were 1.2, a target
    // measured 105 wide at scale 1.05 would become 120. A scale of 0 or below is taken as 1.
    const float grow = GuidePlacement::TARGET_PULSE / (scale > 0 ? scale : 1.0f);
    const engine::Vec2 middle = aim.Center(), size = aim.Size() * grow;
    aim = {middle.x - size.x * 0.5f, middle.y - size.y * 0.5f, size.x, size.y};
    const GuidePlacement place = GuidePlacement::Place(aim, fingerSize, tipX, hintSize, screen, clear);
    // The finger was reached through m, so m is not null here. This comes before the panel checks,
    // so an empty hint still moves the finger.
    if (finger && finger->GetSceneObject()->IsActiveSelf()) m->PlaceFinger(place.tipNear, place.tipFar, place.fingerBelow);
    if (!panel) return;
    panel->GetSceneObject()->SetActive(!hint.empty());
    if (hint.empty()) return;
    if (engine::UIText* t = txtHint.Get()) t->SetText(hint);
    // The centre is measured from the screen's middle, so the panel needs its anchor and pivot in
    // the middle to land there.
    panel->SetAnchoredPosition(place.hint.Center());
}

void GuideDialog::OnPointerDown(engine::PointerEventData&) {
    if (onPressOutside) {
        // Calls a copy, so the callback may replace or clear onPressOutside while it runs.
        auto call = onPressOutside;
        call();
    }
}

void RegisterGuideComponents(engine::ComponentRegistry& registry) {
    // GuideDialog is registered last, so finding it means GuideMask was registered here as well.
    if (registry.Find(std::type_index(typeid(GuideDialog)))) return;
    GuideMask::Register(registry);
    GuideDialog::Register(registry);
}
