/*
 * Keeps an upgrade button in step with the player's gold. OnCreate saves the authored sprite and
 * font size so that SetBtnState and UpdateText can go back to them; after that each gold change
 * picks between the normal and the greyed look.
 */
#include "ui/main/AtkBtn.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "res/GameAtlas.h"
#include "res/TPAtlasManager.h"
#include "ui/ext/NumberText.h"

void AtkBtn::Register(engine::ComponentRegistry& registry) {
    registry.Add<AtkBtn>("AtkBtn")
        .Field("txtCosume", &AtkBtn::txtCosume)
        .Field("txtLevel", &AtkBtn::txtLevel)
        .Field("btn", &AtkBtn::btn);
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
    // Done before the image is looked up, so a button without an image still turns on and off.
    button->SetInteractable(isNormal);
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
