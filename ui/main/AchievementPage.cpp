#include "ui/main/AchievementPage.h"

#include <algorithm>

#include "battle/achieve/AchievementModule.h"
#include "battle/BattleModule.h"
#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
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

std::vector<AchievementPage::Row> AchievementPage::Rows() {
    std::vector<Row> out;
    const auto* maps = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    if (!maps) return out;
    AchievementModule& module = *AchievementModule::instance();
    const AchievementFacts facts = module.Facts();
    for (const AchievementDef& def : module.List()) {
        Row r;
        r.name = Achievements::Title(def);
        r.description = Achievements::Description(def);
        r.earned = AchievementModule::IsEarned(def.id);
        const double now = Achievements::Progress(def, facts, *maps);
        r.fraction = r.earned ? 1.0f : static_cast<float>(def.target > 0 ? now / def.target : 0);
        r.state = r.earned ? LocalizationManager::Instance().Get(EARNED_KEY)
                           : BigInt::BigInt2UnitFormat(std::to_string(static_cast<long long>(now))) + " / " +
                                 BigInt::BigInt2UnitFormat(std::to_string(static_cast<long long>(def.target)));
        out.push_back(std::move(r));
    }
    return out;
}

void AchievementPage::OnEnable() { Refresh(); }

void AchievementPage::OnUpdate() {
    _sinceRefresh += engine::Time::unscaledDeltaTime();
    if (_sinceRefresh < REFRESH_SECONDS) return;
    Refresh();
}

void AchievementPage::Rebuild() {
    for (const engine::Ref<engine::UIRect>& r : _rows)
        if (engine::UIRect* rect = r.Get()) GetWorld().Destroy(rect->GetSceneObject());
    _rows.clear();
    Refresh();
}

void AchievementPage::Refresh() {
    _sinceRefresh = 0;
    if (!row || !rows) return;
    const std::vector<Row> shown = Rows();
    engine::World& world = GetSceneObject()->GetWorld();
    row->GetSceneObject()->SetActive(false);
    while (_rows.size() < shown.size()) {
        engine::SceneObject* clone = world.Instantiate(*row->GetSceneObject(), rows.Get());
        _rows.emplace_back(dynamic_cast<engine::UIRect*>(clone->GetTransform()));
    }
    // The content is as tall as its rows, so the scroll view knows how far it goes.
    const engine::Vec2 size = rows->GetSizeDelta();
    rows->SetSizeDelta({size.x, rowHeight * static_cast<float>(shown.size()) + 4});
    const float top = row->GetAnchoredPosition().y;
    std::size_t earned = 0;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        engine::UIRect* r = _rows[i].Get();
        if (!r) continue;
        r->GetSceneObject()->SetActive(i < shown.size());
        if (i >= shown.size()) continue;
        const Row& data = shown[i];
        earned += data.earned;
        r->SetAnchoredPosition({0, top - rowHeight * static_cast<float>(i)});
        if (auto* image = r->GetSceneObject()->GetComponent<engine::UIImage>()) image->SetColor(data.earned ? EARNED_TINT : AHEAD_TINT);
        if (engine::UIText* t = TextAt(r, "TxtName")) t->SetText((data.earned ? "✓ " : "") + data.name);
        if (engine::UIText* t = TextAt(r, "TxtDesc")) t->SetText(data.description);
        if (engine::UIText* t = TextAt(r, "TxtState")) t->SetText(data.state);
        if (engine::Transform* f = r->Find("Bar/Fill"))
            if (auto* fill = dynamic_cast<engine::UIRect*>(f)) fill->SetAnchorMax({std::clamp(data.fraction, 0.0f, 1.0f), 1});
    }
    if (txtTitle) txtTitle->SetText(BaseFramework::Format(LocalizationManager::Instance().Get(TITLE_KEY), earned, shown.size()));
}
