/*
 * Turns a focus target and a numeric type into an overlay, a bobbing finger and a touch filter.
 * SetMat stores the focus state and works out the target's position twice, in pixels for the
 * shader and in reference units for the UI rectangles, then hands the finger to PlaceFinger.
 * IsRaycastLocationValid later reads that stored state for each touch it is asked about, and Draw
 * refreshes the screen size in the shader. The material must have been copied in OnCreate before
 * SetMat can change the overlay's look.
 */
#include "battle/guide/GuideMask.h"

#include "core/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/ext/UtilHelper.h"

namespace {
constexpr const char* TAG = "GuideMask";

// The UI's world space is the screen's pixel space (bottom-left origin), so a UI object's world
// position is already its screen point; a world object goes through the main camera.
engine::Vec2 ScreenPoint(const engine::Transform* tf, bool isUI) {
    const engine::Vec3 world = tf->GetPosition();
    if (isUI) return {world.x, world.y};
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        BaseFramework::Log::E(TAG, "there is no main camera");
        // Without a camera a world target yields a default point, so callers carry on instead of
        // failing.
        return {};
    }
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

engine::Vec2 AnchoredPos(const engine::Transform* tf, bool isUI) {
    return UtilHelper::ScreenToReference(ScreenPoint(tf, isUI), static_cast<float>(engine::Screen::Width()),
                                         static_cast<float>(engine::Screen::Height()));
}

bool Contains(const engine::UIRect* r, engine::Vec2 p) {
    engine::Vec3 c[4];
    r->GetWorldCorners(c);
    // Corners 0 and 2 serve as the lowest and highest, which holds only for an upright, unflipped
    // rectangle; points on the edge count as inside.
    return p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y;
}
}  // namespace

void GuideMask::Register(engine::ComponentRegistry& registry) {
    registry.Add<GuideMask>("GuideMask")
        .Inherit<engine::UIImage>()
        .Field("btn", &GuideMask::btn)
        .Field("finger", &GuideMask::finger)
        .Field("black", &GuideMask::black)
        .Field("white", &GuideMask::white);
}

void GuideMask::OnCreate() {
    if (GetMaterial()) {
        // Later SetVector and SetColor calls land on this copy, so other users of the source
        // material keep their values.
        mat = std::make_shared<engine::Material>(*GetMaterial());
        SetMaterial(mat);
    } else {
        BaseFramework::Log::E(TAG, "the mask has no material: the focus cannot be shown");
    }
}

void GuideMask::SetMat(engine::Transform* focus, int type, bool ui, float size) {
    Force = type;
    target = focus;
    // Must be set before GetScreenPos_Center below, which reads the member to choose the
    // conversion.
    isUI = ui;
    engine::Vec2 base{0, 0};
    if (focus) {
        const engine::Vec2 a = AnchoredPos(focus, ui);
        const engine::Vec2 c = GetScreenPos_Center(focus);
        // With a null focus this is skipped: v4 keeps its earlier value and is still sent to the
        // shader.
        v4 = {c.x, c.y, size, 0};
        if (btn) {
            // The square's side is half the size: 200 gives 100 by 100.
            btn->SetSizeDelta({size * 0.5f, size * 0.5f});
            btn->SetAnchoredPosition(a);
        }
        base = a;
    }
    const bool showFinger = type == 2 || type == 4 || type == 6;
    if (finger) {
        finger->GetSceneObject()->SetActive(showFinger);
        if (showFinger)
            if (auto* canvas = finger->GetSceneObject()->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(ui ? 50 : 0);
    }
    if (mat) {
        mat->SetVector("_Origin", v4);
        mat->SetColor("_Color", type == 1 || type == 6 ? black : white);
    }
    // For a target at height 50 the tip bobs between 150 and 250.
    if (finger && showFinger) PlaceFinger({base.x, base.y + 100}, {base.x, base.y + 200}, false);
}

void GuideMask::PlaceFinger(engine::Vec2 tipNear, engine::Vec2 tipFar, bool below) {
    if (!finger) return;
    // The bob loops forever, so an earlier one must end before the new position is set, or both
    // would drive the finger.
    engine::Tweens::Kill(finger.Get());
    // The finger's picture points down from its pivot; turned over, it points up.
    finger->SetLocalScale({1, below ? -1.0f : 1.0f, 1});
    finger->SetAnchoredPosition(tipFar);
    // The finger bobs towards its target; under reduced motion it rests halfway there.
    if (ReducedMotion::On())
        finger->SetAnchoredPosition((tipNear + tipFar) * 0.5f);
    else
        engine::Tweens::AnchoredPositionY(finger.Get(), tipNear.y, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
}

engine::Vec2 GuideMask::GetScreenPos_Center(engine::Transform* tf) const {
    const engine::Vec2 p = ScreenPoint(tf, isUI);
    return {p.x - static_cast<float>(engine::Screen::Width() / 2), p.y - static_cast<float>(engine::Screen::Height() / 2)};
}

bool GuideMask::IsRaycastLocationValid(engine::Vec2 sp) {
    // Types 1 and 3 catch every touch and 4 and 5 none; the rest, 0, 2 and 6 among them, go on to
    // the rectangle test.
    if (Force == 1 || Force == 3) return true;
    if (Force == 4 || Force == 5) return false;
    engine::Transform* focus = target.Get();
    if (!focus) return true;
    const engine::UIRect* r = nullptr;
    if (isUI) {
        rect = dynamic_cast<engine::UIRect*>(focus);
        r = rect.Get();
    } else if (btn) {
        // A world target may move: its pass area follows it at every touch.
        btn->SetAnchoredPosition(AnchoredPos(focus, false));
        r = btn.Get();
    }
    // With no rectangle to test, as when a UI target is not a UIRect, the touch is caught
    // everywhere.
    if (!r) return true;
    return !Contains(r, sp);
}

void GuideMask::Draw(const engine::UIDrawContext& context) {
    // Set at each draw, so a changed screen size or pixel scale reaches the shader without another
    // SetMat.
    if (mat)
        mat->SetVector("_Screen", {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()),
                                   context.pixelScale, 0});
    UIImage::Draw(context);
}
