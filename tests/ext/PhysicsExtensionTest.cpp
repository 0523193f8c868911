/*
 * Checks the nearest-object and ray-cast helpers, in space and in the flat plane z = 0, against
 * boxes placed by hand. The fixture gives its world the physics systems, and Box adds a collider
 * at a chosen position, size and layer. No test steps the world, so queries must see boxes as soon
 * as they are created. The helpers take no world argument: they work on the current one, which the
 * last test uses to show what happens without physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "ext/Vector2Extension.h"
#include "ext/Vector3Extension.h"

namespace {

using namespace BaseFramework;
using engine::Collider;
using engine::Physics;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Carries nothing; it only gives the typed ray casts a component to look for.
struct Tag : engine::Behaviour {};

// Masks hold one bit for each layer, so this one matches boxes created with layer 9.
const int FRAGMENT = 1 << 9;
const int IGNORED = 1 << Physics::IGNORE_RAYCAST_LAYER;

class PhysicsExtension : public ::testing::Test {
protected:
    PhysicsExtension() {
        engine::RegisterPhysicsComponents(engine::ComponentRegistry::Global());
        world.Add<engine::PhysicsSystem>(engine::Stage::Physics);
        world.Add<engine::PhysicsContacts>(engine::Stage::Contacts);
    }
    // The box is centred on `at`, so its faces lie half of `size` away; the distances in the tests
    // are worked out from that.
    SceneObject* Box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}, int layer = 0) {
        SceneObject* o = world.CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }
    // Turns "nothing found" into an empty string, so that tables can list it like any other name.
    static std::string Name(const Transform* t) { return t ? t->GetName() : ""; }

    engine::World world;
};

TEST_F(PhysicsExtension, GetNearestPicksTheClosestTransformOnTheMasksLayers) {
    Box("Near", {1.5f, 0, 0});
    Box("Fragment", {-2.5f, 0, 0}, {1, 1, 1}, 9);
    // Its surface is the closest of all, its position is not: positions decide.
    Box("Wall", {0, 4, 0}, {1, 6, 1});
    // From (0, 0.5, 0) the wall's surface is only 0.5 away but its position is 3.5, so Near wins
    // at about 1.58. With a radius of 0.6 only the wall is touched, and it is returned although
    // its position lies far outside the sphere.
    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        int mask;
        std::string nearest;
    } const cases[] = {
        {"all layers", {0, 0, 0}, 3.5f, ~0, "Near"},
        {"by position, not by surface", {0, 0.5f, 0}, 3.5f, ~0, "Near"},
        {"fragments only", {0, 0, 0}, 3.5f, FRAGMENT, "Fragment"},
        {"a wall alone in reach", {0, 0.5f, 0}, 0.6f, ~0, "Wall"},
        {"no layer", {0, 0, 0}, 3.5f, 0, ""},
        {"nothing in reach", {0, -5, 0}, 1, ~0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Name(Vector3Extension::GetNearest(c.center, c.radius, c.mask)), c.nearest) << c.what;
        // Eight cells are more than the three boxes need, so both variants must agree.
        std::array<Collider*, 8> buffer{};
        EXPECT_EQ(Name(Vector3Extension::GetNearestNonAlloc(c.center, c.radius, buffer, c.mask)), c.nearest) << c.what;
    }
}

// Both boxes are exactly 2 away. The overlap order is read rather than assumed, and the first
// entry must win, so a later one may replace it only when strictly closer.
TEST_F(PhysicsExtension, GetNearestLeavesATieToTheFirstFound) {
    Box("Up", {0, 2, 0});
    Box("Down", {0, -2, 0});
    const auto found = Physics::OverlapSphere({0, 0, 0}, 2, ~0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(Vector3Extension::GetNearest({0, 0, 0}, 2, ~0), found[0]->GetTransform());
}

TEST_F(PhysicsExtension, GetNearestNonAllocGathersNoMoreThanTheBufferHolds) {
    Box("A", {3, 0, 0});
    Box("B", {0, 3, 0});
    Box("C", {0, 0, 1});
    // A mark for cells that must stay as they were: a collider out of reach.
    Collider* const untouched = Box("Away", {0, 0, 50})->GetComponent<engine::BoxCollider>();
    const auto all = Physics::OverlapSphere({0, 0, 0}, 3, ~0);
    ASSERT_EQ(all.size(), 3u);
    // Sizes below, at and above the three hits, including a buffer with no cells at all.
    for (size_t size : {0u, 1u, 2u, 3u, 5u}) {
        std::vector<Collider*> buffer(size, untouched);
        const size_t written = std::min<size_t>(size, all.size());
        // Works out the answer from the full overlap list, which relies on both queries finding
        // colliders in the same order. The strict comparison keeps the first of A and B, which are
        // equally far. With no cells it stays null.
        const Transform* expected = nullptr;  // the nearest of the first `written` found
        for (size_t i = 0; i < written; ++i)
            if (!expected || Vec3::Distance(all[i]->GetTransform()->GetPosition(), {}) <
                                 Vec3::Distance(expected->GetPosition(), {}))
                expected = all[i]->GetTransform();
        EXPECT_EQ(Vector3Extension::GetNearestNonAlloc({0, 0, 0}, 3, buffer, ~0), expected) << size;
        for (size_t i = 0; i < size; ++i) EXPECT_EQ(buffer[i], i < written ? all[i] : untouched) << size << " " << i;
        // A smaller buffer may miss C, depending on the overlap order; only with room for all
        // three is C certain to be the nearest.
        if (size >= all.size()) {
            EXPECT_EQ(Name(expected), "C");
        }
    }
    std::array<Collider*, 1> one{};
    EXPECT_EQ(Vector3Extension::GetNearestNonAlloc({0, -9, 0}, 1, one, ~0), nullptr);
    EXPECT_EQ(one[0], nullptr);
}

// Along x the near faces are at 1.9 for Screen, 4.5 for Front and 7.5 for Back. So a reach of 4
// finds nothing and 4.6 finds Front, while the mask decides which of the boxes in line counts as
// first.
TEST_F(PhysicsExtension, RayCast3DReturnsWhatTheRayHitsFirst) {
    Box("Screen", {2, 0, 0}, {0.2f, 2, 2}, Physics::IGNORE_RAYCAST_LAYER);
    Box("Front", {5, 0, 0})->AddComponent<Tag>();
    Box("Back", {8, 0, 0}, {1, 1, 1}, 9);
    // Its near face is at 899.5, so it is found only if the default reach is very long.
    Box("Far", {0, 0, 900});
    constexpr float INF = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float maxDistance;
        int mask;
        std::string hit;
    } const cases[] = {
        {"the ignore-raycast layer is passed by", {0, 0, 0}, {1, 0, 0}, INF, Physics::DEFAULT_RAYCAST_LAYERS, "Front"},
        {"every layer", {0, 0, 0}, {1, 0, 0}, INF, ~0, "Screen"},
        {"only that layer", {0, 0, 0}, {1, 0, 0}, INF, IGNORED, "Screen"},
        {"fragments only", {0, 0, 0}, {1, 0, 0}, INF, FRAGMENT, "Back"},
        {"direction need not be a unit", {0, 0, 0}, {0.1f, 0, 0}, INF, Physics::DEFAULT_RAYCAST_LAYERS, "Front"},
        {"out of reach", {0, 0, 0}, {1, 0, 0}, 4, Physics::DEFAULT_RAYCAST_LAYERS, ""},
        {"just in reach", {0, 0, 0}, {1, 0, 0}, 4.6f, Physics::DEFAULT_RAYCAST_LAYERS, "Front"},
        {"the other way", {0, 0, 0}, {-1, 0, 0}, INF, ~0, ""},
        {"far by default reach", {0, 0, 0}, {0, 0, 1}, INF, Physics::DEFAULT_RAYCAST_LAYERS, "Far"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(Vector3Extension::RayCast3D(c.origin, c.direction, c.maxDistance, c.mask)), c.hit) << c.what;
    EXPECT_EQ(Name(Vector3Extension::RayCast3D({0, 0, 0}, {0, 0, 1})), "Far");  // the defaults

    // The typed form returns the component of the first object hit. Screen has no Tag, so this
    // also needs the default mask to pass it by.
    Tag* tag = Vector3Extension::RayCast3D<Tag>({0, 0, 0}, {1, 0, 0});
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetName(), "Front");
    EXPECT_EQ(Vector3Extension::RayCast3D<Tag>({0, 0, 0}, {1, 0, 0}, INF, FRAGMENT), nullptr);  // Back has none
    EXPECT_EQ(Vector3Extension::RayCast3D<Tag>({0, 0, 0}, {-1, 0, 0}), nullptr);
}

// Deep is 1 away in x and y but about 1.35 in space, and Right is 1.2 either way, so the two kinds
// of distance choose different boxes. Deep spans z from -0.1 to 1.9 and so crosses the plane;
// Behind starts at 2.5.
TEST_F(PhysicsExtension, FlatQueriesWorkInThePlaneZeroAndMeasureInXY) {
    // Off the plane's centre line but reaching through it: nearer than Right in x and y, farther in space.
    Box("Deep", {1, 0, 0.9f}, {1, 1, 2});
    Box("Right", {1.2f, 0, 0});
    Box("Behind", {0, 5, 3});  // does not reach the plane
    // Confirms first that the spatial query prefers Right; otherwise the flat results below would
    // prove nothing.
    ASSERT_EQ(Name(Vector3Extension::GetNearest({0, 0, 0}, 1, ~0)), "Right");
    EXPECT_EQ(Name(Vector2Extension::GetNearest({0, 0}, 1, ~0)), "Deep");
    std::array<Collider*, 2> buffer{};
    EXPECT_EQ(Name(Vector2Extension::GetNearestNonAlloc({0, 0}, 1, buffer, ~0)), "Deep");
    EXPECT_EQ(Vector2Extension::GetNearestNonAlloc({0, 0}, 1, std::span<Collider*>{}, ~0), nullptr);
    EXPECT_EQ(Vector2Extension::GetNearest({0, 5}, 1, ~0), nullptr);

    EXPECT_EQ(Name(Vector2Extension::RayCast2D({0, 0}, {1, 0})), "Deep");
    EXPECT_EQ(Vector2Extension::RayCast2D({0, 0}, {0, 1}), nullptr);  // Behind is off the plane
    // Deep's near face is at x = 0.5, beyond this reach.
    EXPECT_EQ(Vector2Extension::RayCast2D({0, 0}, {1, 0}, 0.2f), nullptr);
    EXPECT_EQ(Vector2Extension::RayCast2D({0, 0}, {1, 0}, 10, FRAGMENT), nullptr);
    EXPECT_EQ(Vector2Extension::RayCast2D<Tag>({0, 0}, {1, 0}), nullptr);
}

// The box goes into the fixture's world, which does have physics, right where the queries look.
// Finding nothing therefore shows that they ask the current world and cope with one that has no
// physics system.
TEST_F(PhysicsExtension, WithoutPhysicsNothingIsFound) {
    engine::World bare;  // the newest world is the current one
    Box("There", {0, 0, 0});
    std::array<Collider*, 2> buffer{};
    EXPECT_EQ(Vector3Extension::GetNearest({0, 0, 0}, 1, ~0), nullptr);
    EXPECT_EQ(Vector3Extension::GetNearestNonAlloc({0, 0, 0}, 1, buffer, ~0), nullptr);
    EXPECT_EQ(Vector3Extension::RayCast3D({-5, 0, 0}, {1, 0, 0}), nullptr);
    EXPECT_EQ(buffer[0], nullptr);
}

}  // namespace
