/*
 * Grows the main screen's top bar, pages and upgrade cards with the legible panel scale and
 * narrows what would no longer fit. OnUpdate watches the scale and the canvas size: a change runs
 * Apply over the top bar, the pages and then the texts, and between changes only the texts are
 * fitted again on a timer. Restore and ReflowText remember the authored geometry and font sizes,
 * so a ratio works on those and not on the last pass's result. A size set on a scaled rect is in
 * its own units, hence the divisions by scale.
 */
#include "ui/main/MainScreenScale.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/framework/BaseDialog.h"
#include "ui/main/AchievementPage.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MapPage.h"
#include "ui/main/StatsPage.h"

namespace {
// Units kept clear between the gold panel and the buttons beside it.
constexpr float GOLD_GAP = 10;
// The share of its box a shrunk text takes: its outline and the frames around keep clear.
constexpr float FIT_SHARE = 0.92f;
// How often the texts are fitted to their boxes again (their words change as the game runs).
constexpr float FIT_SECONDS = 0.25f;

// Null for a null transform as well as for one that is no UIRect, so the result of a failed Find
// can be passed straight in.
engine::UIRect* RectOf(engine::Transform* t) { return dynamic_cast<engine::UIRect*>(t); }
}  // namespace

void MainScreenScale::Register(engine::ComponentRegistry& registry) { registry.Add<MainScreenScale>("MainScreenScale"); }

// How much higher the pages may get: what the battle's share and the bars leave, over the page's
// height, between 1 and scale. With 900 units of room, a page of 600 and scale 2 it is 1.5; at
// scale 1.2 it stops at 1.2. The guard also keeps the clamp's lower bound from passing its upper
// one.
float MainScreenScale::PageGrowth(float scale, float canvasHeight, float bars, float pageHeight) {
    if (!(pageHeight > 0) || !(scale > 1)) return 1;
    const float room = canvasHeight * (1 - BATTLE_SHARE) - bars;
    return std::clamp(room / pageHeight, 1.0f, scale);
}

void MainScreenScale::ScrollOnlyWhenTaller(engine::UIRect* content) {
    engine::Transform* holder = content ? content->GetParent() : nullptr;
    auto* scroll = holder ? holder->GetSceneObject()->GetComponent<engine::ScrollRect>() : nullptr;
    engine::UIRect* view = scroll ? scroll->GetViewport() : nullptr;
    if (!view || scroll->GetContent() != content) return;
    // The half unit absorbs rounding, so a list exactly as high as its view does not scroll.
    const bool taller = content->GetSizeDelta().y > view->GetRect().height + 0.5f;
    if (taller == scroll->IsEnabled()) return;
    scroll->SetEnabled(taller);
    if (!taller) {
        scroll->StopMovement();
        // A list left scrolled would stay there, since the disabled scroll no longer moves it; it
        // goes back to the top.
        content->SetAnchoredPosition({content->GetAnchoredPosition().x, 0});
    }
}

MainDialog* MainScreenScale::Main() const { return GetComponent<MainDialog>(); }

void MainScreenScale::OnUpdate() {
    engine::UIRect* rect = RectOf(GetTransform());
    if (!rect) return;
    const engine::Vec2 screen{rect->GetRect().width, rect->GetRect().height};
    const float scale = BaseFramework::UI::BaseDialog::LegiblePanelScale();
    // The width decides the gold panel's room and the height that of the pages, so a resize alone
    // needs a new layout too.
    if (scale != _scale || screen != _screen) {
        _scale = scale;
        _screen = screen;
        Apply(scale);
        return;
    }
    _sinceFit += engine::Time::unscaledDeltaTime();
    if (_sinceFit >= FIT_SECONDS) FitTexts();
}

// The first call for a rect records its geometry, so it must come before anything here changes
// that rect; later calls put the record back. The result is a copy because further calls may grow
// _authored and move its entries.
MainScreenScale::Authored MainScreenScale::Restore(engine::UIRect* rect) {
    auto it = std::find_if(_authored.begin(), _authored.end(), [&](const Authored& a) { return a.rect.Get() == rect; });
    if (it == _authored.end()) {
        _authored.push_back({engine::Ref<engine::UIRect>(rect), rect->GetAnchoredPosition(), rect->GetSizeDelta(), rect->GetLocalScale()});
        return _authored.back();
    }
    rect->SetAnchoredPosition(it->position);
    rect->SetSizeDelta(it->size);
    rect->SetLocalScale(it->scale);
    return *it;
}

// Records a text's font size at first sight and puts it back afterwards, undoing FitTexts. The
// floor is the share of that size the text may shrink to, renewed each time because it follows the
// scale.
void MainScreenScale::ReflowText(engine::Transform* t, float floor) {
    auto* text = t->GetSceneObject()->GetComponent<engine::UIText>();
    if (!text) return;
    auto it = std::find_if(_texts.begin(), _texts.end(), [&](const AuthoredText& a) { return a.text.Get() == text; });
    if (it == _texts.end()) {
        _texts.push_back({engine::Ref<engine::UIText>(text), text->GetFontSize(), floor});
        return;
    }
    text->SetFontSize(it->size);
    it->floor = floor;
}

// The pages lay out their own tiles, chips and rows from a template: the containers narrow and
// the row template reflows, the clones follow from it.
void MainScreenScale::Reflow(engine::UIRect* rect, float ratio, float floor) {
    MainDialog* main = Main();
    const MapPage* map = main ? main->mapPage.Get() : nullptr;
    const AchievementPage* achievements = main ? main->achievementPage.Get() : nullptr;
    for (engine::Transform* child : rect->GetChildren()) {
        ReflowText(child, floor);
        engine::UIRect* c = RectOf(child);
        if (!c) continue;
        if (achievements && c->GetParent() == achievements->rows.Get() && c != achievements->row.Get()) continue;
        // Equal anchors mean a width of its own, which has to be narrowed here; a stretched child
        // already follows its parent. At ratio 0.8 a width of 100 becomes 80 on every pass, never
        // 64.
        const bool fixed = c->GetAnchorMin().x == c->GetAnchorMax().x;
        if (fixed) {
            const Authored a = Restore(c);
            c->SetAnchoredPosition({a.position.x * ratio, a.position.y});
            c->SetSizeDelta({a.size.x * ratio, a.size.y});
        }
        if (map && (c == map->tiles.Get() || c == map->maps.Get())) continue;
        Reflow(c, ratio, floor);
    }
}

void MainScreenScale::FitTextsUnder(engine::Transform* t, float floor) {
    for (engine::Transform* child : t->GetChildren()) {
        ReflowText(child, floor);
        FitTextsUnder(child, floor);
    }
}

// Shrinks the texts that run past their boxes, never below their size at 100 %.
void MainScreenScale::FitTexts() {
    _sinceFit = 0;
    // Entries whose text is gone, such as those of replaced rows, would otherwise pile up.
    std::erase_if(_texts, [](const AuthoredText& a) { return !a.text.Get(); });
    for (const AuthoredText& a : _texts) {
        engine::UIText* text = a.text.Get();
        auto* rect = text ? RectOf(text->GetTransform()) : nullptr;
        if (!rect || !text->GetSceneObject()->IsActiveInHierarchy() || a.floor >= 1) continue;
        const float box = rect->GetRect().width * FIT_SHARE, wide = text->GetPreferredWidth();
        const int least = static_cast<int>(std::ceil(static_cast<float>(a.size) * a.floor));
        const int size = text->GetFontSize();
        // At scale 2 the floor is 0.5, so a text of size 30 may go down to 15. In a box of 100 it
        // gets 92: a width of 115 gives size 24, while 230 would give 12 and stops at 15.
        if (!(wide > box) || size <= least || box <= 0) continue;
        text->SetFontSize(std::max(least, static_cast<int>(std::floor(static_cast<float>(size) * box / wide))));
    }
}

void MainScreenScale::Apply(float scale) {
    MainDialog* main = Main();
    engine::UIRect* rect = RectOf(GetTransform());
    if (!main || !rect || !(scale > 0)) return;
    TopBar(*main, scale, rect->GetRect().width);
    Pages(*main, scale, rect->GetRect().height);
    // Last, because the texts are measured against the boxes just resized, from the full sizes
    // ReflowText put back.
    FitTexts();
}

// The buttons grow about their corners; the gold panel grows about its place at the top's middle
// and gives up width to keep clear of them.
void MainScreenScale::TopBar(MainDialog& main, float scale, float width) {
    float side = 0;
    for (engine::Button* button : {main.btnSetting.Get(), main.btnRemoveAD.Get()}) {
        engine::UIRect* r = button ? RectOf(button->GetTransform()) : nullptr;
        if (!r) continue;
        const Authored a = Restore(r);
        r->SetAnchoredPosition(a.position * scale);
        r->SetLocalScale(a.scale * scale);
        // The reach of the wider button counts for both sides, as the panel stays in the middle. A
        // button at 60, 80 wide, reaches 150 at scale 1.5.
        side = std::max(side, (std::fabs(a.position.x) + a.size.x * 0.5f) * scale);
    }
    engine::UIRect* gold = main.txtGold ? RectOf(main.txtGold->GetTransform()->GetParent()) : nullptr;
    if (!gold) return;
    const Authored a = Restore(gold);
    // With that reach and a width of 720, 400 units stay free, about 267 before scaling. The panel
    // never goes under half its authored width, even if the gap is lost.
    const float across = std::clamp((width - 2 * (side + GOLD_GAP)) / scale, a.size.x * 0.5f, a.size.x);
    gold->SetAnchoredPosition({a.position.x, a.position.y * scale});
    gold->SetLocalScale(a.scale * scale);
    gold->SetSizeDelta({across, a.size.y});
    Reflow(gold, across / a.size.x, 1 / scale);
}

void MainScreenScale::Pages(MainDialog& main, float scale, float height) {
    engine::Transform* own = GetTransform();
    engine::UIRect* view = RectOf(own->Find("PageView"));
    engine::UIRect* collect = RectOf(own->Find("Collect"));
    auto* scroll = view ? view->GetSceneObject()->GetComponent<engine::ScrollRect>() : nullptr;
    engine::UIRect* pages = scroll ? scroll->GetContent() : nullptr;
    if (!view || !collect || !pages) return;
    const Authored a = Restore(view);
    const float authoredHeight = a.size.y;
    // Reads Collect's y as negative downwards and the view's as upwards: at -100, 40 high, with
    // the view at 120, the bars take 260.
    const float bars = -collect->GetAnchoredPosition().y + collect->GetSizeDelta().y + a.position.y;
    const float grown = authoredHeight * PageGrowth(scale, height, bars, authoredHeight);
    view->SetSizeDelta({a.size.x, grown});
    const float pageWidth = a.size.x;
    for (engine::Transform* page : pages->GetChildren()) {
        engine::UIRect* panel = RectOf(page->Find("Panel"));
        if (!panel) continue;
        const Authored p = Restore(panel);
        const float across = std::min(p.size.x, pageWidth * PAGE_SHARE / scale);
        // The margin around the panel stays as authored. For a view of 600 grown to 900 and a
        // panel of 500 at scale 2, (900 - 100) / 2 gives 400, drawn 800 high.
        const float high = std::min(p.size.y, (grown - (authoredHeight - p.size.y)) / scale);
        panel->SetLocalScale(p.scale * scale);
        panel->SetSizeDelta({across, high});
        Reflow(panel, across / p.size.x, 1 / scale);
        // What is in the panel keeps its distance from the top; its list gives up the height.
        const float lost = p.size.y - high;
        for (engine::Transform* child : panel->GetChildren()) {
            engine::UIRect* c = RectOf(child);
            if (!c || lost <= 0) continue;
            // A child at least half the panel's authored height counts as the list. If the panel
            // loses 100, a list of 400 becomes 300, and a title moves down 50, because the top
            // edge of a panel shrinking about its middle comes down by half the loss.
            if (c->GetSizeDelta().y >= p.size.y * 0.5f)
                c->SetSizeDelta({c->GetSizeDelta().x, c->GetSizeDelta().y - lost});
            else
                c->SetAnchoredPosition({c->GetAnchoredPosition().x, c->GetAnchoredPosition().y - lost * 0.5f});
        }
    }
    // The cards grow as far as the page is high, and stay narrow enough to stand side by side.
    for (AtkBtn* card : {main.atkPower.Get(), main.atkSpeed.Get(), main.atkNum.Get()}) {
        engine::UIRect* r = card ? RectOf(card->GetTransform()) : nullptr;
        if (!r) continue;
        const Authored c = Restore(r);
        // A card of 400 in that same view may fill 900 - 200, so it grows by 1.75 at scale 2, but
        // only by 1.5 at scale 1.5.
        const float grow = std::min(scale, std::max(1.0f, (grown - (authoredHeight - c.size.y)) / c.size.y));
        const float across = std::min(c.size.x, CARD_ROOM / grow);
        r->SetLocalScale(c.scale * grow);
        r->SetSizeDelta({across, c.size.y});
        // The text floor follows the card's own growth, which can be less than scale.
        Reflow(r, across / c.size.x, 1 / grow);
    }
    // Only now do the panels have their final height, which the view is compared with.
    if (StatsPage* stats = main.statsPage.Get()) ScrollOnlyWhenTaller(stats->Rows());
    if (AchievementPage* achievements = main.achievementPage.Get()) {
        // Must run before FitTexts: the template's texts are at full size here, and rows made
        // after shrinking would take the smaller size as their authored one.
        achievements->Rebuild();
        // The rows made again from the template fit their texts as it does.
        for (const engine::Ref<engine::UIRect>& row : achievements->RowObjects())
            if (engine::UIRect* r = row.Get()) FitTextsUnder(r, 1 / scale);
    }
    // Reflow narrows the map's containers without entering them, so the page is refreshed once
    // their width is set.
    if (MapPage* map = main.mapPage.Get()) map->RefreshNumbers();
}
