/*
 * Shows pooled gold texts and coins, either on a full-screen dialog layer or on a host standing in
 * the world. Both hosts take items through PopText, which applies the child limit and readies the
 * item, and then hand them to TextHUD, which animates them and returns them to the pool. A gold
 * text must be placed before ShowGoldTxt is called, because its rise starts from where it stands.
 */
#include "ui/hud/HudDialog.h"

#include "core/pool/PoolHelper.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "ui/ext/UtilHelper.h"
#include "ui/hud/TextHUD.h"

namespace {

/// A text from the pool, active and under `parent` at identity scale; nullptr when the parent is full.
TextHUD* PopText(engine::Transform* parent) {
    // Counts all children of the parent, whatever they are, so other objects under it use up the
    // limit too.
    if (parent->GetChildCount() >= HudDialog::MAX_CHILDREN) return nullptr;
    // Initialising again is free; it covers a gain arriving before the host's first frame.
    BaseFramework::PoolHelper::InitPool<TextHUD>(TextHUD::POOL_NAME, TextHUD::POOL_PATH);
    TextHUD* text = BaseFramework::PoolHelper::Pop<TextHUD>();
    if (!text) return nullptr;
    text->GetSceneObject()->SetActive(true);
    text->GetTransform()->SetParent(parent, false);
    text->GetTransform()->SetLocalScale({1, 1, 1});
    return text;
}

}  // namespace

void HudDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<HudDialog>("HudDialog").Inherit<BaseFramework::UI::BaseDialog>();
}

void HudDialog::OnCreate() {
    BaseDialog::OnCreate();
    Instance = this;
}

void HudDialog::OnStart() {
    Instance = this;
    BaseFramework::PoolHelper::InitPool<TextHUD>(TextHUD::POOL_NAME, TextHUD::POOL_PATH);
}

void HudDialog::ShowGoldHud(const BigInt& num, engine::Vec3 pos) {
    TextHUD* text = PopText(GetTransform());
    if (!text) return;
    if (auto* r = dynamic_cast<engine::UIRect*>(text->GetTransform()))
        r->SetAnchoredPosition(UtilHelper::GetAnchoredPos(pos, false));
    // The pool is shared with PlayerTextHud, which turns its texts to the camera's angle, so the
    // rotation is cleared here.
    text->GetTransform()->SetLocalRotation(engine::Quat::Identity());
    text->ShowGoldTxt(num);
}

void HudDialog::FlyCoins(engine::Transform* parent, engine::Vec3 from, engine::Vec3 to, int count, float seconds) {
    if (!parent || count <= 0) return;
    // The first sets off at once and the last lands when the time is up: the flights overlap.
    const float flight = seconds * 0.6f, gap = count > 1 ? (seconds - flight) / static_cast<float>(count - 1) : 0;
    // With seconds 1 and count 5, flight is 0.6 and gap 0.1: the delays run from 0 to 0.4 and the
    // last coin lands at 1. A single coin lands at 0.6.
    for (int i = 0; i < count; ++i) {
        TextHUD* coin = PopText(parent);
        // When no item can be had the batch ends here: coins already sent fly on, the rest are
        // dropped.
        if (!coin) return;
        coin->GetTransform()->SetLocalRotation(engine::Quat::Identity());
        coin->FlyCoin(from, to, gap * static_cast<float>(i), flight);
    }
}

void PlayerTextHud::Register(engine::ComponentRegistry& registry) {
    registry.Add<PlayerTextHud>("PlayerTextHud");
}

void PlayerTextHud::OnStart() {
    Instance = this;
    // Read once, so texts do not follow later camera turns; without a main camera the angle keeps
    // its initial value.
    if (engine::Camera* camera = engine::Camera::Main()) cameraAngle = camera->GetTransform()->GetRotation();
    BaseFramework::PoolHelper::InitPool<TextHUD>(TextHUD::POOL_NAME, TextHUD::POOL_PATH);
}

void PlayerTextHud::ShowGoldHud(const BigInt& num, engine::Vec3 pos) {
    TextHUD* text = PopText(GetTransform());
    if (!text) return;
    text->GetTransform()->SetPosition(pos);
    text->GetTransform()->SetLocalRotation(cameraAngle);
    text->ShowGoldTxt(num);
}
