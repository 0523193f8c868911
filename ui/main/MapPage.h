#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"

namespace engine {
class ComponentRegistry;
class UIRect;
class UIText;
}  // namespace engine
class MapBean;

/// The map page behind a bottom tab: the locations of the current map as tiles, those done,
/// the one under attack and those ahead, each with its reward. Rebuilt when the location
/// changes. Content: "txtTitle", "tiles" (the tiles' area), "tile" (the tile the others are
/// cloned from: an image with the texts "TxtNum" and "TxtReward"), "columns", "spacing".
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

    engine::Ref<engine::UIText> txtTitle;
    engine::Ref<engine::UIRect> tiles;
    engine::Ref<engine::UIRect> tile;
    /// Language key of the title: "{0}" the map, "{1}" the location's place, "{2}" the count.
    static constexpr int TITLE_KEY = 204;

    int columns = 6;
    engine::Vec2 spacing{108, 118};  ///< reference units between tile centres

    void OnEnable() override;  ///< builds the tiles for the current location
    void OnUpdate() override;  ///< rebuilds them when the location has changed
    /// Builds the tiles for locationID.
    void Show(std::int32_t locationID);
    /// The tiles shown, in order.
    const std::vector<engine::Ref<engine::UIRect>>& Tiles() const { return _tiles; }
    std::int32_t ShownLocation() const { return _shown; }

private:
    std::vector<engine::Ref<engine::UIRect>> _tiles;
    std::int32_t _shown = -1;
};
