/*
 * Draws a jagged bolt between two transforms and redraws it with a new random shape at a fixed
 * interval until its duration is over. StartLightning launches a routine that reads both end
 * positions for every redraw, so the bolt follows moving ends. Each redraw splits the straight
 * line into displaced segments, hands their points to the line renderer and selects one cell of
 * the texture sheet. The segment list carries the shape from Generate to Draw, while the cell
 * index and direction persist from one redraw to the next.
 */
#include "ui/effect/UVChainLightning.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"

void UVChainLightning::Register(engine::ComponentRegistry& registry) {
    registry.Add<UVChainLightning>("UVChainLightning")
        .Field("segment", &UVChainLightning::segment)
        .Field("multDuration", &UVChainLightning::multDuration)
        .Field("onceDuration", &UVChainLightning::onceDuration)
        .Field("chaosFactor", &UVChainLightning::chaosFactor)
        .Field("matTextureRows", &UVChainLightning::matTextureRows)
        .Field("matTextureColumns", &UVChainLightning::matTextureColumns)
        .Field("animationMode", &UVChainLightning::animationMode)
        .Field("startPoint", &UVChainLightning::startPoint)
        .Field("endPoint", &UVChainLightning::endPoint);
}

void UVChainLightning::OnCreate() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    ClearLine();
    // Both counts must be at least 1 before they are used as divisors and as the size of the
    // offset table.
    if (matTextureColumns <= 0) matTextureColumns = 1;
    if (matTextureRows <= 0) matTextureRows = 1;
    if (matTextureColumns == 1 && matTextureRows == 1) animationMode = LightningBoltMode::None;
    matTextureSize = {1.0f / static_cast<float>(matTextureColumns), 1.0f / static_cast<float>(matTextureRows)};
    matTextureOffset.assign(static_cast<size_t>(matTextureRows * matTextureColumns), {});
    // Cells are numbered row by row. With 4 columns and 2 rows, cell 5 is column 1 of row 1, and
    // its offset is (0.25, 0.5).
    for (int r = 0; r < matTextureRows; ++r)
        for (int c = 0; c < matTextureColumns; ++c)
            matTextureOffset[static_cast<size_t>(c + r * matTextureColumns)] = {
                static_cast<float>(c) / static_cast<float>(matTextureColumns),
                static_cast<float>(r) / static_cast<float>(matTextureRows)};
    // Its own material: the cell changes per lightning, not for every line sharing the material.
    if (engine::LineRenderer* line = lineRenderer.Get()) line->GetInstanceMaterial().SetMainTextureScale(matTextureSize);
}

void UVChainLightning::OnStart() {
    multDuration = 100;
    StartLightning(startPoint.Get(), endPoint.Get());
}

void UVChainLightning::StartLightning(engine::Transform* start, engine::Transform* end) {
    startTrans = start;
    endTrans = end;
    // An earlier routine would go on drawing into the same line, so it is stopped before the new
    // one starts.
    GetWorld().StopAllRoutines(this);
    if (!start || !end) {
        ClearLine();
        return;
    }
    GetWorld().StartRoutine(this, Run());
}

void UVChainLightning::StopLightning() {
    GetWorld().StopAllRoutines(this);
    ClearLine();
}

engine::Routine UVChainLightning::Run() {
    float t = 0;
    for (;;) {
        engine::Transform* s = startTrans.Get();
        engine::Transform* e = endTrans.Get();
        // The ends are looked up again on each pass, since either may be destroyed during the
        // wait. With a duration of 1 and an interval of 0.25 the bolt is drawn at 0, 0.25, 0.5 and
        // 0.75, then cleared at 1.
        if (t >= multDuration || !s || !e) {
            ClearLine();
            co_return;
        }
        GenerateAndDraw(s->GetPosition(), e->GetPosition());
        t += onceDuration;
        co_await engine::WaitSeconds{onceDuration};
    }
}

void UVChainLightning::ClearLine() {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->positions.clear();
    segmentList.clear();
}

float UVChainLightning::Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(randomGenerator); }

engine::Vec3 UVChainLightning::Perpendicular(engine::Vec3 v) {
    float ax = std::abs(v.x), ay = std::abs(v.y), az = std::abs(v.z);
    engine::Vec3 p;
    // A zero vector has no direction, and the divisions below would have a zero divisor.
    if (v == engine::Vec3{}) return {1, 0, 0};
    // Two components are set to 1 and the third is solved so that the dot product with v is 0: (2,
    // 1, 0) gives (-0.5, 1, 1) before normalizing. The order of the tests ensures that the chosen
    // divisor is not 0.
    if (ax >= ay && ay >= az)
        p = {-(v.y + v.z) / v.x, 1, 1};
    else if (ay >= az)
        p = {1, -(v.x + v.z) / v.y, 1};
    else
        p = {1, 1, -(v.x + v.y) / v.z};
    return p.Normalized();
}

engine::Vec3 UVChainLightning::RandomOffset(engine::Vec3 a, engine::Vec3 b, float d) {
    engine::Vec3 u = (b - a).Normalized();
    engine::Vec3 v = Perpendicular(u);
    float angle = Random01() * 360.0f;
    if (angle >= 360.0f) angle = 0;
    engine::Vec3 turned = engine::Quat::AngleAxis(angle, u) * v;
    // The length lies between 0.1 and 1.1 times d, so a midpoint is pushed aside even when the
    // random value is 0.
    return turned * ((Random01() + 0.1f) * d);
}

void UVChainLightning::Generate(engine::Vec3 s, engine::Vec3 e) {
    segmentList.clear();
    segmentList.emplace_back(s, e);
    // Outside 1 to 8 the bolt stays one straight segment. Each generation doubles the segments, so
    // 8 already gives 256.
    if (segment < 1 || segment > 8) return;
    float d = engine::Vec3::Distance(s, e) * chaosFactor;
    std::vector<std::pair<engine::Vec3, engine::Vec3>> next;
    for (int g = 0; g < segment; ++g) {
        next.clear();
        for (const auto& [a, b] : segmentList) {
            // Both halves share the displaced midpoint and are stored in order, which keeps the
            // chain unbroken; Draw relies on this when it takes only the end of each segment.
            engine::Vec3 m = (a + b) * 0.5f + RandomOffset(a, b, d);
            next.emplace_back(a, m);
            next.emplace_back(m, b);
        }
        segmentList.swap(next);
        // Finer segments get smaller kinks: a distance of 8 with a chaosFactor of 0.25 gives 2,
        // then 1, then 0.5.
        d *= 0.5f;
    }
}

void UVChainLightning::Draw() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line || segmentList.empty()) return;
    std::vector<engine::Vec3> points;
    points.reserve(segmentList.size() + 1);
    points.push_back(segmentList.front().first);
    for (const auto& seg : segmentList) points.push_back(seg.second);
    line->SetPositions(std::move(points));

    auto count = static_cast<int>(matTextureOffset.size());
    int cell = 0;
    switch (animationMode) {
        case LightningBoltMode::None: cell = 0; break;
        case LightningBoltMode::Random:
            cell = std::uniform_int_distribution<int>(0, count > 0 ? count - 1 : 0)(randomGenerator);
            break;
        case LightningBoltMode::Loop:
            cell = animationOffsetIndex;
            if (++animationOffsetIndex >= count) animationOffsetIndex = 0;
            break;
        case LightningBoltMode::PingPong:
            cell = animationOffsetIndex;
            animationOffsetIndex += animationPingPongDir;
            // The end cells are not shown twice in a row: four cells run 0, 1, 2, 3, 2, 1, 0, 1.
            if (animationOffsetIndex >= count) {
                animationOffsetIndex = count - 2;
                animationPingPongDir = -1;
            } else if (animationOffsetIndex < 0) {
                animationOffsetIndex = 1;
                animationPingPongDir = 1;
            }
            break;
    }
    // Keeps the table access in range. On a single cell, PingPong would set the index to -1, which
    // falls back to cell 0 here.
    if (cell < 0 || cell >= count) cell = 0;
    _cell = cell;
    if (count > 0) line->GetInstanceMaterial().SetMainTextureOffset(matTextureOffset[static_cast<size_t>(cell)]);
}

void UVChainLightning::GenerateAndDraw(engine::Vec3 s, engine::Vec3 e) {
    Generate(s, e);
    Draw();
}
