// Battle tests that need the engine's physics and animation; they compile in once both exist.
#include <gtest/gtest.h>

#include "app/GameWorld.h"
#include "battle/BattleSeams.h"
#include "battle/BombGo.h"
#include "battle/CatapultGo.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/BuildingStore.h"
#include "battle/EffectGo.h"
#include "battle/CatapultModule.h"
#include "battle/Fragment.h"
#include "battle/SceneManager.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/pool/PoolHelper.h"
#include "data/player/UserInfo.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace {

// A hand-made building of two parts of three fragments over a static ground.
class BattleWorld : public ::testing::Test {
protected:
    // Builds the scene without loading a location: the ground, the fragments, the map row and the
    // current target are set by hand and handed to the modules that would normally receive them
    // from a loaded scene.
    void SetUp() override {
        engine::KeyValueStore::Default().DeleteAll();
        world = BuildGameWorld({});
        ground = world->CreateObject("Ground");
        ground->SetTag("Ground");
        ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        engine::SceneObject* root = world->CreateObject("BuildingGo1");
        building = root->AddComponent<BuildingGo>();
        for (int p = 0; p < 2; ++p) {
            BuildingGo::Node node;
            for (int i = 0; i < 3; ++i) {
                engine::SceneObject* f = world->CreateObject(std::to_string(p) + "_" + std::to_string(i), root->GetTransform());
                // A standing fragment is on layer 9, and a broken one is moved to layer 0, which
                // the tests use to tell them apart.
                f->SetLayer(9);
                // The fragments stand side by side along x, with part 0 at height 1 and part 1
                // above it at height 2.
                f->GetTransform()->SetLocalPosition({static_cast<float>(i), 1.0f + static_cast<float>(p), 0});
                f->AddComponent<engine::BoxCollider>();
                node.nodes.emplace_back(f);
            }
            // The third fragment holds its part up: when it breaks, the whole part comes down.
            node.keyNode = node.nodes[2];
            building->linkNodes.push_back(node);
        }
        // The "4" and the "7" are what the tests rely on: a power of 4 brings a fragment to
        // exactly zero, and its fall pays 7 gold.
        building->mapBean = MapBean(0, 1, 1, "10", "4", "7", 10);
        building->targetFragment = building->linkNodes[0].nodes[0];
        BuildingModule::instance()->atkTargetBuildingGo = building;
        SceneManager::locationSceneData = std::make_shared<SceneData>(nullptr);
        SceneManager::locationSceneData->sceneID = 1;
    }
    // The pools and the scene manager are static and outlive this world, so their entries for its
    // objects are removed before the world goes. Clearing the seams also drops the callbacks that
    // refer to local variables of a finished test.
    void TearDown() override {
        BaseFramework::MonoPool<EffectGo>::instance()->pools.erase(Fragment::DUST_EFFECT);
        BaseFramework::MonoPool<BombGo>::instance()->pools.erase("BombGo");
        SceneManager::Reset();
        BattleSeams::Clear();
        engine::KeyValueStore::Default().DeleteAll();
    }
    // Gives a plain box its Fragment component and readies it, as a hit would need. The fragments
    // of the building start without one.
    Fragment* Touch(int p, int i) {
        engine::SceneObject* f = building->linkNodes[p].nodes[i].Get();
        Fragment* fragment = f->AddComponent<Fragment>();
        fragment->InitData(0);
        return fragment;
    }
    // Steps the world at 50 frames per second; a remainder shorter than a frame is dropped.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 50); ++i) world->Step(0.02);
    }
    std::unique_ptr<engine::World> world;
    engine::SceneObject* ground = nullptr;
    BuildingGo* building = nullptr;
};

TEST_F(BattleWorld, ABrokenFragmentSeparatesFallsAndPaysItsPriceOnce) {
    // The gold isn't reset by this fixture, so the test compares against the amount found at the
    // start.
    const BigInt before = UserInfo::instance().Gold;
    int huds = 0;
    BattleSeams::ShowGoldHud = [&](const BigInt& price, engine::Vec3) {
        EXPECT_EQ(price, BigInt(7));
        ++huds;
    };
    Fragment* f = Touch(0, 0);
    BigInt power(4);
    f->Hurt(power);
    EXPECT_TRUE(f->isSeparate);
    EXPECT_EQ(f->GetSceneObject()->GetLayer(), 0);
    EXPECT_NE(f->GetSceneObject()->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(building->targetFragment.Get(), building->linkNodes[0].nodes[1].Get());
    // The zero is in the store straight after the hit, before the fragment has landed, so a
    // restart during the fall doesn't bring it back whole.
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(BuildingStore::FragmentKey(1, 0, 0)),
              BaseFramework::SerializeUtil::SerializeToString(BigInt(0)));
    // Three seconds leave time to fall, touch the ground and disappear. The price is counted over
    // this whole span, so a second contact that paid again would show.
    Seconds(3);
    EXPECT_FALSE(f->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(huds, 1);
    EXPECT_EQ(UserInfo::instance().Gold, before + BigInt(7));
}

TEST_F(BattleWorld, BreakingTheKeyDropsThePartAndTheLastPartEndsTheBattleOnce) {
    int downs = 0;
    // Only the state value 1 is counted. The callback refers to a local variable, so it has to be
    // removed before the test ends.
    auto onState = BaseFramework::EventCallback<int>::FromCallable(&downs, [&](int s) { downs += s == 1; });
    BaseFramework::EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, onState);
    BigInt power(4);
    // Fragment 2 is the key of part 0, and one hit on it moves the target to part 1.
    Touch(0, 2)->Hurt(power);
    EXPECT_EQ(building->buildingSerialData.targetPartIdx, 1);
    EXPECT_EQ(building->targetFragment.Get(), building->linkNodes[1].nodes[0].Get());
    // Fragments 0 and 1 were never touched here, so the fall of the part must have given them
    // their Fragment component as well as separated them.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(building->linkNodes[0].nodes[i]->GetComponent<Fragment>()->isSeparate);
    // This brings down what is left. Several fragments fall together, yet the end of the battle
    // may be announced only once.
    building->WapeOutAllPart();
    EXPECT_EQ(downs, 1);
    BaseFramework::EventManager::RemoveEvent<int>(EventID::BATTLE_STATE_UPDATE, onState);
}

// Each landing raises one puff of dust at the contact; the puff goes back to its pool when its
// particles are gone, and the next landing reuses it instead of cloning another.
TEST_F(BattleWorld, ALandingRaisesOneDustPuffThatGoesBackToItsPool) {
    auto prototype = std::make_unique<engine::Prototype>();
    prototype->root = world->CreateAssetObject(Fragment::DUST_EFFECT);
    engine::SceneObject* particles = world->CreateAssetObject("Particles", prototype->root->GetTransform());
    auto* system = particles->AddComponent<engine::ParticleSystem>();
    // A short emission and a lifetime of 0.3 s let the puff end well within the second that the
    // test waits below.
    system->duration = 0.05f;
    system->burst = 4;
    system->startLifetime = 0.3f;
    prototype->root->AddComponent<EffectGo>();
    // Registered under the path of the effect before the first landing, so the pool has a
    // prototype to clone.
    world->GetResources().Put(std::string("PoolPrototype/Effect/") + Fragment::DUST_EFFECT, std::move(prototype));
    auto showing = [] { return BaseFramework::PoolHelper::GetShowingItems<EffectGo>(Fragment::DUST_EFFECT); };

    int landings = 0;
    engine::Vec3 landedAt;
    BattleSeams::ShowGoldHud = [&](const BigInt&, engine::Vec3 where) {
        ++landings;
        landedAt = where;
    };
    EffectGo* first = nullptr;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Hurt uses up the power it is given, so each fragment gets a fresh 4.
        BigInt power(4);
        Touch(0, i)->Hurt(power);
        // The wait is capped at 200 frames, or 4 s, so a fragment that never lands fails the
        // assertion below instead of hanging.
        int frames = 0;
        while (landings == i && frames++ < 200) world->Step(0.02);
        ASSERT_EQ(landings, i + 1);
        ASSERT_EQ(showing().size(), 1u);
        EffectGo* dust = showing()[0];
        if (i == 0) first = dust;
        EXPECT_EQ(dust, first);
        // On the landed fragment's surface (half its diagonal from its centre at most).
        EXPECT_LE(engine::Vec3::Distance(dust->GetTransform()->GetPosition(), landedAt), 0.87f);
        Seconds(1);
        // A puff back in its pool is no longer listed as showing and its object is inactive, which
        // leaves it free for the second landing.
        EXPECT_TRUE(showing().empty());
        EXPECT_FALSE(dust->GetSceneObject()->IsActiveSelf());
    }
}

}  // namespace

// Regression: a shot that came before the throw had released the last bomb took a second bomb
// and left the first in the bucket for good (a fast attack interval piled bombs up, out of
// their pool).
TEST_F(BattleWorld, AShotBeforeTheLastBombLeftTheHandKeepsThatBomb) {
    world->GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    engine::SceneObject* c = world->CreateObject("CatapultGo");
    auto* catapult = c->AddComponent<CatapultGo>();
    catapult->spawnPos = world->CreateObject("SpawnPos", c->GetTransform())->GetTransform();
    catapult->GenBomb();
    BombGo* first = catapult->bomb.Get();
    ASSERT_NE(first, nullptr);
    // The first bomb is still in the hand, so this call must change nothing: the same bomb stays,
    // and no second child appears under the spawn point.
    catapult->GenBomb();
    EXPECT_EQ(catapult->bomb.Get(), first);
    EXPECT_EQ(catapult->spawnPos->GetChildCount(), 1) << "one bomb in the hand";
    catapult->DoShot();  // released: it flies
    catapult->GenBomb();
    EXPECT_NE(catapult->bomb.Get(), first) << "after a release the next shot takes a new bomb";
    // One child again means that the released bomb has left the spawn point and only the new one
    // hangs there.
    EXPECT_EQ(catapult->spawnPos->GetChildCount(), 1);
}
