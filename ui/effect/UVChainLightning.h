#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EnumField.h"

namespace engine {
class ComponentRegistry;
}

/// How the lightning's texture-sheet cell changes with each new shape.
enum class LightningBoltMode : int32_t { None = 0, Random = 1, Loop = 2, PingPong = 3 };

/// A jagged lightning line between two objects, drawn by the line renderer on its object: a new
/// random shape every `onceDuration` seconds for `multDuration` seconds, each shape made by
/// `segment` generations of midpoint displacement; the material's texture sheet of rows × columns
/// cells is stepped per shape by `animationMode`.
class UVChainLightning : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    int segment = 6;              ///< content "segment": generations (1 … 8 subdivide)
    float multDuration = 1;       ///< content "multDuration": seconds a started lightning lasts
    float onceDuration = 0.05f;   ///< content "onceDuration": seconds each shape stays
    float chaosFactor = 0.15f;    ///< content "chaosFactor": first displacement / bolt length
    int matTextureRows = 1;       ///< content "matTextureRows"
    int matTextureColumns = 1;    ///< content "matTextureColumns"
    LightningBoltMode animationMode = LightningBoltMode::None;  ///< content "animationMode"
    std::mt19937 randomGenerator{std::random_device{}()};  ///< angles, lengths and random cells
    engine::Vec2 matTextureSize;                 ///< (1 / columns, 1 / rows)
    std::vector<engine::Vec2> matTextureOffset;  ///< each cell's offset, row by row
    engine::Ref<engine::LineRenderer> lineRenderer;
    int animationOffsetIndex = 0;
    int animationPingPongDir = 1;
    engine::Ref<engine::Transform> startTrans;
    engine::Ref<engine::Transform> endTrans;
    std::vector<std::pair<engine::Vec3, engine::Vec3>> segmentList;  ///< the current shape
    engine::Ref<engine::Transform> startPoint;  ///< content "startPoint": the end used before the first frame
    engine::Ref<engine::Transform> endPoint;    ///< content "endPoint"

    /// Starts a lightning between the two (stopping a running one); an absent end clears the line.
    void StartLightning(engine::Transform* start, engine::Transform* end);
    /// Stops and clears the line.
    void StopLightning();

    /// One shape from s to e (the segment list) and drawn with the next cell.
    void GenerateAndDraw(engine::Vec3 s, engine::Vec3 e);
    /// A unit vector perpendicular to the unit vector `v` ((1, 0, 0) for the zero vector).
    static engine::Vec3 Perpendicular(engine::Vec3 v);
    /// The cell the texture shows (the last one picked).
    int CurrentCell() const { return _cell; }

    void OnCreate() override;  ///< takes the line renderer and builds the sheet
    void OnStart() override;   ///< lasts 100 s and starts between startPoint and endPoint

private:
    engine::Routine Run();
    void Generate(engine::Vec3 s, engine::Vec3 e);
    void Draw();
    void ClearLine();
    engine::Vec3 RandomOffset(engine::Vec3 a, engine::Vec3 b, float d);
    float Random01();
    int _cell = 0;
};

namespace engine {
template <>
struct EnumNames<LightningBoltMode> {
    static constexpr std::pair<const char*, LightningBoltMode> NAMES[] = {{"None", LightningBoltMode::None},
                                                                          {"Random", LightningBoltMode::Random},
                                                                          {"Loop", LightningBoltMode::Loop},
                                                                          {"PingPong", LightningBoltMode::PingPong}};
};
template <>
struct FieldCodec<LightningBoltMode> : NamedEnumCodec<LightningBoltMode> {};
}  // namespace engine
