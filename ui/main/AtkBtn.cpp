#include "ui/main/AtkBtn.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "res/GameAtlas.h"
#include "res/GameSound.h"
#include "res/SoundManager.h"
#include "res/TPAtlasManager.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/ext/NumberText.h"

void AtkBtn::Register(engine::ComponentRegistry& registry) {
    registry.Add<AtkBtn>("AtkBtn")
        .Field("txtCosume", &AtkBtn::txtCosume)
        .Field("txtLevel", &AtkBtn::txtLevel)
        .Field("btn", &AtkBtn::btn)
        .Field("ready", &AtkBtn::ready)
        .Field("txtNext", &AtkBtn::txtNext);
}

void AtkBtn::OnCreate() {
    engine::Button* button = btn.Get();
    if (engine::UIImage* image = button ? button->GetTargetImage() : nullptr) sptNormal = image->GetSprite();
    if (txtCosume) priceFontSize = txtCosume->GetFontSize();
}

// Gold equal to the price is enough: 100 against 100 enables, 99 does not. A newly set price takes
// effect at the next call.
void AtkBtn::OnGold_Changed(const BigInt& gold) { SetBtnState(!isMaxLv && !(gold < price)); }

void AtkBtn::SetBtnState(bool isNormal) {
    engine::Button* button = btn.Get();
    if (!button) return;
    button->SetInteractable(isNormal);
    // Colour alone does not tell every player the card can be bought: the sign says it too.
    if (ready) ready->GetSceneObject()->SetActive(isNormal);
    engine::UIImage* image = button->GetTargetImage();
    if (!image) return;
    // Every gold change comes here: the greyed frame is looked up once, not at each change.
    if (!isNormal && !sptDisabled) sptDisabled = BaseFramework::TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, GameAtlas::FRM_DISABLED);
    image->SetSprite(isNormal ? sptNormal : sptDisabled);
}

void AtkBtn::UpdateText(std::string_view level, std::string_view priceText) {
    if (txtCosume) NumberText::Show(txtCosume.Get(), priceText, priceFontSize);
    if (txtLevel) txtLevel->SetText(level);
}

void AtkBtn::SetNextText(std::string_view text) {
    if (!txtNext) return;
    txtNext->SetText(text);
    txtNext->GetSceneObject()->SetActive(!text.empty());
}

namespace {

// Out to `peak` and back to the rest size; an earlier moment still running is cut short first,
// so that quick purchases never leave the card grown.
void Bounce(engine::Transform* t, float peak) {
    engine::Tweens::Kill(t);
    t->SetLocalScale({1, 1, 1});
    engine::Sequence bounce = engine::Tweens::NewSequence();
    bounce.Append(engine::Tweens::LocalScale(t, peak, AtkBtn::MOMENT_SECONDS * 0.35f).SetEase(engine::Ease::OutQuad));
    bounce.Append(engine::Tweens::LocalScale(t, 1.0f, AtkBtn::MOMENT_SECONDS * 0.65f).SetEase(engine::Ease::OutBack));
}

}  // namespace

void AtkBtn::PlayBought() {
    BaseFramework::SoundManager::PlaySound(GameSound::LEVEL_UP);
    if (ReducedMotion::On()) return;
    Bounce(GetTransform(), PUNCH_SCALE);
    if (txtLevel) Bounce(txtLevel->GetTransform(), POP_SCALE);
}
