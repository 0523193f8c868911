/*
 * Runs small scenes through the physics systems and checks what game code can see: poses, contact
 * and trigger reports, sleeping, overlap and ray queries, and the number of simulated objects.
 * Most tests share a fixture that owns a fresh world; they build boxes with its helpers, step the
 * world a counted number of times, and read names gathered by recording components. Reports are
 * compared as whole lists, so a repeated, missing or misordered one fails. Many checks fall
 * between a change and the next step on purpose, because queries and counts must follow the scene
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Frame counts are in fiftieths of a second: 50 steps are one second, 150 are three.
constexpr double STEP = 1.0 / 50.0;

/// Counts the reports its object gets.
class Recorder : public Behaviour {
public:
    // Names are kept in order of arrival, with repeats, so a contact reported twice shows up as
    // two entries. The contact's object may be null, hence the stand-by "?".
    void OnContactBegin(const Contact& c) override {
        contacts.push_back(c.gameObject ? c.gameObject->GetName() : "?");
        lastNormal = c.normal;
        lastBody = c.rigidbody;
    }
    void OnTriggerEnter(Collider* other) override { triggers.push_back(other->GetSceneObject()->GetName()); }
    std::vector<std::string> contacts, triggers;
    Vec3 lastNormal;
    // The other side's body from the latest contact; it stays null after touching a collider that
    // has none, such as the ground.
    Rigidbody* lastBody = nullptr;
};

// Gives each test a new world with physics and contact reporting, in two separate stages. Nothing
// moves until Run is called.
class PhysicsWorld : public ::testing::Test {
protected:
    // The systems go in before any object is made, and the physics system is kept so that tests
    // can ask it for its object count.
    PhysicsWorld() {
        RegisterPhysicsComponents(ComponentRegistry::Global());
        physics = &world.Add<PhysicsSystem>(Stage::Physics);
        world.Add<PhysicsContacts>(Stage::Contacts);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(STEP);
    }
    // The position is in world space even under a parent. The size is set after the component is
    // added, so a collider has to take up its shape as it stands later, not as it was at creation.
    SceneObject* Box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}, Transform* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // One unit thick and centred on the origin, so its top is at y = 0.5 and a unit box rests on
    // it with its centre at y = 1.0. Many expectations below use that height.
    SceneObject* Ground() { return Box("Ground", {0, 0, 0}, {20, 1, 20}); }
    Rigidbody* Dynamic(SceneObject* o) { return o->AddComponent<Rigidbody>(); }

    World world;
    PhysicsSystem* physics = nullptr;
};

TEST_F(PhysicsWorld, FallingBodyLandsOnStaticBoxAndReportsContactOnce) {
    auto* groundLog = Ground()->AddComponent<Recorder>();
    SceneObject* crate = Box("Crate", {0, 3, 0});
    Rigidbody* body = Dynamic(crate);
    auto* crateLog = crate->AddComponent<Recorder>();
    Run(150);  // lands, rests, falls asleep
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 1.0f, 0.05f);
    EXPECT_EQ(crateLog->contacts, std::vector<std::string>{"Ground"});
    EXPECT_EQ(groundLog->contacts, std::vector<std::string>{"Crate"});
    EXPECT_EQ(groundLog->lastBody, body);
    EXPECT_EQ(crateLog->lastBody, nullptr);
    // Each side gets the normal pointing towards itself, so the two are opposite.
    EXPECT_GT(crateLog->lastNormal.y, 0.9f);  // from the ground towards the crate
    EXPECT_LT(groundLog->lastNormal.y, -0.9f);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_TRUE(crateLog->triggers.empty());
}

// Crates landing over a few steps, a few or more than a hundred pairs touching at once: each
// landing is heard once, however long the crate then rests on the ground.
class CratesLanding : public PhysicsWorld, public ::testing::WithParamInterface<int> {};

TEST_P(CratesLanding, EachLandingIsReportedOnce) {
    auto* groundLog = Ground()->AddComponent<Recorder>();
    for (int i = 0; i < 200; ++i) Box("Far", {100.0f + 2.0f * float(i), 0, 100});  // the crates' keys across a digit
    std::vector<Recorder*> logs;
    // The parameter is the side of a square: 3 gives 9 crates and 12 gives 144.
    const int side = GetParam();
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) {
            // Heights run from 2 to 4.4 in steps of 0.4; for example x = 1, z = 0 gives 2 + 0.4 *
            // 5 = 4.
            const float height = 2 + 0.4f * float((x * 5 + z * 3) % 7);  // landing over several steps
            // Crates 0.8 wide stand 1.5 apart, leaving gaps of 0.7, so they touch the ground and
            // not each other. The last row is centred at 7.5, well inside the ground's edge at 10.
            SceneObject* crate = Box("Crate", {-9.0f + 1.5f * float(x), height, -9.0f + 1.5f * float(z)}, {0.8f, 0.8f, 0.8f});
            Dynamic(crate);
            logs.push_back(crate->AddComponent<Recorder>());
        }
    Run(100);
    for (const Recorder* log : logs) EXPECT_EQ(log->contacts, std::vector<std::string>{"Ground"});
    EXPECT_EQ(groundLog->contacts.size(), logs.size());
}

INSTANTIATE_TEST_SUITE_P(Counts, CratesLanding, ::testing::Values(3, 12));

TEST_F(PhysicsWorld, KinematicTriggerEntersEachStaticColliderOncePerOverlap) {
    auto* aLog = Box("A", {0, 0, 0})->AddComponent<Recorder>();
    auto* bLog = Box("B", {4, 0, 0})->AddComponent<Recorder>();
    SceneObject* bomb = world.CreateObject("Bomb");
    bomb->GetTransform()->SetPosition({-3, 0, 0});
    bomb->AddComponent<SphereCollider>()->SetTrigger(true);
    bomb->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* bombLog = bomb->AddComponent<Recorder>();
    // One world step follows each small move, so the simulation sees every position. Steps of 0.1
    // can't jump over a box one unit wide.
    auto sweep = [&](float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            bomb->GetTransform()->Translate({dx, 0, 0});
            Run(1);
        }
    };
    // From x = -3 this ends at x = 7, beyond B, whose far face is at 4.5. Being clear of both
    // boxes ends the overlaps, which is what makes the way back count as new ones.
    sweep(0.1f, 100);  // through A, then B, several steps inside each
    EXPECT_EQ(bombLog->triggers, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(aLog->triggers, std::vector<std::string>{"Bomb"});
    EXPECT_EQ(bLog->triggers, std::vector<std::string>{"Bomb"});
    sweep(-0.1f, 100);  // back again: new overlaps
    EXPECT_EQ(bombLog->triggers, (std::vector<std::string>{"A", "B", "B", "A"}));
    // A trigger overlap must not also be told as a contact, on either side.
    EXPECT_TRUE(aLog->contacts.empty());
    EXPECT_TRUE(bombLog->contacts.empty());
}

TEST_F(PhysicsWorld, TriggerFlagSwitchedAtRunTime) {
    Ground();
    // Solid, then a trigger: it drops through the ground it rests on, entering it as a trigger.
    SceneObject* crate = Box("Crate", {0, 3, 0});
    Dynamic(crate);
    auto* crateLog = crate->AddComponent<Recorder>();
    Run(100);
    ASSERT_EQ(crateLog->contacts.size(), 1u);
    // The crate is resting on the ground when it changes, so the pair that already touches has to
    // turn from a contact into a trigger overlap.
    crate->GetComponent<BoxCollider>()->SetTrigger(true);
    Run(50);
    EXPECT_LT(crate->GetTransform()->GetPosition().y, -2.0f);
    EXPECT_EQ(crateLog->triggers, std::vector<std::string>{"Ground"});
    // Still the one from the landing: sinking through the ground adds a trigger report, not a
    // second contact.
    EXPECT_EQ(crateLog->contacts.size(), 1u);

    // A trigger made solid before it arrives (a separating fragment): it lands.
    SceneObject* shard = Box("Shard", {3, 3, 0});
    Dynamic(shard);
    shard->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* shardLog = shard->AddComponent<Recorder>();
    Run(20);
    // The switch has to come while the shard is still in the air. Had it reached the ground as a
    // trigger, the empty trigger list below would fail.
    shard->GetComponent<BoxCollider>()->SetTrigger(false);
    Run(80);
    EXPECT_NEAR(shard->GetTransform()->GetPosition().y, 1.0f, 0.05f);
    EXPECT_EQ(shardLog->contacts, std::vector<std::string>{"Ground"});
    EXPECT_TRUE(shardLog->triggers.empty());
}

TEST_F(PhysicsWorld, FloatingTriggerMadeSolidInsideAColliderTouchesIt) {
    Box("Wall", {0, 0, 0});
    // The ghost spans x from 0.1 to 1.1 and the wall ends at 0.5, so they overlap by 0.4 from the
    // start.
    SceneObject* ghost = Box("Ghost", {0.6f, 0, 0});
    // Without gravity nothing pulls the ghost out of the wall, and it can come to rest and fall
    // asleep while overlapping.
    Dynamic(ghost)->SetUseGravity(false);
    ghost->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* ghostLog = ghost->AddComponent<Recorder>();
    Run(150);  // long enough to rest with the resting objects
    ASSERT_EQ(ghostLog->triggers, std::vector<std::string>{"Wall"});
    ASSERT_TRUE(ghost->GetComponent<Rigidbody>()->IsSleeping());
    // The body is asleep and has not moved, so the change of flag alone must bring the pair up
    // again and report it as a contact.
    ghost->GetComponent<BoxCollider>()->SetTrigger(false);
    Run(5);
    EXPECT_EQ(ghostLog->contacts, std::vector<std::string>{"Wall"});
}

TEST_F(PhysicsWorld, RigidbodyAddedAtRunTimeTakesTheObjectsColliders) {
    Ground();
    // Below spans y from 0.5 to 1.5 and Top from 1.5 to 2.5, so they share a face. A contact with
    // it would show in Top's log, which must end up holding the ground alone.
    Box("Below", {0, 1, 0});
    SceneObject* top = Box("Top", {0, 2, 0});
    top->SetLayer(9);
    // A part made of two child boxes, the lower one a metre below its root.
    SceneObject* part = world.CreateObject("Part");
    part->GetTransform()->SetPosition({5, 3, 0});
    Box("Upper", {5, 3, 0}, {1, 1, 1}, part->GetTransform());
    Box("Lower", {5, 2, 0}, {1, 1, 1}, part->GetTransform());
    Run(5);
    // Five static objects are counted here: Ground, Below, Top, Upper and Lower.
    const size_t objects = physics->SimulatedObjectCount();
    EXPECT_EQ(top->GetTransform()->GetPosition().y, 2.0f);  // static: nothing moves

    auto* topLog = top->AddComponent<Recorder>();
    Rigidbody* body = top->AddComponent<Rigidbody>();
    top->GetComponent<BoxCollider>()->SetTrigger(true);  // passes through its neighbour first
    // Up and towards negative z, so that Top clears Below and comes down on the ground. The
    // velocity must read back before any step has run.
    body->SetVelocity({0, 4, -2});
    EXPECT_EQ(body->GetVelocity(), (Vec3{0, 4, -2}));
    Run(1);
    EXPECT_GT(top->GetTransform()->GetPosition().y, 2.0f);
    EXPECT_LT(top->GetTransform()->GetPosition().z, 0.0f);
    EXPECT_EQ(top->GetComponent<BoxCollider>()->GetAttachedRigidbody(), body);
    top->GetComponent<BoxCollider>()->SetTrigger(false);
    Dynamic(part);
    Run(1);
    // Top is still one object, now with a body. Part's two boxes, counted singly while static,
    // have joined into one, so five become four.
    EXPECT_EQ(physics->SimulatedObjectCount(), objects - 1);  // two boxes, one compound body
    Run(150);
    EXPECT_EQ(topLog->contacts, std::vector<std::string>{"Ground"});
    EXPECT_NEAR(top->GetTransform()->GetPosition().y, 1.0f, 0.05f);
    // The lower box rests with its centre at 1.0, and the root is one unit above it.
    EXPECT_NEAR(part->GetTransform()->GetPosition().y, 2.0f, 0.05f);  // resting on its lower box
    EXPECT_NEAR(part->GetTransform()->Find("Lower")->GetPosition().y, 1.0f, 0.05f);
}

// One query and the names it should find. The first test using it sorts what it finds; the second
// compares the order as it comes, which works because none of its cases expects more than one
// name.
struct OverlapCase {
    const char* what;
    Vec3 center;
    float radius;
    int mask;
    std::vector<std::string> found;
};

// No step runs anywhere in this test, so the queries must see colliders as soon as they are made,
// moved or switched off.
TEST_F(PhysicsWorld, OverlapSphereAndRaycastKeepToTheMaskedLayersAndLiveColliders) {
    const int fragment = LayerMask::GetMask({"Fragment"});
    const int defaults = LayerMask::GetMask({"Default"});
    // Layer 9 is the one the "Fragment" mask selects. B stays on the default layer, so the two
    // masks tell A from B.
    Box("A", {0, 0, 0})->SetLayer(9);
    SceneObject* b = world.CreateObject("B");
    b->GetTransform()->SetPosition({1.5f, 0, 0});
    b->AddComponent<SphereCollider>()->radius = 0.5f;
    SceneObject* building = world.CreateObject("Building");
    Box("C", {10, 0, 0}, {1, 1, 1}, building->GetTransform())->SetLayer(9);
    // This box and the next lie from 1 to 2 above and below the origin. The case with radius 1.9
    // reaches into both, so they are left out for being disabled or inactive, not for being too
    // far.
    Box("Off", {0, 1.5f, 0})->GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Hidden", {0, -1.5f, 0})->SetActive(false);
    SceneObject* pole = world.CreateObject("Pole");
    pole->GetTransform()->SetPosition({0, 0, 4});
    auto* capsule = pole->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 4;
    // The height counts the round ends, so half of 4 on either side of z = 4 is the whole reach.
    // The pole therefore starts just outside the 1.9 sphere around the origin.
    capsule->direction = 2;  // reaches from z = 2 to z = 6

    const OverlapCase cases[] = {
        {"both near ones", {0.75f, 0, 0}, 0.5f, ~0, {"A", "B"}},
        {"fragments only", {0.75f, 0, 0}, 0.5f, fragment, {"A"}},
        {"defaults only", {0.75f, 0, 0}, 0.5f, defaults, {"B"}},
        {"no layer", {0.75f, 0, 0}, 0.5f, 0, {}},
        {"disabled and inactive ones are not there", {0, 0, 0}, 1.9f, ~0, {"A", "B"}},
        {"a capsule along z", {0, 0, 2.1f}, 0.2f, ~0, {"Pole"}},
        {"far from everything", {0, 10, 0}, 1, ~0, {}},
    };
    for (const OverlapCase& c : cases) {
        std::vector<std::string> names;
        for (Collider* found : Physics::OverlapSphere(c.center, c.radius, c.mask)) names.push_back(found->GetName());
        // Sorted because these cases check which colliders are found, not in what order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.found) << c.what;
    }

    // Game code moves a building: its child colliders are found where they went, at once.
    building->GetTransform()->SetPosition({-10, 0, 0});
    auto moved = Physics::OverlapSphere({0, 0, 0}, 0.6f, fragment);
    ASSERT_EQ(moved.size(), 2u);  // A and C, now at the origin
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 0.6f, ~0).empty());

    RaycastHit hit;
    // The ray runs through A and C, which the mask leaves out, to B. At z = 0.2 it meets the ball
    // of radius 0.5 at x = 1.5 - 0.458 = 1.042, so the distance is about 6.04.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0.2f}, {1, 0, 0}, 100, hit, defaults));
    EXPECT_EQ(hit.collider->GetName(), "B");
    EXPECT_NEAR(hit.distance, 6.0f, 0.05f);
    // The disabled box between y = 1 and 2 lies in the way and must be ignored; the hit is on the
    // top face at 0.5, after 2.5 units.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
    EXPECT_GT(hit.normal.y, 0.99f);
    // The same ray cut to 2 units ends at y = 1, half a unit above that face.
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 2, hit));  // out of reach
}

// A box is solid out to its faces with its edges and corners rounded by its collision margin
// (0.04 for a unit box), a sphere out to its radius: a probe finds what it touches or enters, and
// nothing it falls short of, whether the collider stands alone or is a body's, turned or not.
TEST_F(PhysicsWorld, OverlapSphereFindsBoxesToTheirRoundedEdgesAndSpheresToTheirRadius) {
    Box("Cube", {0, 0, 0});
    // The inner box has half sides of 0.46. Its turned edge is 0.46 * 1.4142 = 0.6505 from the
    // centre, and the margin of 0.04 makes 0.6905; a sharp edge would be at 0.7071.
    Box("Turned", {0, 0, 10})->GetTransform()->SetRotation(Quat::Euler(0, 45, 0));  // an edge at x = 0.6905
    SceneObject* ball = world.CreateObject("Ball");
    ball->GetTransform()->SetPosition({3, 0, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    // Gravity is off here and on the holder, so bodies would stay put. They are here to cover
    // colliders that belong to a body as well as those standing alone.
    Dynamic(Box("Falling", {0, 0, 20}))->useGravity = false;
    SceneObject* holder = world.CreateObject("Holder");
    holder->GetTransform()->SetPosition({0, 0, 30});
    Dynamic(holder)->useGravity = false;
    // Centred half a unit from its body, so its far face is at x = 1.0. A probe that took the
    // body's centre for the box's would miss by half a unit.
    Box("Held", {0.5f, 0, 30}, {1, 1, 1}, holder->GetTransform());  // a body's child off its centre

    // Each pair straddles a surface by a hair: with radius 0.1 a probe at 0.599 reaches 0.499,
    // inside the face at 0.5, and one at 0.602 stops at 0.502. For the corner, 0.505 is 0.045 *
    // 1.732 = 0.078 from the inner corner at 0.46, within 0.05 + 0.04, while 0.52 is 0.104 away
    // and misses.
    const OverlapCase cases[] = {
        {"a face reached", {0.599f, 0, 0}, 0.1f, ~0, {"Cube"}},
        {"short of a face", {0.602f, 0, 0}, 0.1f, ~0, {}},
        {"into a rounded corner", {0.505f, 0.505f, 0.505f}, 0.05f, ~0, {"Cube"}},
        {"past a rounded corner that a sharp one would touch", {0.52f, 0.52f, 0.52f}, 0.05f, ~0, {}},
        {"inside a box", {0.1f, 0.1f, 0.1f}, 0.01f, ~0, {"Cube"}},
        {"a turned box's edge reached", {0.7f, 0, 10}, 0.05f, ~0, {"Turned"}},
        {"short of a turned box's edge", {0.75f, 0, 10}, 0.05f, ~0, {}},
        {"a sphere reached", {3.69f, 0, 0}, 0.2f, ~0, {"Ball"}},
        {"short of a sphere", {3.71f, 0, 0}, 0.2f, ~0, {}},
        {"a body's box reached", {0, 0.599f, 20}, 0.1f, ~0, {"Falling"}},
        {"short of a body's box", {0, 0.602f, 20}, 0.1f, ~0, {}},
        {"a body's child box reached", {1.099f, 0, 30}, 0.1f, ~0, {"Held"}},
        {"short of a body's child box", {1.102f, 0, 30}, 0.1f, ~0, {}},
    };
    for (const OverlapCase& c : cases) {
        std::vector<std::string> names;
        for (Collider* found : Physics::OverlapSphere(c.center, c.radius, c.mask)) names.push_back(found->GetName());
        EXPECT_EQ(names, c.found) << c.what;
        Collider* first = nullptr;
        // The buffer holds a single collider, enough because no case expects more. The returned
        // count has to match the list version, zero included.
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(c.center, c.radius, std::span<Collider*>(&first, 1), c.mask), c.found.size()) << c.what;
    }
}

// Moves that reach the simulation only through the transforms' change reports: each case moves
// "Probe" (or its parent) some way after the world has run, then asks where it is.
struct MoveCase {
    // Each move must leave Probe at z = 5 and nothing near the origin, as one test body checks
    // them all. The moves are plain function pointers, so the lambdas can't capture and get what
    // they need as arguments.
    const char* what;
    void (*move)(SceneObject& probe, SceneObject& holder, World& world);
};

class PhysicsMoves : public PhysicsWorld, public ::testing::WithParamInterface<MoveCase> {};

// The world runs first so that the simulation already holds Probe at the origin; a move that isn't
// passed on would then leave it to be found there. The queries come both before and after a step,
// since the step must not put the old pose back.
TEST_P(PhysicsMoves, ColliderIsFoundWhereItWentAndNotWhereItWas) {
    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* probe = Box("Probe", {0, 0, 0}, {1, 1, 1}, holder->GetTransform());
    Run(2);
    GetParam().move(*probe, *holder, world);
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->GetSceneObject()->GetName());
        return out;
    };
    // The whole list is compared, so Probe found twice, as with a second collider still switched
    // on, fails too.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5}, 0.6f)), std::vector<std::string>{"Probe"}) << GetParam().what;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.6f).empty()) << GetParam().what;
    Run(1);  // and the step after it agrees
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5}, 0.6f)), std::vector<std::string>{"Probe"}) << GetParam().what;
}

const MoveCase MOVE_CASES[] = {
    {"moved twice, never read between", [](SceneObject& p, SceneObject&, World&) {
         // The holder stands at the origin without a turn, so local and world positions are the
         // same here. The second move must not be lost because the first is still waiting to be
         // taken up.
         p.GetTransform()->SetLocalPosition({0, 0, 2});
         p.GetTransform()->SetLocalPosition({0, 0, 5});
     }},
    {"its parent moved", [](SceneObject&, SceneObject& h, World&) { h.GetTransform()->SetPosition({0, 0, 5}); }},
    {"its parent moved after its own pose was read", [](SceneObject& p, SceneObject& h, World&) {
         // The read in between brings Probe's world pose up to date at z = 2, and the parent's
         // next move has to make it out of date again.
         h.GetTransform()->SetPosition({0, 0, 2});
         (void)p.GetTransform()->GetPosition();
         h.GetTransform()->SetPosition({0, 0, 5});
     }},
    {"moved, queried, moved again", [](SceneObject& p, SceneObject&, World&) {
         // The query takes up the first move, so the second needs a change report of its own.
         p.GetTransform()->SetLocalPosition({0, 0, 2});
         (void)Physics::OverlapSphere({0, 0, 2}, 0.1f);
         p.GetTransform()->SetLocalPosition({0, 0, 5});
     }},
    {"a body the simulation moved, then put somewhere", [](SceneObject& p, SceneObject&, World& w) {
         // Three steps at 0.1 a second shift the body by 0.006, enough for the simulation to have
         // written the pose itself. The position set by hand must then win over the simulated one.
         Rigidbody* body = p.AddComponent<Rigidbody>();
         body->SetUseGravity(false);
         body->SetVelocity({0.1f, 0, 0});
         for (int i = 0; i < 3; ++i) w.Step(STEP);
         // Stopped first, so that the step after the move doesn't carry the body on.
         body->SetVelocity({});
         p.GetTransform()->SetPosition({0, 0, 5});
     }},
    {"at the root: moved, queried, moved again", [](SceneObject& p, SceneObject&, World&) {
         // Without a parent the local position is the world position, and the same sequence as
         // above must work for a root transform.
         p.GetTransform()->SetParent(nullptr);
         p.GetTransform()->SetLocalPosition({0, 0, 2});
         (void)Physics::OverlapSphere({0, 0, 2}, 0.1f);
         p.GetTransform()->SetLocalPosition({0, 0, 5});
     }},
    {"its first collider removed, then moved", [](SceneObject& p, SceneObject&, World&) {
         p.AddComponent<BoxCollider>()->size = {1, 1, 1};  // two records on one transform
         (void)Physics::OverlapSphere({0, 0, 0}, 0.1f);
         // The first of the two boxes goes and the second stays, so the transform must still
         // report its moves to the collider that is left.
         p.GetComponent<BoxCollider>()->SetEnabled(false);
         p.GetTransform()->SetLocalPosition({0, 0, 5});
     }},
    {"moved, then its other collider removed", [](SceneObject& p, SceneObject&, World&) {
         // The reverse order: the move is already made when the second box is switched off, and
         // dropping that one must not drop the move for the first.
         BoxCollider* second = p.AddComponent<BoxCollider>();
         (void)Physics::OverlapSphere({0, 0, 0}, 0.1f);
         p.GetTransform()->SetLocalPosition({0, 0, 5});
         second->SetEnabled(false);
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsMoves, ::testing::ValuesIn(MOVE_CASES));

// Builds the scene in a world of its own, not the fixture's, so it can be run twice in one test
// with nothing carried over in the world. Returns seven floats a body, position then rotation, in
// order of creation.
std::vector<float> RunPile() {
    RegisterPhysicsComponents(ComponentRegistry::Global());
    World world;
    world.Add<PhysicsSystem>(Stage::Physics);
    world.Add<PhysicsContacts>(Stage::Contacts);
    SceneObject* ground = world.CreateObject("Ground");
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = world.CreateObject("Box");
        // Centres are 1.1 apart in height with small shifts and tilts, so the column is off
        // balance and topples. That makes for many contacts at once, where a difference in solving
        // order would show.
        o->GetTransform()->SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 5)});
        o->GetTransform()->SetEulerAngles({7.0f * i, 3.0f * i, 0});
        // Every fourth body is a sphere: 10 of the 40, among 30 boxes.
        if (i % 4 == 0)
            o->AddComponent<SphereCollider>();
        else
            o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->SetVelocity({0.5f, 0, -0.3f});
        pile.push_back(o);
    }
    for (int i = 0; i < 300; ++i) world.Step(STEP);
    std::vector<float> poses;
    for (SceneObject* o : pile) {
        const Vec3 p = o->GetTransform()->GetPosition();
        const Quat q = o->GetTransform()->GetRotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST(PhysicsDeterminism, SameSceneGivesTheSamePosesBitForBit) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: even 0.0 and -0.0 would count as
    // different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Index 39 * 7 + 1 is the height of the last body, which starts at 1.0 + 42.9 = 43.9 and must
    // end below 33.9. Without this, two runs in which nothing moved would pass.
    EXPECT_LT(first[39 * 7 + 1], 1.0f + 1.1f * 39 - 10.0f);  // the pile did fall
}

TEST_F(PhysicsWorld, ObjectsDestroyedMidContactReleaseTheirBodiesAtOnce) {
    SceneObject* ground = Ground();
    SceneObject* crate = Box("Crate", {0, 1.0f, 0});
    Dynamic(crate);
    SceneObject* lid = Box("Lid", {0, 2.0f, 0});
    Dynamic(lid);
    auto* lidLog = lid->AddComponent<Recorder>();
    Run(30);  // the lid rests on the crate, the crate on the ground
    ASSERT_EQ(physics->SimulatedObjectCount(), 3u);
    world.DestroyImmediate(crate);
    // Counted before any step: the body has to leave the simulation during the call, although the
    // lid is still resting on it.
    EXPECT_EQ(physics->SimulatedObjectCount(), 2u);
    Run(40);  // the lid falls onto the ground
    EXPECT_NEAR(lid->GetTransform()->GetPosition().y, 1.0f, 0.05f);
    // Contact with the ground comes second, after the lid's support was taken away, so a resting
    // body must wake when what it rests on is destroyed.
    EXPECT_EQ(lidLog->contacts, (std::vector<std::string>{"Crate", "Ground"}));
    world.Destroy(ground);  // deferred to the frame's end; the resting lid wakes and falls
    Run(1);
    // The ground was still there until the end of that step; now the lid alone is left.
    EXPECT_EQ(physics->SimulatedObjectCount(), 1u);
    Run(30);
    EXPECT_LT(lid->GetTransform()->GetPosition().y, 0.0f);
    world.Destroy(lid->GetComponent<Rigidbody>());  // the body goes, the collider stays static
    Run(1);
    // The count stays at one because the collider now stands in the simulation as a static object
    // in the body's place.
    EXPECT_EQ(physics->SimulatedObjectCount(), 1u);
    const float y = lid->GetTransform()->GetPosition().y;
    Run(10);
    // Compared exactly, since a static object must not move at all.
    EXPECT_EQ(lid->GetTransform()->GetPosition().y, y);
}

TEST_F(PhysicsWorld, DeactivatedObjectsAndDisabledCollidersLeaveAndComeBack) {
    SceneObject* ground = Ground();
    SceneObject* crate = Box("Crate", {0, 3, 0});
    Rigidbody* body = Dynamic(crate);
    auto* crateLog = crate->AddComponent<Recorder>();
    Run(20);
    ASSERT_EQ(physics->SimulatedObjectCount(), 2u);
    // The crate is still in the air here, so staying at this very place while inactive shows that
    // it neither falls nor gets written to.
    const Vec3 before = crate->GetTransform()->GetPosition();
    crate->SetActive(false);
    EXPECT_EQ(physics->SimulatedObjectCount(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere(before, 0.2f).empty());
    Run(10);
    EXPECT_EQ(crate->GetTransform()->GetPosition(), before);
    crate->SetActive(true);
    // Found and counted again without a step in between.
    EXPECT_EQ(Physics::OverlapSphere(before, 0.2f).size(), 1u);
    EXPECT_EQ(physics->SimulatedObjectCount(), 2u);
    // Given anew after coming back, so the rest of the fall doesn't depend on a velocity kept from
    // before.
    body->SetVelocity({0, -1, 0});
    Run(100);
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 1.0f, 0.05f);
    EXPECT_EQ(crateLog->contacts, std::vector<std::string>{"Ground"});

    auto* floor = ground->GetComponent<BoxCollider>();
    // The ground object stays active and loses just its collider, which must leave at once and let
    // the resting crate go.
    floor->SetEnabled(false);  // the crate loses its floor and falls
    EXPECT_EQ(physics->SimulatedObjectCount(), 1u);
    Run(20);
    EXPECT_LT(crate->GetTransform()->GetPosition().y, 0.5f);
    floor->SetEnabled(true);
    Run(1);
    EXPECT_EQ(physics->SimulatedObjectCount(), 2u);
    RaycastHit hit;
    // Cast at x = z = 5, away from the crate, so what it hits is the floor: from y = 5 down to 0.5
    // is 4.5 units, within the reach of 10.
    EXPECT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, floor);
}

}  // namespace

TEST_F(PhysicsWorld, BodyMadeAgainFromAGoneOneKeepsNothingOfIt) {
    SceneObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    // Thrown sideways and spinning, it lands; then its body goes (the simulation keeps the
    // parts for the next body).
    SceneObject* first = Box("First", {-4, 3, 0});
    Rigidbody* thrown = Dynamic(first);
    thrown->SetVelocity({6, 0, 0});
    thrown->SetAngularVelocity({0, 4, 0});
    Run(40);
    // Only the body is destroyed; First and its collider stay in the scene.
    world.DestroyImmediate(thrown);
    // A body made now falls straight down from rest, and lands once, as itself.
    SceneObject* second = Box("Second", {4, 3, 0});
    auto* secondLog = second->AddComponent<Recorder>();
    Rigidbody* dropped = Dynamic(second);
    // Read before the first step, so a velocity left over from the thrown body would show
    // directly.
    EXPECT_EQ(dropped->GetVelocity(), Vec3{});
    EXPECT_EQ(dropped->GetAngularVelocity(), Vec3{});
    Run(200);  // lands, rests, falls asleep
    const Vec3 at = second->GetTransform()->GetPosition();
    // The tolerance is a thousandth, while the old sideways velocity of 6 would shift the box by
    // 0.12 in a single step.
    EXPECT_NEAR(at.x, 4.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 0.05f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_EQ(secondLog->contacts, std::vector<std::string>{"Ground"});
    // Two entries in all: First isn't reported again when its collider loses its body, and Second
    // is reported under its own name.
    EXPECT_EQ(groundLog->contacts, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(dropped->IsSleeping());
}

// Two switches that make four scenes; the text names the scene when an expectation fails.
struct FollowCase {
    const char* what;
    bool sensorOnChild;  // the trigger on a child object, else beside the box on the body's own
    bool parented;       // the bodies under a shared, moved and turned parent
};

class TriggersBesideBodies : public PhysicsWorld, public ::testing::WithParamInterface<FollowCase> {};

// A trigger beside a solid box on one body must travel with it without holding it up or pushing it
// aside, whichever object carries it and whatever parent the body has.
TEST_P(TriggersBesideBodies, FollowTheirFallingBodies) {
    Ground();
    Transform* parent = nullptr;
    if (GetParam().parented) {
        SceneObject* holder = world.CreateObject("Holder");
        // Moved and turned a quarter, so local and world positions differ and a pose written in
        // the wrong space would show in x and z.
        holder->GetTransform()->SetPosition({2, 0.5f, -1});
        holder->GetTransform()->SetRotation(Quat::Euler({0, 90, 0}));
        parent = holder->GetTransform();
    }
    // Different heights make the crates land at different times, and they are far enough apart not
    // to touch.
    const Vec3 starts[] = {{-3, 3, 0}, {3, 4, 1}};
    std::vector<SceneObject*> crates;
    for (const Vec3 start : starts) {
        SceneObject* crate = Box("Crate", start, {1, 1, 1}, parent);
        crate->GetTransform()->SetPosition(start);
        // The sensor sits either on a child of the crate or on the crate itself, next to its box.
        SceneObject* owner = GetParam().sensorOnChild ? world.CreateObject("Sensor", crate->GetTransform()) : crate;
        auto* sensor = owner->AddComponent<SphereCollider>();
        sensor->radius = 0.2f;
        sensor->SetTrigger(true);
        Dynamic(crate);
        crates.push_back(crate);
    }
    Run(150);
    for (size_t i = 0; i < crates.size(); ++i) {
        const Vec3 at = crates[i]->GetTransform()->GetPosition();
        // World positions, also under the turned parent: the crates must come straight down.
        EXPECT_NEAR(at.x, starts[i].x, 1e-2f) << GetParam().what;
        EXPECT_NEAR(at.y, 1.0f, 0.05f) << GetParam().what;
        EXPECT_NEAR(at.z, starts[i].z, 1e-2f) << GetParam().what;
        // The box and its sensor are both where the body came to rest.
        const std::vector<Collider*> found = Physics::OverlapSphere(at, 0.05f);
        // The probe is tiny and sits at the box's centre, so both colliders are found there only
        // if the sensor of radius 0.2 came down with the box.
        ASSERT_EQ(found.size(), 2u) << GetParam().what;
        // One of the two is the trigger and the other the solid box, in whichever order they come.
        EXPECT_NE(found[0]->IsTrigger(), found[1]->IsTrigger()) << GetParam().what;
    }
}

// All four combinations of the two switches.
INSTANTIATE_TEST_SUITE_P(Cases, TriggersBesideBodies,
                         ::testing::Values(FollowCase{"beside the box", false, false}, FollowCase{"on a child", true, false},
                                           FollowCase{"beside the box, parented", false, true},
                                           FollowCase{"on a child, parented", true, true}));
