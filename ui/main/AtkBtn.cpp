#include "ui/main/AtkBtn.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "res/GameAtlas.h"
#include "res/TPAtlasManager.h"

namespace {
engine::UIImage* ImageOf(engine::Button* button) {
    if (!button) return nullptr;
    if (auto* image = dynamic_cast<engine::UIImage*>(button->GetTargetGraphic())) return image;
    return button->GetComponent<engine::UIImage>();
}
}  // namespace

void AtkBtn::Register(engine::ComponentRegistry& registry) {
    registry.Add<AtkBtn>("AtkBtn")
        .Field("txtCosume", &AtkBtn::txtCosume)
        .Field("txtLevel", &AtkBtn::txtLevel)
        .Field("btn", &AtkBtn::btn);
}

void AtkBtn::OnCreate() {
    if (engine::UIImage* image = ImageOf(btn.Get())) sptNormal = image->GetSprite();
}

void AtkBtn::OnGold_Changed(const BigInt& gold) { SetBtnState(!isMaxLv && !(gold < price)); }

void AtkBtn::SetBtnState(bool isNormal) {
    engine::Button* button = btn.Get();
    if (!button) return;
    button->SetInteractable(isNormal);
    if (engine::UIImage* image = ImageOf(button))
        image->SetSprite(isNormal ? sptNormal : BaseFramework::TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, "frm07"));
}

void AtkBtn::UpdateText(std::string_view level, std::string_view priceText) {
    if (txtCosume) txtCosume->SetText(priceText);
    if (txtLevel) txtLevel->SetText(level);
}
