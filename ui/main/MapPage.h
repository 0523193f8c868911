#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"

namespace engine {
class Button;
class ComponentRegistry;
class UIRect;
class UIText;
}  // namespace engine
class MapBean;

/// The map page behind a bottom tab: a chip per map (done, current, open, locked) and the
/// locations of the map looked at as tiles, those done, the one under attack (or where travel
/// arrives) and those ahead, each with its reward; a "Travel" button for an open map other than
/// the current one. Opens on the current map, or on a map just opened. Rebuilt when the
/// location or the open maps change. Content: "txtTitle", "tiles" (the tiles' area), "tile" (the
/// tile the others are cloned from: an image with the texts "TxtNum" and "TxtReward"),
/// "columns", "spacing", "maps" (the chips' row), "mapChip" (a button with the text "TxtName"),
/// "chipSpacing", "btnTravel", "txtTravel".
class MapPage : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    enum class State { Done, Current, Ahead };
    /// One location of the map.
    struct Row {
        std::int32_t locationID = 0;  ///< row of the location table
        int number = 0;               ///< its place in its map, from 1
        State state = State::Ahead;
        BigInt reward;                ///< the settlement's gold
    };

    /// The locations sharing the map of locationID, in table order; empty when it is not a row.
    static std::vector<Row> Rows(const std::vector<MapBean>& maps, std::int32_t locationID);
    /// The locations of mapID with `here` the one under attack or last reached (−1 none); a
    /// cleared map other than the current one shows all its locations done.
    static std::vector<Row> RowsOfMap(const std::vector<MapBean>& maps, std::int32_t mapID, std::int32_t here, bool allDone);

    engine::Ref<engine::UIText> txtTitle;
    engine::Ref<engine::UIRect> tiles;
    engine::Ref<engine::UIRect> tile;
    /// Language key of the title: "{0}" the map, "{1}" the location's place, "{2}" the count.
    static constexpr int TITLE_KEY = 204;

    engine::Ref<engine::UIRect> maps;
    engine::Ref<engine::UIRect> mapChip;
    engine::Ref<engine::Button> btnTravel;
    engine::Ref<engine::UIText> txtTravel;
    /// Language keys: the chip ("{0}" the map), the titles of a map cleared, open and locked
    /// ("{1}" the map to clear first), the travel button.
    static constexpr int CHIP_KEY = 401, DONE_KEY = 402, OPEN_KEY = 403, LOCKED_KEY = 404, TRAVEL_KEY = 400;

    int columns = 6;
    engine::Vec2 spacing{108, 118};  ///< reference units between tile centres
    float chipSpacing = 108;         ///< reference units between chip centres
    static constexpr float TITLE_SHIFT = -100;  ///< the title's x while the travel button shows
    static constexpr float TITLE_WIDTH = 640;   ///< the title's authored width, which that shift is for

    void OnEnable() override;  ///< builds the tiles for the current location
    void OnUpdate() override;  ///< rebuilds them when the location or the open maps change; travel waits while a building is down
    /// Builds the tiles for locationID's map.
    void Show(std::int32_t locationID);
    /// Looks at mapID: its chip marked, its tiles, the travel button when it can be travelled to.
    void View(std::int32_t mapID);
    /// Writes the tiles' rewards again (the number notation changed); nothing before the first view.
    void RefreshNumbers() {
        if (_viewed) View(_viewed);
    }
    /// Travels to the map looked at (the travel button).
    void OnBtnTravel();
    /// The tiles shown, in order.
    const std::vector<engine::Ref<engine::UIRect>>& Tiles() const { return _tiles; }
    /// The chips, one per map in table order.
    const std::vector<engine::Ref<engine::Button>>& Chips() const { return _chips; }
    std::int32_t ShownLocation() const { return _shown; }
    /// The map looked at.
    std::int32_t ViewedMap() const { return _viewed; }

private:
    void BuildChips();
    void PlaceChips();
    std::vector<engine::Ref<engine::UIRect>> _tiles;
    std::vector<engine::Ref<engine::Button>> _chips;
    std::vector<std::int32_t> _chipMaps;  // the map of each chip
    std::int32_t _shown = -1;
    std::int32_t _viewed = 0;
    std::int32_t _open = 0;  // the newly open map when last shown
};
