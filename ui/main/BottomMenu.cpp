/*
 * Keeps a row of tabs and a page view on the same index. Both a tab click and a page change end in
 * OnTab_Click, which restyles the old tab, stores the new index and lets OnBottom_Selected style
 * the new tab and move the view. Storing the index before the view moves ends the loop, as a
 * report of that same page finds nothing to change.
 */
#include "ui/main/BottomMenu.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "res/GameAtlas.h"
#include "res/TPAtlasManager.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/main/PageView.h"

void BottomMenu::Register(engine::ComponentRegistry& registry) {
    registry.Add<BottomMenu>("BottomMenu")
        .Field("tbs", &BottomMenu::tbs)
        .Field("defaultIdx", &BottomMenu::defaultIdx)
        .Field("normalSize", &BottomMenu::normalSize)
        .Field("selectedSize", &BottomMenu::selectedSize)
        .Field("fadeTime", &BottomMenu::fadeTime)
        .Field("pageView", &BottomMenu::pageView);
}

void BottomMenu::OnStart() {
    // Both sprites are fetched before the view's first move below, since a page report from it
    // would already restyle a tab.
    sptNormal = BaseFramework::TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, "btn14");
    sptSelected = BaseFramework::TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, "btn13");
    engine::Ref<BottomMenu> self(this);
    for (const engine::Ref<engine::Button>& tab : tbs) {
        if (!tab) continue;
        // The tab's place under its parent is its page: the layout keeps both in one order.
        const int idx = tab->GetTransform()->GetSiblingIndex();
        ButtonExtension::AddClick(tab.Get(), [self, idx] {
            if (BottomMenu* menu = self.Get()) menu->OnTab_Click(idx);
        });
    }
    if (PageView* view = pageView.Get()) {
        // Hooked up before PageTo, so that a report made during the first move can select its tab.
        view->OnPageChanged = [self](int page) {
            if (BottomMenu* menu = self.Get()) menu->OnPageChanged(page);
        };
        view->PageTo(defaultIdx, 0);
    }
}

void BottomMenu::OnTab_Click(int idx) {
    if (idx == selectedIdx) return;
    if (selectedIdx >= 0) OnBottom_UnSelected(selectedIdx);
    selectedIdx = idx;
    OnBottom_Selected(idx);
}

void BottomMenu::OnPageChanged(int pageIdx) {
    if (pageIdx != selectedIdx) OnTab_Click(pageIdx);
}

void BottomMenu::Restyle(int idx, engine::Vec2 size, const std::shared_ptr<engine::Sprite>& sprite) {
    // An index with no tab is passed over, so the view may reach a page that has no button.
    if (idx < 0 || idx >= static_cast<int>(tbs.size()) || !tbs[static_cast<size_t>(idx)]) return;
    engine::Button* tab = tbs[static_cast<size_t>(idx)].Get();
    engine::UIImage* image = tab->GetTargetImage();
    if (!image) return;
    // The size glides over fadeTime while the sprite switches at once.
    if (engine::UIRect* r = image->GetRect()) engine::Tweens::SizeDelta(r, size, fadeTime);
    image->SetSprite(sprite);
}

void BottomMenu::OnBottom_UnSelected(int idx) { Restyle(idx, normalSize, sptNormal); }

void BottomMenu::OnBottom_Selected(int idx) {
    Restyle(idx, selectedSize, sptSelected);
    if (PageView* view = pageView.Get()) view->PageTo(selectedIdx, 0.6f);
}
