/*
 * Animates one pooled item in one of two ways: as a gold text that rises and fades, or as a lone
 * coin flying between two points. Each start resets what the previous use may have left behind,
 * namely running tweens, alpha, sprite and text. The tween's completion callback then gives the
 * item back to the pool, so callers do not return it themselves.
 */
#include "ui/hud/TextHUD.h"

#include "engine/math/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "res/GameAtlas.h"
#include "res/TPAtlasManager.h"

void TextHUD::Register(engine::ComponentRegistry& registry) {
    registry.Add<TextHUD>("TextHUD")
        .Field("txt", &TextHUD::txt)
        .Field("icon", &TextHUD::icon)
        .Field("canvasGroup", &TextHUD::canvasGroup);
}

void TextHUD::OnCreate() { rect = rectTransform(); }

void TextHUD::FlyCoin(engine::Vec3 from, engine::Vec3 to, float delay, float seconds) {
    engine::UIRect* r = rect.Get();
    if (!r) return;
    engine::Tweens::Kill(r);
    // An item last used as a gold text ended faded to 0, so it has to be made opaque again.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
    if (engine::UIImage* image = icon.Get()) image->SetSprite(BaseFramework::TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, GameAtlas::ICN_COIN));
    if (engine::UIText* text = txt.Get()) text->SetText("");
    r->SetPosition(from);
    // The callback keeps a Ref instead of a bare pointer, because the item may be gone before the
    // flight ends.
    engine::Ref<TextHUD> self(this);
    // Slow off the receipt, fast into the counter: the coins land as it counts.
    engine::Tweens::Move(r, to, seconds).SetDelay(delay).SetEase(engine::Ease::InQuad).OnComplete([self] {
        if (TextHUD* t = self.Get()) t->ReturnToPool();
    });
}

void TextHUD::ShowGoldTxt(const BigInt& num) {
    engine::UIRect* r = rect.Get();
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!r || !group) return;
    group->SetAlpha(1);
    // Texts from one spot spread a little instead of stacking.
    engine::Vec3 p = r->GetLocalPosition();
    p.x += static_cast<float>(engine::Random::Range(-20, 20));
    p.y += static_cast<float>(engine::Random::Range(-40, 40));
    // The offset must be applied before the rise is built, since the target height is read from
    // the shifted position: a text moved to y 60 rises to 160.
    r->SetLocalPosition(p);
    engine::Tweens::Kill(r);
    if (engine::UIImage* image = icon.Get()) image->SetSprite(BaseFramework::TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, GameAtlas::ICN_COIN));
    if (engine::UIText* text = txt.Get()) text->SetText("+" + num.ToUnitFormat());
    engine::Ref<TextHUD> self(this);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.Insert(0, engine::Tweens::AnchoredPositionY(r, r->GetAnchoredPosition().y + RISE, LIFE_SECONDS));
    // The fade starts at 1.6 and lasts 0.4, so it ends together with the rise at 2 seconds.
    sequence.Insert(FADE_AT, engine::Tweens::GroupAlpha(group, 0, LIFE_SECONDS - FADE_AT));
    sequence.SetEase(engine::Ease::OutSine);
    sequence.OnComplete([self] {
        if (TextHUD* t = self.Get()) t->ReturnToPool();
    });
}
