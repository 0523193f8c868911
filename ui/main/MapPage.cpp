/*
 * Draws a row of map chips and a grid of location tiles for one map, and offers travel to it. Show
 * picks the map to look at and hands it to View, which does all the drawing; chip clicks enter at
 * View directly. OnUpdate calls Show again when the location or the newly open map differs from
 * the values Show last stored. The map looked at is held between calls as a map ID, with 0 meaning
 * that none is chosen. Chips are cloned once, while tiles are a pool that grows and is recoloured,
 * moved and hidden on each View.
 */
#include "ui/main/MapPage.h"

#include <algorithm>

#include "battle/BattleModule.h"
#include "battle/CatapultModule.h"
#include "battle/travel/TravelModule.h"
#include "core/log/Text.h"
#include "data/config/ConfigBeans.h"
#include "data/language/LocalizationManager.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "engine/ui/Button.h"
#include "ui/ext/ButtonExtension.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/main/MainScreenScale.h"
#include "ui/tip/NumberTip.h"

namespace {
// The tile's colour by state, deep enough for its white words to read on it.
engine::Color TileColor(MapPage::State s) {
    switch (s) {
        case MapPage::State::Done: return {0.16f, 0.48f, 0.18f, 1};
        case MapPage::State::Current: return {0.86f, 0.44f, 0.05f, 1};
        // Ahead leaves the switch, so the grey below also ends the function for a value outside
        // the enum.
        case MapPage::State::Ahead: break;
    }
    return {0.35f, 0.38f, 0.46f, 1};
}

// A map chip's colour: done as a done tile, current as the tile under attack, open in blue,
// locked as a tile ahead.
engine::Color ChipColor(TravelModule::MapState s) {
    switch (s) {
        case TravelModule::MapState::Done: return TileColor(MapPage::State::Done);
        case TravelModule::MapState::Current: return TileColor(MapPage::State::Current);
        case TravelModule::MapState::Open: return {0.25f, 0.52f, 0.88f, 1};
        case TravelModule::MapState::Locked: break;
    }
    return TileColor(MapPage::State::Ahead);
}

// A missing parent, child or text component is passed over, so a template may leave a label out.
void SetChildText(engine::Transform* parent, const char* child, const std::string& text) {
    if (engine::Transform* t = parent ? parent->Find(child) : nullptr)
        if (auto* label = t->GetSceneObject()->GetComponent<engine::UIText>()) label->SetText(text);
}
}  // namespace

void MapPage::Register(engine::ComponentRegistry& registry) {
    registry.Add<MapPage>("MapPage")
        .Field("txtTitle", &MapPage::txtTitle)
        .Field("tiles", &MapPage::tiles)
        .Field("tile", &MapPage::tile)
        .Field("columns", &MapPage::columns)
        .Field("spacing", &MapPage::spacing)
        .Field("maps", &MapPage::maps)
        .Field("mapChip", &MapPage::mapChip)
        .Field("chipSpacing", &MapPage::chipSpacing)
        .Field("btnTravel", &MapPage::btnTravel)
        .Field("txtTravel", &MapPage::txtTravel);
}

// Uses locationID as an index into the table, while RowsOfMap compares it with bean.ID, so the
// result relies on each row's ID being its position.
std::vector<MapPage::Row> MapPage::Rows(const std::vector<MapBean>& maps, std::int32_t locationID) {
    if (locationID < 0 || static_cast<size_t>(locationID) >= maps.size()) return {};
    return RowsOfMap(maps, maps[static_cast<size_t>(locationID)].MapID, locationID, false);
}

// Numbers the rows by counting those already collected, so the order follows the table. With IDs
// 10 to 14 and `here` 12, rows 1 and 2 are Done, row 3 is Current, rows 4 and 5 are Ahead. With
// allDone set, `here` no longer matters.
std::vector<MapPage::Row> MapPage::RowsOfMap(const std::vector<MapBean>& maps, std::int32_t mapID, std::int32_t here,
                                             bool allDone) {
    std::vector<Row> rows;
    for (const MapBean& bean : maps) {
        if (bean.MapID != mapID) continue;
        Row row;
        row.locationID = bean.ID;
        row.number = static_cast<int>(rows.size()) + 1;
        row.state = allDone || bean.ID < here ? State::Done : bean.ID == here ? State::Current : State::Ahead;
        row.reward = BigInt(bean.GoldNum);
        rows.push_back(std::move(row));
    }
    return rows;
}

void MapPage::OnEnable() {
    // Forgets the map looked at earlier, so that Show falls through to the newly open or the
    // current map.
    _viewed = 0;
    Show(CounterInfo::instance().locationID);
}

// While a building is down its reward comes first: travel waits for the settlement.
void MapPage::OnUpdate() {
    // Show stores both values before anything else, so one change causes one rebuild. A map the
    // player was browsing is dropped then.
    if (CounterInfo::instance().locationID != _shown || TravelModule::instance()->NewlyOpenMap() != _open) {
        _viewed = 0;
        Show(CounterInfo::instance().locationID);
    }
    // Set on every update, because a change of battleState does not trigger the rebuild above.
    if (btnTravel) btnTravel->SetInteractable(CatapultModule::instance()->battleState != 1);
}

// A map just opened is what the player wants to see: the page turns to it, travel button ready.
void MapPage::Show(std::int32_t locationID) {
    _shown = locationID;
    _open = TravelModule::instance()->NewlyOpenMap();
    const auto* table = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    if (!table || locationID < 0 || static_cast<size_t>(locationID) >= table->size()) return;
    BuildChips();
    // The first nonzero ID wins: the map already looked at, then the one just opened, then the
    // current location's map. This needs map IDs other than 0.
    View(_viewed ? _viewed : _open ? _open : (*table)[static_cast<size_t>(locationID)].MapID);
}

void MapPage::BuildChips() {
    // Existing chips end the call here, which also keeps a second click handler from being added
    // to the travel button.
    if (!mapChip || !maps || !_chips.empty()) return;
    engine::World& world = GetSceneObject()->GetWorld();
    mapChip->GetSceneObject()->SetActive(false);
    _chipMaps = TravelModule::MapIDs(*GameLogic::Battle::BattleModule::instance()->mapBeanList);
    // The handlers keep a Ref and test it at each click, so a click after the page is gone does
    // nothing.
    engine::Ref<MapPage> self(this);
    for (size_t i = 0; i < _chipMaps.size(); ++i) {
        engine::SceneObject* clone = world.Instantiate(*mapChip->GetSceneObject(), maps.Get());
        clone->SetActive(true);
        SetChildText(clone->GetTransform(), "TxtName",
                     BaseFramework::Format(LocalizationManager::Instance().Get(CHIP_KEY), _chipMaps[i]));
        auto* button = clone->GetComponent<engine::Button>();
        // A local copy gives each handler its own map ID.
        const std::int32_t map = _chipMaps[i];
        ButtonExtension::AddClick(button, [self, map] {
            if (MapPage* page = self.Get()) page->View(map);
        });
        _chips.emplace_back(button);
    }
    ButtonExtension::AddClick(btnTravel.Get(), [self] {
        if (MapPage* page = self.Get()) page->OnBtnTravel();
    });
    if (txtTravel) txtTravel->SetText(LocalizationManager::Instance().Get(TRAVEL_KEY));
}

// The chips share their row's width, closer together and smaller where it is narrow.
void MapPage::PlaceChips() {
    if (!maps || _chips.empty()) return;
    const float n = static_cast<float>(_chips.size());
    // For 8 chips in a row 540 wide with chipSpacing 108, the step is min(108, 67.5) = 67.5 and
    // the scale 67.5 / 108 = 0.625. The scale never exceeds 1.
    const float step = std::min(chipSpacing, maps->GetSizeDelta().x / n);
    const float size = std::min(1.0f, step / chipSpacing);
    for (size_t i = 0; i < _chips.size(); ++i)
        if (engine::Button* chip = _chips[i].Get())
            if (auto* rect = dynamic_cast<engine::UIRect*>(chip->GetTransform())) {
                // Centres the row on x = 0: those 8 chips run from -236.25 to 236.25.
                rect->SetAnchoredPosition({(static_cast<float>(i) - (n - 1) * 0.5f) * step, 0});
                rect->SetLocalScale({size, size, 1});
            }
}

void MapPage::View(std::int32_t mapID) {
    _viewed = mapID;
    const auto* table = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    if (!table || !tile || !tiles) return;
    // Placed again on each view, since the row's width may have changed since the last one.
    PlaceChips();
    const MapsInfo& record = PlayerData::mapsInfo();
    const std::int32_t current = TravelModule::instance()->CurrentMap();
    const TravelModule::MapState standing = TravelModule::StateOf(record, mapID, current);
    for (size_t i = 0; i < _chips.size(); ++i)
        if (engine::Button* chip = _chips[i].Get())
            if (auto* image = chip->GetSceneObject()->GetComponent<engine::UIImage>()) {
                engine::Color c = ChipColor(TravelModule::StateOf(record, _chipMaps[i], current));
                if (_chipMaps[i] != mapID) c = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1};  // the map looked at stands out
                image->SetColor(c);
            }
    // The current map is marked from the live location, other maps from the last location in the
    // player's record.
    const std::int32_t here = mapID == current ? CounterInfo::instance().locationID : record.LastLocation(mapID);
    const std::vector<Row> rows =
        RowsOfMap(*table, mapID, here, mapID != current && standing == TravelModule::MapState::Done);
    engine::World& world = GetSceneObject()->GetWorld();
    tile->GetSceneObject()->SetActive(false);
    // The template keeps the authored size: a long reward shrinks its own tile's text only.
    int rewardSize = 0;
    if (engine::Transform* g = tile->Find("TxtReward"))
        if (auto* text = g->GetSceneObject()->GetComponent<engine::UIText>()) rewardSize = text->GetFontSize();
    // Clones are only added, never removed; a map with fewer locations leaves the surplus to be
    // hidden below.
    while (_tiles.size() < rows.size()) {
        engine::SceneObject* clone = world.Instantiate(*tile->GetSceneObject(), tiles.Get());
        _tiles.emplace_back(dynamic_cast<engine::UIRect*>(clone->GetTransform()));
    }
    // As many tiles a row as the width holds, the rows from the top; what is below the view is
    // a scroll away.
    const int cols = std::clamp(static_cast<int>(tiles->GetSizeDelta().x / spacing.x), 1, std::max(1, columns));
    // Rounds up: 13 tiles in 4 columns take (13 + 3) / 4 = 4 lines.
    const int lines = (static_cast<int>(rows.size()) + cols - 1) / cols;
    // The height has to be set before the next call, which compares it with the view's.
    tiles->SetSizeDelta({tiles->GetSizeDelta().x, static_cast<float>(lines) * spacing.y});
    MainScreenScale::ScrollOnlyWhenTaller(tiles.Get());
    int place = 0;
    for (size_t i = 0; i < _tiles.size(); ++i) {
        engine::UIRect* t = _tiles[i].Get();
        if (!t) continue;
        t->GetSceneObject()->SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        const Row& row = rows[i];
        if (row.state == State::Current) place = row.number;
        // Fills left to right, then downwards, centred on the area. In 4 columns and 4 lines
        // spaced 108 by 118, tile 5 has c = 1 and r = 1 and lands at (-54, 59).
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        t->SetAnchoredPosition({(static_cast<float>(c) - (cols - 1) * 0.5f) * spacing.x,
                                ((lines - 1) * 0.5f - static_cast<float>(r)) * spacing.y});
        if (auto* image = t->GetSceneObject()->GetComponent<engine::UIImage>()) image->SetColor(TileColor(row.state));
        SetChildText(t, "TxtNum", row.state == State::Done ? "✓" : std::to_string(row.number));
        if (engine::Transform* g = t->Find("TxtReward"))
            NumberTip::Show(g->GetSceneObject()->GetComponent<engine::UIText>(), row.reward, rewardSize);
    }
    if (txtTitle && !rows.empty()) {
        LocalizationManager& words = LocalizationManager::Instance();
        std::string title;
        // `place` is filled by the loop above, so the title has to come after it. The locked title
        // names mapID - 1 as the map to clear first, which relies on consecutive map IDs.
        switch (standing) {
            case TravelModule::MapState::Current: title = BaseFramework::Format(words.Get(TITLE_KEY), mapID, place, rows.size()); break;
            case TravelModule::MapState::Done: title = BaseFramework::Format(words.Get(DONE_KEY), mapID); break;
            case TravelModule::MapState::Open: title = BaseFramework::Format(words.Get(OPEN_KEY), mapID); break;
            case TravelModule::MapState::Locked: title = BaseFramework::Format(words.Get(LOCKED_KEY), mapID, mapID - 1); break;
        }
        txtTitle->SetText(title);
    }
    // The travel button shares the title's line: the title moves left to make room for it.
    const bool travel = TravelModule::instance()->Destination(mapID) >= 0;
    if (btnTravel) btnTravel->GetSceneObject()->SetActive(travel);
    if (auto* title = txtTitle ? dynamic_cast<engine::UIRect*>(txtTitle->GetTransform()) : nullptr) {
        // A narrower title shifts in proportion: -100 at a width of 640 or more, -50 at 320.
        const float shift = TITLE_SHIFT * std::min(1.0f, title->GetSizeDelta().x / TITLE_WIDTH);
        title->SetAnchoredPosition({travel ? shift : 0.0f, title->GetAnchoredPosition().y});
    }
}

void MapPage::OnBtnTravel() {
    if (GameLogic::Battle::BattleModule::instance()->TravelToMap(_viewed)) {
        // Only after a successful trip is the choice cleared, so Show no longer holds on to the
        // old view; a refused one leaves the page as it is.
        _viewed = 0;
        Show(CounterInfo::instance().locationID);
    }
}
