/*
 * Shows the locations of the current map as a grid of tiles. OnEnable and a per-frame comparison
 * in OnUpdate both lead to Show, which has Rows pick the map's locations and grade them against
 * the current one, then lays the result over a pool of cloned tiles. The pool only grows: tiles
 * left over from a bigger map are hidden and used again later.
 */
#include "ui/main/MapPage.h"

#include "battle/BattleModule.h"
#include "core/log/Text.h"
#include "data/config/ConfigBeans.h"
#include "data/language/LocalizationManager.h"
#include "data/player/CounterInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/tip/NumberTip.h"

namespace {
// The tile's colour and its number's mark by state.
engine::Color TileColor(MapPage::State s) {
    switch (s) {
        case MapPage::State::Done: return {0.30f, 0.69f, 0.31f, 1};
        case MapPage::State::Current: return {1.0f, 0.76f, 0.23f, 1};
        case MapPage::State::Ahead: break;
    }
    return {0.35f, 0.38f, 0.46f, 1};
}
}  // namespace

void MapPage::Register(engine::ComponentRegistry& registry) {
    registry.Add<MapPage>("MapPage")
        .Field("txtTitle", &MapPage::txtTitle)
        .Field("tiles", &MapPage::tiles)
        .Field("tile", &MapPage::tile)
        .Field("columns", &MapPage::columns)
        .Field("spacing", &MapPage::spacing);
}

std::vector<MapPage::Row> MapPage::Rows(const std::vector<MapBean>& maps, std::int32_t locationID) {
    std::vector<Row> rows;
    if (locationID < 0 || static_cast<size_t>(locationID) >= maps.size()) return rows;
    const std::int32_t map = maps[static_cast<size_t>(locationID)].MapID;
    for (const MapBean& bean : maps) {
        if (bean.MapID != map) continue;
        Row row;
        row.locationID = bean.ID;
        row.number = static_cast<int>(rows.size()) + 1;
        // locationID is an index into maps above and is compared with bean.ID here, so the states
        // hold only while each bean's ID equals its index in the table.
        row.state = bean.ID < locationID ? State::Done : bean.ID == locationID ? State::Current : State::Ahead;
        row.reward = BigInt(bean.GoldNum);
        rows.push_back(std::move(row));
    }
    return rows;
}

void MapPage::OnEnable() { Show(CounterInfo::instance().locationID); }

void MapPage::OnUpdate() {
    if (CounterInfo::instance().locationID != _shown) Show(CounterInfo::instance().locationID);
}

void MapPage::Show(std::int32_t locationID) {
    // Noted before the checks, so that OnUpdate calls once per change and not every frame when the
    // table or a reference is absent.
    _shown = locationID;
    const auto* maps = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    if (!maps || !tile || !tiles) return;
    const std::vector<Row> rows = Rows(*maps, locationID);
    engine::World& world = GetSceneObject()->GetWorld();
    tile->GetSceneObject()->SetActive(false);
    while (_tiles.size() < rows.size()) {
        engine::SceneObject* clone = world.Instantiate(*tile->GetSceneObject(), tiles.Get());
        _tiles.emplace_back(dynamic_cast<engine::UIRect*>(clone->GetTransform()));
    }
    const int cols = std::max(1, columns);
    // Rounds up: 8 rows in 6 columns give (8 + 5) / 6 = 2 lines. The max above keeps a columns of
    // 0 from dividing by zero.
    const int lines = (static_cast<int>(rows.size()) + cols - 1) / cols;
    int current = 0;
    for (size_t i = 0; i < _tiles.size(); ++i) {
        engine::UIRect* t = _tiles[i].Get();
        if (!t) continue;
        t->GetSceneObject()->SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        const Row& row = rows[i];
        if (row.state == State::Current) current = row.number;
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        t->SetAnchoredPosition({(static_cast<float>(c) - (cols - 1) * 0.5f) * spacing.x,
                                ((lines - 1) * 0.5f - static_cast<float>(r)) * spacing.y});
        if (auto* image = t->GetSceneObject()->GetComponent<engine::UIImage>()) image->SetColor(TileColor(row.state));
        if (engine::Transform* n = t->Find("TxtNum"))
            if (auto* text = n->GetSceneObject()->GetComponent<engine::UIText>())
                text->SetText(row.state == State::Done ? "✓" : std::to_string(row.number));
        if (engine::Transform* g = t->Find("TxtReward"))
            NumberTip::Show(g->GetSceneObject()->GetComponent<engine::UIText>(), row.reward);
    }
    // Rows being non-empty proves locationID is a valid index, so the table is read without
    // another check.
    if (txtTitle && !rows.empty()) {
        const std::int32_t map = (*maps)[static_cast<size_t>(locationID)].MapID;
        txtTitle->SetText(BaseFramework::Format(LocalizationManager::Instance().Get(TITLE_KEY), map, current, rows.size()));
    }
}
