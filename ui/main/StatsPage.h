#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class ComponentRegistry;
class UIRect;
class UIText;
}  // namespace engine

/// The statistics page behind a bottom tab: play time, fragments broken, gold earned, buildings
/// flattened and the best gold per minute, from StatsInfo, and the achievements earned out of all,
/// refreshed twice a second while the page is active. Content: "txtPlayTime", "txtFragments",
/// "txtGold", "txtBuildings", "txtBestRate", "txtAchievements" (paths).
class StatsPage : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    static constexpr float REFRESH_SECONDS = 0.5f;

    engine::Ref<engine::UIText> txtPlayTime, txtFragments, txtGold, txtBuildings, txtBestRate, txtAchievements;

    /// Whole seconds as "45s", "12m 05s" or "3h 07m".
    static std::string FormatPlayTime(double seconds);

    void OnEnable() override;  ///< shows the record at once
    void OnUpdate() override;  ///< and again every REFRESH_SECONDS
    /// Writes the record into the texts.
    void Refresh();
    /// The scrolling rectangle that holds the rows (nullptr without them).
    engine::UIRect* Rows() const;

private:
    float _sinceRefresh = 0;
};
