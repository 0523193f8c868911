#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BuildingSerialData.h"
#include "battle/SceneData.h"
#include "core/pool/MonoRecycleItem.h"
#include "data/config/ConfigBeans.h"
#include "engine/scene/FieldCodec.h"
#include "numbers/BigInt.h"

class Fragment;

/// The building of a location: parts of fragments attacked in order, its progress and target.
class BuildingGo final : public BaseFramework::MonoRecycleItem<BuildingGo> {
public:
    using BaseFramework::MonoRecycleItem<>::OnRecycle;

    /// One part: its fragments in targeting order and its key fragment (content "nodes", "keyNode").
    struct Node {
        std::vector<engine::Ref<engine::SceneObject>> nodes;
        engine::Ref<engine::SceneObject> keyNode;
    };

    static void Register(engine::ComponentRegistry& registry);

    BuildingSerialData buildingSerialData;           ///< content "buildingSerialData": the progress
    std::vector<Node> linkNodes;                     ///< content "linkNodes": the parts in attack order
    engine::Ref<engine::SceneObject> targetFragment; ///< the next bomb's aim, or none
    std::shared_ptr<SceneData> sceneData;            ///< the level scene it stands in
    MapBean mapBean;                                 ///< the location's row

    /// A new building: the target is the first fragment; all fragments as the prototype has them.
    void InitData(std::shared_ptr<SceneData> scene);
    /// A restored building: the record's target, fragments hidden whose stored hit points are
    /// 0 or less. Throws BuildingStore::UnreadableEntry (after keeping the text aside) for an entry it cannot read.
    void InitData(std::shared_ptr<SceneData> scene, const BuildingSerialData& data);
    /// The stored hit points of the fragment; 1 when none is stored.
    BigInt GetFragmentActiveState(std::int32_t partID, std::int32_t index) const;
    /// Walks the target on to the next live fragment (none once the building is down).
    void GetTargetFragment();
    /// Whether frag is the key fragment of the current part (false once down).
    bool IsKeyNode(const engine::SceneObject* frag);
    /// Drops every active fragment of the current part and moves on to the next part.
    void WapeOutCurPart();
    /// Drops every part left; ends with the building down.
    void WapeOutAllPart();
    /// True when no part is left; the first such call since InitData announces BATTLE_STATE_UPDATE 1.
    bool CheckIFOver();
    /// Fragments still standing (active, not separated); for the progress line.
    int AttachedFragmentCount() const;
    /// Fragments in the air: broken off and not yet landed (they pay when they land).
    int FallingFragmentCount() const;
    void OnRecycle() override { MonoRecycleItem<>::OnRecycle(); }

private:
    bool _fallAnnounced = false;  // BATTLE_STATE_UPDATE 1 sent for this fall
    void DropPart(std::size_t part);
    void KeepStoreRoom() const;
    void TargetFirstOfCurrentPart();
};

namespace engine {
/// A building part in content: {"nodes": [paths], "keyNode": path}.
template <>
struct FieldCodec<BuildingGo::Node> {
    static void Load(const nlohmann::json& j, BuildingGo::Node& out, LoadContext& ctx, std::string_view field);
    static void Copy(const BuildingGo::Node& src, BuildingGo::Node& dst, const CloneContext& ctx) {
        FieldCodec<std::vector<Ref<SceneObject>>>::Copy(src.nodes, dst.nodes, ctx);
        FieldCodec<Ref<SceneObject>>::Copy(src.keyNode, dst.keyNode, ctx);
    }
};
/// A building's progress in content: {"targetPartIdx": n, "targetNodeIdx": n}.
template <>
struct FieldCodec<BuildingSerialData> {
    static void Load(const nlohmann::json& j, BuildingSerialData& out, LoadContext& ctx, std::string_view field);
    static void Copy(const BuildingSerialData& src, BuildingSerialData& dst, const CloneContext&) { dst = src; }
};
}  // namespace engine
