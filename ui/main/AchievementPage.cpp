/*
 * Fills a scrolling list with one row object per achievement, cloned from a template row, and
 * keeps it current at little cost. Refresh does the work: when the number of achievements differs
 * from what is shown it lays out and writes the whole list, then it compares state and progress
 * with the cached _shown and _progress and rewrites the rows that moved. Index i means the same
 * achievement in _rows, _shown, _progress and the module's list. OnEnable and OnUpdate decide when
 * Refresh runs; Rebuild empties the caches to force the full layout.
 */
#include "ui/main/AchievementPage.h"

#include <charconv>

#include <algorithm>

#include "battle/achieve/AchievementModule.h"
#include "battle/BattleModule.h"
#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace {
constexpr engine::Color EARNED_TINT{0.30f, 0.69f, 0.31f, 0.28f};
constexpr engine::Color AHEAD_TINT{0.35f, 0.23f, 0.10f, 0.09f};

// Null when the path or its text component is absent; callers test for it, so a row may lack some
// of its parts.
engine::UIText* TextAt(engine::UIRect* row, const char* path) {
    engine::Transform* t = row->Find(path);
    return t ? t->GetSceneObject()->GetComponent<engine::UIText>() : nullptr;
}
}  // namespace

void AchievementPage::Register(engine::ComponentRegistry& registry) {
    registry.Add<AchievementPage>("AchievementPage")
        .Field("txtTitle", &AchievementPage::txtTitle)
        .Field("list", &AchievementPage::list)
        .Field("rows", &AchievementPage::rows)
        .Field("row", &AchievementPage::row)
        .Field("rowHeight", &AchievementPage::rowHeight);
}

namespace {
// The casts drop the fraction: a progress of 12.9 towards 50 reads as 12 of 50, while the bar
// still uses the exact value.
std::string StateText(bool earned, double now, double target) {
    if (earned) return LocalizationManager::Instance().Get(AchievementPage::EARNED_KEY);
    return BigInt::BigInt2UnitFormat(std::to_string(static_cast<long long>(now))) + " / " +
           BigInt::BigInt2UnitFormat(std::to_string(static_cast<long long>(target)));
}

// A target of zero or less gives 0 instead of a division by zero. Progress beyond the target of an
// unearned row gives more than 1, which WriteRow clamps.
float Fraction(bool earned, double now, double target) { return earned ? 1.0f : static_cast<float>(target > 0 ? now / target : 0); }
}  // namespace

std::vector<AchievementPage::Row> AchievementPage::Rows() {
    std::vector<Row> out;
    const auto* maps = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    if (!maps) return out;
    AchievementModule& module = *AchievementModule::instance();
    // Taken once, so that all rows are measured against the same facts.
    const AchievementFacts facts = module.Facts();
    for (const AchievementDef& def : module.List()) {
        Row r;
        r.name = Achievements::Title(def);
        r.description = Achievements::Description(def);
        r.earned = AchievementModule::IsEarned(def.id);
        const double now = Achievements::Progress(def, facts, *maps);
        r.fraction = Fraction(r.earned, now, def.target);
        r.state = StateText(r.earned, now, def.target);
        out.push_back(std::move(r));
    }
    return out;
}

void AchievementPage::OnEnable() {
    // Recorded here so that the next OnUpdate does not take the page for newly arrived and refresh
    // it a second time.
    _wasOnScreen = OnScreen();
    Refresh();
}

// Clearing _shown makes its size differ from a non-empty list's, which sends Refresh through
// cloning and layout again.
void AchievementPage::Rebuild() {
    for (const engine::Ref<engine::UIRect>& r : _rows)
        if (engine::UIRect* rect = r.Get()) GetWorld().Destroy(rect->GetSceneObject());
    _rows.clear();
    _shown.clear();  // every row is written anew
    Refresh();
}

// The page view keeps every page active and slides the others off the screen: rows nobody sees
// are not rewritten, and the page catches up the moment it slides back.
void AchievementPage::OnUpdate() {
    // Unscaled time keeps the refresh at its pace when game time is slowed or stopped.
    _sinceRefresh += engine::Time::unscaledDeltaTime();
    const bool onScreen = OnScreen();
    const bool cameIntoView = onScreen && !_wasOnScreen;
    _wasOnScreen = onScreen;
    if (!cameIntoView && (!onScreen || _sinceRefresh < REFRESH_SECONDS)) return;
    Refresh();
}

bool AchievementPage::OnScreen() const {
    const auto* page = dynamic_cast<const engine::UIRect*>(GetSceneObject()->GetTransform());
    if (!page) return true;
    const engine::Rect r = page->GetWorldRect();
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    // The comparisons are strict, so a page that merely touches an edge is off screen: at a width
    // of 1080, a page spanning 1080 to 2160 fails XMin < w.
    return r.XMax() > 0 && r.XMin() < w && r.YMax() > 0 && r.YMin() < h;
}

// Titles and descriptions never change while the game runs, and most progress holds still
// between two refreshes: a row's texts are rebuilt only when its progress or its state moved,
// so that a page left open costs no text formatting.
void AchievementPage::Refresh() {
    _sinceRefresh = 0;
    if (!row || !rows) return;
    const auto* maps = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    AchievementModule& module = *AchievementModule::instance();
    // Without map data the list counts as empty, so rows shown earlier fail the size check below
    // and are hidden.
    static const std::vector<AchievementDef> none;
    const std::vector<AchievementDef>& list = maps ? module.List() : none;
    engine::World& world = GetSceneObject()->GetWorld();
    if (_shown.size() != list.size()) {
        _shown = Rows();
        // -1 differs from any progress of zero or more, so the loop at the end visits these rows
        // once and stores their real progress.
        _progress.assign(_shown.size(), -1);
        row->GetSceneObject()->SetActive(false);
        // Row objects are reused, not destroyed, when the list shrinks: going from 12 to 10, the
        // last two are switched off below and kept.
        while (_rows.size() < _shown.size()) {
            engine::SceneObject* clone = world.Instantiate(*row->GetSceneObject(), rows.Get());
            _rows.emplace_back(dynamic_cast<engine::UIRect*>(clone->GetTransform()));
        }
        // The content is as tall as its rows, so the scroll view knows how far it goes.
        const engine::Vec2 size = rows->GetSizeDelta();
        rows->SetSizeDelta({size.x, rowHeight * static_cast<float>(_shown.size()) + 4});
        // Rows run downwards from the template's own position: with top at -2 and a row height of
        // 70, row 3 sits at -212.
        const float top = row->GetAnchoredPosition().y;
        for (std::size_t i = 0; i < _rows.size(); ++i) {
            engine::UIRect* r = _rows[i].Get();
            if (!r) continue;
            r->GetSceneObject()->SetActive(i < _shown.size());
            if (i < _shown.size()) r->SetAnchoredPosition({0, top - rowHeight * static_cast<float>(i)});
        }
        _earned = 0;
        for (std::size_t i = 0; i < _shown.size(); ++i) {
            _earned += _shown[i].earned;
            WriteRow(i, true);
        }
        WriteTitle();
    }
    if (!maps) return;
    const AchievementFacts facts = module.Facts();
    bool earnedChanged = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AchievementDef& def = list[i];
        Row& shown = _shown[i];
        const bool earned = AchievementModule::IsEarned(def.id);
        const double now = Achievements::Progress(def, facts, *maps);
        if (earned == shown.earned && now == _progress[i]) continue;
        const bool earnedMoved = earned != shown.earned;
        earnedChanged |= earnedMoved;
        shown.earned = earned;
        shown.fraction = Fraction(earned, now, def.target);
        // An earned row's text does not depend on progress, so it is formatted again only when the
        // state itself moves.
        if (earnedMoved || !earned) shown.state = StateText(earned, now, def.target);
        _progress[i] = now;
        WriteRow(i, earnedMoved);
    }
    // The title depends on the earned count and the total alone, so plain progress leaves it
    // untouched.
    if (earnedChanged) {
        _earned = 0;
        for (const Row& r : _shown) _earned += r.earned;
        WriteTitle();
    }
}

void AchievementPage::WriteRow(std::size_t i, bool withName) {
    engine::UIRect* r = i < _rows.size() ? _rows[i].Get() : nullptr;
    if (!r) return;
    const Row& data = _shown[i];
    if (withName) {
        if (auto* image = r->GetSceneObject()->GetComponent<engine::UIImage>()) image->SetColor(data.earned ? EARNED_TINT : AHEAD_TINT);
        if (engine::UIText* t = TextAt(r, "TxtName")) {
            // The mark is three bytes in UTF-8 and the space one, which is the 4 of
            // EARNED_MARK_ROOM.
            _scratch.assign(data.earned ? "✓ " : "").append(data.name);
            // The room of an earned name from the first writing: earning it then allocates nothing.
            t->ReserveText(data.name.size() + EARNED_MARK_ROOM);
            t->SetText(_scratch);
        }
        if (engine::UIText* t = TextAt(r, "TxtDesc")) t->SetText(data.description);
    }
    if (engine::UIText* t = TextAt(r, "TxtState")) t->SetText(data.state);
    // The bar's length is the right anchor, a share of the parent's width: 0.25 puts the fill's
    // right anchor a quarter of the way along.
    if (engine::Transform* f = r->Find("Bar/Fill"))
        if (auto* fill = dynamic_cast<engine::UIRect*>(f)) fill->SetAnchorMax({std::clamp(data.fraction, 0.0f, 1.0f), 1});
}

void AchievementPage::WriteTitle() {
    if (!txtTitle) return;
    LocalizationManager::Instance().GetTo(TITLE_KEY, _pattern);
    // A 64-bit count has at most 20 digits, so 24 characters suffice. to_chars writes no
    // terminator, hence the views built from the end pointers.
    char earned[24], all[24];
    const auto earnedEnd = std::to_chars(earned, earned + sizeof earned, _earned).ptr;
    const auto allEnd = std::to_chars(all, all + sizeof all, _shown.size()).ptr;
    const std::string_view args[] = {std::string_view(earned, static_cast<std::size_t>(earnedEnd - earned)),
                                     std::string_view(all, static_cast<std::size_t>(allEnd - all))};
    BaseFramework::FormatTextTo(_scratch, _pattern, args);
    txtTitle->SetText(_scratch);
}
