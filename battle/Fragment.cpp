/*
 * Takes a building piece from its first hit to its payout. The piece's name gives its part and
 * index, and the target building supplies its hit points and price. Damage is saved at each hit; a
 * break either wipes the whole part or throws this one piece off. A detached piece gets a physics
 * body, and isMove then arms its next landing contact, which hides it, pays its price and raises
 * dust.
 */
#include "battle/Fragment.h"

#include <random>
#include <stdexcept>

#include "battle/BattleSeams.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/BuildingStore.h"
#include "battle/EffectModule.h"
#include "battle/SceneManager.h"
#include "battle/TargetRules.h"
#include "core/task/CoroutineTaskExtension.h"
#include "data/player/UserInfo.h"
#include "data/serialize/BigIntSerial.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace {

// One sequence for the whole run: the same run of breaks gives the same jumps.
std::mt19937& Jumps() {
    // The fixed seed makes the jumps repeatable, so an added, dropped or reordered draw changes
    // every later jump.
    static std::mt19937 generator(20240917u);
    return generator;
}
}  // namespace

void Fragment::Register(engine::ComponentRegistry& registry) { registry.Add<Fragment>("Fragment"); }

void Fragment::ParseName(const std::string& name, std::int32_t& part, std::int32_t& idx) {
    // Text after a second underscore is ignored: "2_13_x" gives part 2 and index 13. std::stoi
    // throws by itself when either piece does not start with a number.
    const auto bar = name.find('_');
    if (bar == std::string::npos) throw std::invalid_argument("fragment name \"" + name + "\" is not part_index");
    part = std::stoi(name.substr(0, bar));
    const auto rest = name.substr(bar + 1);
    const auto next = rest.find('_');
    idx = std::stoi(rest.substr(0, next));
}

void Fragment::InitData(int state) {
    ParseName(GetSceneObject()->GetName(), partID, index);
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    // Any other state leaves HP as it was, and without a target building price keeps its old value
    // too.
    if (state == 0 && building) HP = BigInt(building->mapBean.HP);
    if (building) price = BigInt(building->mapBean.Price);
}

void Fragment::Hurt(BigInt& atkPower) {
    const bool broken = TargetRules::Absorb(HP, atkPower);
    // Saved before the break is handled, so a hit that only wears the fragment down is stored as
    // well.
    UpdateSerialData();
    if (!broken) return;
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    // A key node takes its whole part down with it; any other fragment leaves alone, and is
    // already marked separate when the building looks for its next target.
    if (building && building->IsKeyNode(GetSceneObject())) {
        building->WapeOutCurPart();
    } else {
        Separate();
        if (building) building->GetTargetFragment();
    }
}

void Fragment::UpdateSerialData() {
    const auto& scene = SceneManager::locationSceneData;
    if (!scene) return;
    // Written at every hit: the key and the text are made in buffers that stay.
    thread_local std::string key, text;
    BuildingStore::FragmentKeyTo(key, scene->sceneID, partID, index);
    BaseFramework::SerializeUtil::SerializeToString(HP, text);
    engine::KeyValueStore::Default().SetString(key, text);
}

void Fragment::Detach(bool solidAtOnce) {
    // A wiped fragment can arrive here with hit points left, so zero is stored to record it as
    // gone.
    HP = BigInt(0);
    UpdateSerialData();
    engine::SceneObject* object = GetSceneObject();
    // Off the fragment layer, it no longer counts as a landing surface for other falling pieces.
    object->SetLayer(0);
    isSeparate = true;
    engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
    if (!body) body = object->AddComponent<engine::Rigidbody>();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    rdBody = body;
    engine::Collider* collider = object->GetComponent<engine::Collider>();
    col = collider;
    // In flight it passes through its neighbours; solid again once it falls.
    if (collider) collider->SetTrigger(!solidAtOnce);
    if (solidAtOnce) isMove = true;
}

void Fragment::Separate() {
    if (isSeparate) return;
    Detach(false);
    std::uniform_int_distribution<int> up(3, 5);
    std::uniform_real_distribution<float> back(1.0f, 3.0f);
    // Two separate statements fix the draw order: whole up speeds of 3, 4 or 5 first, then the
    // backward speed.
    const float upSpeed = static_cast<float>(up(Jumps()));
    const float backSpeed = back(Jumps());
    rdBody->SetVelocity(engine::Vec3::Up() * upSpeed + engine::Vec3::Forward() * -backSpeed);
    // Until this delay ends isMove stays false, so touching neighbours during the jump pays
    // nothing.
    BaseFramework::CoroutineTaskExtension::Delay(this, 0.4f)
        ->Do([this] {
            isMove = true;
            if (engine::Collider* c = col.Get()) c->SetTrigger(false);
        })
        ->Execute();
}

void Fragment::Separate2() {
    if (isSeparate) return;
    Detach(true);
}

void Fragment::OnContactBegin(const engine::Contact& contact) {
    if (!isMove) return;
    engine::SceneObject* other = contact.gameObject;
    if (!other || (other->GetLayer() != engine::LAYER_FRAGMENT && !other->CompareTag("Ground"))) return;
    // Cleared before paying, so a further contact cannot pay the price again.
    isMove = false;
    engine::SceneObject* object = GetSceneObject();
    const engine::Vec3 where = object->GetTransform()->GetPosition();
    object->SetActive(false);
    if (engine::Collider* c = col.Get()) c->SetEnabled(false);
    UserInfo::instance().AddGold(price);
    UserInfo::instance().AddCollectedNum();
    if (BattleSeams::ShowGoldHud) BattleSeams::ShowGoldHud(price, where);
    ShowDust(contact.point);
}

// The effect sits in the level scene, so the point goes into the scene root's space. Content
// without the effect only misses the puff; the landing itself has already paid.
void Fragment::ShowDust(engine::Vec3 point) {
    if (!engine::World::Current().GetResources().LoadPrototype(DUST_PROTOTYPE)) return;
    const auto& scene = SceneManager::locationSceneData;
    engine::Transform* root = scene ? scene->root.Get() : nullptr;
    // Without a scene root the world point is passed on unchanged.
    EffectModule::instance()->PlayEffect(DUST_EFFECT, nullptr, false, root ? root->InverseTransformPoint(point) : point);
}
