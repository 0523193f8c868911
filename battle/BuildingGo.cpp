/*
 * Keeps a building as an ordered list of parts, each with its fragments and a key node, and tracks
 * which fragment is under attack. One of the two InitData forms must run first, since they set the
 * scene and map row that the other methods read. The position is held in buildingSerialData: parts
 * fall in order, and the building is down once targetPartIdx reaches the number of parts.
 * CheckIFOver makes that test and also announces the fall, so the methods that index the current
 * part call it first.
 */
#include "battle/BuildingGo.h"

#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/BuildingModule.h"
#include "battle/BuildingStore.h"
#include "battle/Fragment.h"
#include "battle/TargetRules.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/task/CoroutineTaskExtension.h"
#include "engine/scene/SceneObject.h"

void BuildingGo::Register(engine::ComponentRegistry& registry) {
    registry.Add<BuildingGo>("BuildingGo")
        .Field("buildingSerialData", &BuildingGo::buildingSerialData)
        .Field("linkNodes", &BuildingGo::linkNodes);
}

// Both keys are optional, and one left out keeps the value already in out. Any other key is
// reported with its full field path, so a misspelt name in the content does not pass silently.
void engine::FieldCodec<BuildingGo::Node>::Load(const nlohmann::json& j, BuildingGo::Node& out, LoadContext& ctx,
                                                std::string_view field) {
    if (!j.is_object()) detail::FieldFail(ctx, field, "expected {\"nodes\": [...], \"keyNode\": ...}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "nodes" && it.key() != "keyNode") detail::FieldFail(ctx, std::string(field) + "." + it.key(), "unknown field");
    if (j.contains("nodes"))
        FieldCodec<std::vector<Ref<SceneObject>>>::Load(j["nodes"], out.nodes, ctx, std::string(field) + ".nodes");
    if (j.contains("keyNode"))
        FieldCodec<Ref<SceneObject>>::Load(j["keyNode"], out.keyNode, ctx, std::string(field) + ".keyNode");
}

void engine::FieldCodec<BuildingSerialData>::Load(const nlohmann::json& j, BuildingSerialData& out, LoadContext& ctx,
                                                  std::string_view field) {
    if (!j.is_object()) detail::FieldFail(ctx, field, "expected {\"targetPartIdx\": n, \"targetNodeIdx\": n}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string name = std::string(field) + "." + it.key();
        if (it.key() == "targetPartIdx")
            FieldCodec<std::int32_t>::Load(*it, out.targetPartIdx, ctx, name);
        else if (it.key() == "targetNodeIdx")
            FieldCodec<std::int32_t>::Load(*it, out.targetNodeIdx, ctx, name);
        else
            detail::FieldFail(ctx, name, "unknown field");
    }
}

// Starts a building from its first part and first fragment, without reading stored hit points. The
// scene and the map row must be set before KeepStoreRoom, which uses both.
void BuildingGo::InitData(std::shared_ptr<SceneData> scene) {
    sceneData = std::move(scene);
    buildingSerialData = BuildingSerialData{};
    _fallAnnounced = false;
    targetFragment = linkNodes.empty() || linkNodes[0].nodes.empty() ? nullptr : linkNodes[0].nodes[0].Get();
    mapBean = GameLogic::Battle::BattleModule::instance()->GetMapBeanByLocationID(sceneData->locationID);
    KeepStoreRoom();
}

// Resumes a building from saved progress. A fragment is shown when its stored hit points are above
// 0 or when it has no entry, and hidden at 0.
void BuildingGo::InitData(std::shared_ptr<SceneData> scene, const BuildingSerialData& data) {
    sceneData = std::move(scene);
    buildingSerialData = data;
    _fallAnnounced = false;
    mapBean = GameLogic::Battle::BattleModule::instance()->GetMapBeanByLocationID(sceneData->locationID);
    KeepStoreRoom();
    // Read every fragment entry before changing anything, so that an unreadable one leaves the
    // building untouched for a fresh start.
    std::vector<std::vector<bool>> visible(linkNodes.size());
    for (std::size_t p = 0; p < linkNodes.size(); ++p)
        for (std::size_t i = 0; i < linkNodes[p].nodes.size(); ++i)
            visible[p].push_back(BigInt(0) < GetFragmentActiveState(static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)));
    // A building saved after its fall announces it again here, because the flag was just cleared,
    // and the settlement dialog follows 3 seconds later.
    if (CheckIFOver()) {
        BaseFramework::CoroutineTaskExtension::Delay(this, 3.0f)
            ->Do([] {
                if (BattleSeams::OpenSettleDialog) BattleSeams::OpenSettleDialog();
            })
            ->Execute();
    } else {
        const auto& part = linkNodes[static_cast<std::size_t>(buildingSerialData.targetPartIdx)].nodes;
        const auto idx = static_cast<std::size_t>(buildingSerialData.targetNodeIdx);
        // An index past the end of the part leaves no target; a negative one turns into a huge
        // number in the cast and ends the same way.
        targetFragment = idx < part.size() ? part[idx].Get() : nullptr;
    }
    for (std::size_t p = 0; p < linkNodes.size(); ++p)
        for (std::size_t i = 0; i < linkNodes[p].nodes.size(); ++i)
            if (engine::SceneObject* f = linkNodes[p].nodes[i].Get()) f->SetActive(visible[p][i]);
}

// Every fragment writes its hit points under a key of its own at its first hit: the store keeps
// their nodes now, so the battle's hits do not reach the heap. A fragment's text is longest at
// full hit points.
void BuildingGo::KeepStoreRoom() const {
    std::size_t fragments = 0;
    for (const Node& part : linkNodes) fragments += part.nodes.size();
    const std::string text = BaseFramework::SerializeUtil::SerializeToString(BigInt(mapBean.HP));
    // The counts stand in for the part and fragment numbers. No real index exceeds them, so this
    // key is meant to be as long as the longest one: 3 parts of 40 fragments give part 3 and index
    // 120.
    const std::string key = BuildingStore::FragmentKey(sceneData->sceneID, static_cast<std::int32_t>(linkNodes.size()),
                                                       static_cast<std::int32_t>(fragments));
    engine::KeyValueStore::Default().KeepRoom(fragments, key.size(), text.size());
}

BigInt BuildingGo::GetFragmentActiveState(std::int32_t partID, std::int32_t index) const {
    const std::string key = BuildingStore::FragmentKey(sceneData->sceneID, partID, index);
    BigInt hp;
    switch (BuildingStore::ReadEntry(key, hp)) {
        case BuildingStore::EntryState::Read: return hp;
        // No entry means the fragment has not been hit yet. The 1 is not its real hit points, only
        // a value above 0 that makes the caller show it.
        case BuildingStore::EntryState::Absent: return BigInt(1);
        case BuildingStore::EntryState::Unreadable: break;
    }
    throw BuildingStore::UnreadableEntry(key);
}

namespace {
// The parts as fragments, read through their references in place: the target walks on for every
// bomb in every frame, so it copies nothing.
class PartsView {
public:
    explicit PartsView(const std::vector<BuildingGo::Node>& links) : _links(links) {}
    struct Part {
        // Only a reference is held, so a Part must not outlive the building's list or be kept
        // across a change to it.
        const std::vector<engine::Ref<engine::SceneObject>>& nodes;
        std::size_t size() const { return nodes.size(); }
        bool empty() const { return nodes.empty(); }
        engine::SceneObject* operator[](std::size_t i) const { return nodes[i].Get(); }
    };
    Part operator[](std::size_t p) const { return {_links[p].nodes}; }

private:
    const std::vector<BuildingGo::Node>& _links;
};
}  // namespace

// Supplies the building's own tests to the target rules: a fragment counts as attached by its
// layer and as standing by its own active flag, whatever its parents' state. The end test is
// CheckIFOver, so advancing the target can itself announce the fall.
void BuildingGo::GetTargetFragment() {
    const PartsView parts(linkNodes);
    targetFragment = TargetRules::Advance<engine::SceneObject>(
        buildingSerialData, parts, targetFragment.Get(),
        [](engine::SceneObject* f) { return f->GetLayer() == engine::LAYER_FRAGMENT; },
        [](engine::SceneObject* f) { return f->IsActiveSelf(); }, [this] { return CheckIFOver(); });
}

// Only the key node of the part under attack counts; that of a later part gives false until its
// turn comes. The check for the fall comes first because the index would then lie past the list.
bool BuildingGo::IsKeyNode(const engine::SceneObject* frag) {
    if (CheckIFOver()) return false;
    return linkNodes[static_cast<std::size_t>(buildingSerialData.targetPartIdx)].keyNode.Get() == frag;
}

// Separates the fragments of one part that are still active, leaving targetPartIdx to the caller.
// Fragments never hit may lack the component, so it is added on the way.
void BuildingGo::DropPart(std::size_t part) {
    for (const auto& node : linkNodes[part].nodes) {
        engine::SceneObject* object = node.Get();
        if (!object || !object->IsActiveSelf()) continue;
        Fragment* fragment = object->GetComponent<Fragment>();
        if (!fragment) {
            fragment = object->AddComponent<Fragment>();
            fragment->InitData(2);
        }
        fragment->Separate2();
    }
}

void BuildingGo::TargetFirstOfCurrentPart() {
    const auto& part = linkNodes[static_cast<std::size_t>(buildingSerialData.targetPartIdx)].nodes;
    targetFragment = part.empty() ? nullptr : part[0].Get();
}

// Drops the current part and aims at the next. With 3 parts and index 1, part 1 falls and the
// target becomes the first fragment of part 2; at index 2 the index becomes 3 and the fall is
// announced instead.
void BuildingGo::WapeOutCurPart() {
    if (CheckIFOver()) return;
    // The part is dropped before the index moves on, so listeners told of the fall find its
    // fragments already separated.
    DropPart(static_cast<std::size_t>(buildingSerialData.targetPartIdx));
    ++buildingSerialData.targetPartIdx;
    buildingSerialData.targetNodeIdx = 0;
    if (!CheckIFOver()) TargetFirstOfCurrentPart();
}

void BuildingGo::WapeOutAllPart() {
    if (CheckIFOver()) return;
    while (buildingSerialData.targetPartIdx < static_cast<std::int32_t>(linkNodes.size())) {
        DropPart(static_cast<std::size_t>(buildingSerialData.targetPartIdx));
        ++buildingSerialData.targetPartIdx;
        buildingSerialData.targetNodeIdx = 0;
        // The check runs after each part, but it is true only after the last one, so the fall is
        // announced once, when nothing is left to drop.
        if (!CheckIFOver()) TargetFirstOfCurrentPart();
    }
}

// More than a query: the first call after the last part has gone also raises the event with 1, the
// counterpart of the 0 that starts a fight.
bool BuildingGo::CheckIFOver() {
    if (buildingSerialData.targetPartIdx < static_cast<std::int32_t>(linkNodes.size())) return false;
    // Bombs still in flight, the next aim and the loading dialog all ask again after the fall;
    // the listeners (the settlement, the screens) hear of one fall once.
    if (!_fallAnnounced) {
        // Set before the event goes out, so a listener that calls CheckIFOver in turn gets true
        // without raising it again.
        _fallAnnounced = true;
        BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 1);
    }
    return true;
}

// Counts fragments that are active with their parents and marked as moving; one without a Fragment
// component cannot be falling and is passed over.
int BuildingGo::FallingFragmentCount() const {
    int count = 0;
    for (const auto& part : linkNodes)
        for (const auto& node : part.nodes)
            if (engine::SceneObject* o = node.Get(); o && o->IsActiveInHierarchy())
                if (const Fragment* f = o->GetComponent<Fragment>(); f && f->isMove) ++count;
    return count;
}

// Goes by layer and active flag alone, because an untouched fragment may have no Fragment
// component yet and must still be counted.
int BuildingGo::AttachedFragmentCount() const {
    int count = 0;
    for (const auto& part : linkNodes)
        for (const auto& node : part.nodes)
            if (engine::SceneObject* f = node.Get(); f && f->IsActiveSelf() && f->GetLayer() == engine::LAYER_FRAGMENT) ++count;
    return count;
}
