/*
 * Pins down the rules of a battle: how progress is stored and read back, how the target walks over
 * a building's fragments and a shot spends its power on them, when the catapults of a volley fire,
 * and how the camera zooms, shakes and frames. The target rules are templates, so they run here on
 * plain structs and lambdas, while the shot and shake tests step a real World in frames of 0.02 s.
 * The key-value store, the coroutine manager and the reduced-motion switch are shared by the whole
 * process, so the tests that change them also reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BuildingSerialData.h"
#include "battle/BuildingStore.h"
#include "battle/CameraController.h"
#include "ui/effect/ReducedMotion.h"
#include "battle/CatapultModule.h"
#include "battle/ExplosionGo.h"
#include "battle/ShotChain.h"
#include "battle/TableRow.h"
#include "battle/TargetRules.h"
#include "core/pool/SimplePool.h"
#include "core/task/CoroutineTaskExtension.h"
#include "core/task/CoroutineTaskManager.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

using namespace BaseFramework;

namespace {

// The two indices differ, 7 and 13, so that swapped members would show up both in the round trip
// and in the byte search below.
TEST(BuildingSerialDataTest, RoundTripsAndHasTheRecordShapeOfThePlayerRecords) {
    BuildingSerialData data;
    data.targetPartIdx = 7;
    data.targetNodeIdx = 13;
    const std::string text = SerializeUtil::SerializeToString(data);
    EXPECT_EQ(SerializeUtil::Deserialize<BuildingSerialData>(text), data);

    // The bytes a peer reads: header, the library, one class record with its two Int32 members.
    const std::vector<std::uint8_t> bytes = SerializeUtil::SerializeToBinary(data);
    // Built from iterators, so the zero bytes inside the record stay part of the string that
    // find() searches.
    const std::string raw(bytes.begin(), bytes.end());
    // Fatal on purpose: indexing and back() below would be undefined on an empty vector.
    ASSERT_GE(bytes.size(), 17u);
    EXPECT_EQ(bytes[0], 0);  // serialization header record
    EXPECT_NE(raw.find("BuildingSerialData"), std::string::npos);
    EXPECT_LT(raw.find("targetPartIdx"), raw.find("targetNodeIdx"));
    // 7 and 13 as neighbouring little-endian Int32 values. The length 8 is given because a plain C
    // string would end at the first zero, after a single byte.
    EXPECT_NE(raw.find(std::string("\x07\x00\x00\x00\x0d\x00\x00\x00", 8)), std::string::npos);
    EXPECT_EQ(bytes.back(), 11);  // message end
}

// Saved games are found by these exact strings, so a changed format would leave existing entries
// unread. The three different numbers in the fragment key also fix the order in which they are
// joined.
TEST(BuildingStoreTest, KeysFollowTheStoreLayout) {
    EXPECT_EQ(BuildingStore::FlagKey(3), "BePVID_Key_3");
    EXPECT_EQ(BuildingStore::DataKey(3), "BePVID_3");
    EXPECT_EQ(BuildingStore::FragmentKey(3, 2, 15), "BePVID_3_2_15");
}

// Two kinds of damage are tried: text that cannot be decoded, and a well-formed record of the
// wrong type. In both cases the reader reports Unreadable and copies the entry to its key plus
// "_unreadable".
TEST(BuildingStoreTest, AnUnreadableEntryIsKeptAsideAndReportedNotThrown) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    store.DeleteAll();
    BuildingSerialData data;
    EXPECT_EQ(BuildingStore::ReadEntry(BuildingStore::DataKey(1), data), BuildingStore::EntryState::Absent);

    store.SetString("BePVID_1", "not base64 at all!");
    store.SetString("BePVID_1_0_4", SerializeUtil::SerializeToString(data));  // a record where a BigInt belongs
    BigInt hp(5);
    EXPECT_EQ(BuildingStore::ReadEntry("BePVID_1", data), BuildingStore::EntryState::Unreadable);
    EXPECT_EQ(BuildingStore::ReadEntry("BePVID_1_0_4", hp), BuildingStore::EntryState::Unreadable);
    EXPECT_EQ(store.GetString("BePVID_1_unreadable"), "not base64 at all!");
    EXPECT_TRUE(store.HasKey("BePVID_1_0_4_unreadable"));
    // A failed read leaves the caller's value alone: hp still holds the 5 it started with.
    EXPECT_EQ(hp, BigInt(5));

    // The same key reads normally again once it holds a proper value. A negative number is legal
    // here, since Absorb may leave a fragment's health below zero.
    store.SetString("BePVID_1_0_4", SerializeUtil::SerializeToString(BigInt(-3)));
    EXPECT_EQ(BuildingStore::ReadEntry("BePVID_1_0_4", hp), BuildingStore::EntryState::Read);
    EXPECT_EQ(hp, BigInt(-3));
    store.DeleteAll();
}

TEST(TableRowTest, ASavedIndexBeyondItsTableUsesTheLastRow) {
    struct Case {
        int index;
        std::size_t count;
        std::size_t row;
    } cases[] = {{0, 5, 0}, {4, 5, 4}, {5, 5, 4}, {90, 5, 4}, {-1, 5, 0}, {0, 1, 0}, {3, 1, 0}};
    // With five rows, index 5 and index 90 both give row 4, and -1 gives row 0. An empty table has
    // no row to fall back on, so the call below throws.
    for (const Case& c : cases) EXPECT_EQ(TableRow::Of(c.index, c.count, "locationID"), c.row) << c.index;
    EXPECT_THROW(TableRow::Of(0, 0, "locationID"), std::out_of_range);
}

// Fragments as plain objects: a layer flag and an active flag.
struct Piece {
    bool onLayer = true;
    bool active = true;
};

// Gives the target walk a small building: pieces owns the fragments, parts holds pointers to them
// in the shape Advance expects, and data carries the part and node index from one call to the
// next.
struct Walk : ::testing::Test {
    std::vector<std::vector<Piece>> pieces;
    std::vector<std::vector<Piece*>> parts;
    BuildingSerialData data;
    int overCalls = 0;

    void Build(std::vector<int> sizes) {
        pieces.clear();
        // An inner vector is made at its final size at once, because parts keeps pointers to its
        // elements; growing one later would leave them dangling.
        for (int n : sizes) pieces.emplace_back(static_cast<std::size_t>(n));
        parts.clear();
        for (auto& part : pieces) {
            parts.emplace_back();
            for (auto& p : part) parts.back().push_back(&p);
        }
    }
    // Advance moves the indices in data itself. The last callback tells it whether the building is
    // finished, which is the case once the part index has passed the last part.
    Piece* Advance(Piece* current) {
        return TargetRules::Advance<Piece>(
            data, parts, current, [](Piece* p) { return p->onLayer; }, [](Piece* p) { return p->active; },
            [this] {
                ++overCalls;
                return data.targetPartIdx >= static_cast<int>(parts.size());
            });
    }
};

TEST_F(Walk, StopsAtTheFirstLiveFragmentAndCrossesParts) {
    Build({3, 2});
    EXPECT_EQ(Advance(nullptr), &pieces[0][0]);
    pieces[0][0].onLayer = false;  // broken and fallen
    pieces[0][1].active = false;   // hidden at restore: still the target on the way
    pieces[0][2].onLayer = false;
    // Nothing in the first part can be kept as target: fragments 0 and 2 are off the layer and
    // fragment 1 is inactive. The walk therefore goes on to part 1 and restarts the node index at
    // 0.
    EXPECT_EQ(Advance(&pieces[0][0]), &pieces[1][0]);
    EXPECT_EQ(data.targetPartIdx, 1);
    EXPECT_EQ(data.targetNodeIdx, 0);
}

TEST_F(Walk, EndsDownKeepingTheLastTargetThenClearsIt) {
    Build({2, 1});
    for (auto& part : pieces)
        for (auto& p : part) p.active = false;
    // With no active fragment the walk runs through both parts and returns the last one it passed,
    // leaving the part index at 2, one past the end. The next call starts from there and returns
    // nullptr.
    EXPECT_EQ(Advance(nullptr), &pieces[1][0]);
    EXPECT_EQ(data.targetPartIdx, 2);
    EXPECT_EQ(Advance(&pieces[1][0]), nullptr);
}

// Both results come from the values before the hit: 8 against 5 leaves 3 health and -3 power.
// Subtracting the already reduced health would give 5 - 3 = 2 instead and let a spent shot go on.
// A fragment counts as broken when its health ends at zero or below, so 4 against 4 breaks it.
TEST(TargetRulesTest, AbsorbKeepsTheDifferenceOnBothSides) {
    struct Case {
        int hp, power, hpAfter, powerAfter;
        bool broken;
    } cases[] = {{8, 5, 3, -3, false}, {4, 4, 0, 0, true}, {4, 10, -6, 6, true}, {5, 0, 5, -5, false}, {0, 7, -7, 7, true}};
    for (const Case& c : cases) {
        BigInt hp(c.hp), power(c.power);
        EXPECT_EQ(TargetRules::Absorb(hp, power), c.broken) << c.hp << " vs " << c.power;
        EXPECT_EQ(hp, BigInt(c.hpAfter));
        EXPECT_EQ(power, BigInt(c.powerAfter));
    }
}

// An order of -1 marks a fragment that the shot never reached.
struct Hit {
    float distance;
    BigInt hp;
    int order = -1;
};

TEST(TargetRulesTest, PowerGoesNearestFirstUntilBelowOne) {
    // Power 10 against three fragments of 4 in range: two break, the third keeps 2.
    std::vector<Hit> hits{{1.5f, BigInt(4)}, {0.5f, BigInt(4)}, {1.0f, BigInt(4)}, {1.9f, BigInt(4)}};
    // Pointers into hits, so the effects can be read back there by original position whatever
    // order the spending uses.
    std::vector<Hit*> items;
    for (auto& h : hits) items.push_back(&h);
    BigInt power(10);
    int next = 0;
    TargetRules::SpendNearestFirst(items, power, [](Hit* h) { return h->distance; }, [&](Hit* h, BigInt& p) {
        h->order = next++;
        TargetRules::Absorb(h->hp, p);
    });
    // The listing is not sorted by distance, so the order must come from the distance callback:
    // 0.5, 1.0, 1.5. Power goes 10, 6, 2, -2, and being below one after the third hit it never
    // reaches the fragment at 1.9.
    EXPECT_EQ(hits[1].order, 0);
    EXPECT_EQ(hits[2].order, 1);
    EXPECT_EQ(hits[0].order, 2);
    EXPECT_EQ(hits[3].order, -1);
    EXPECT_EQ(hits[0].hp, BigInt(2));
    EXPECT_EQ(power, BigInt(-2));

    // A power below 1 still dents the nearest once.
    Hit lone{0.2f, BigInt(5)};
    std::vector<Hit*> one{&lone};
    BigInt none(0);
    int calls = 0;
    TargetRules::SpendNearestFirst(one, none, [](Hit* h) { return h->distance; }, [&](Hit* h, BigInt& p) {
        ++calls;
        TargetRules::Absorb(h->hp, p);
    });
    // The power is tested after a hit and not before the first one, so even 0 makes one call; 5 -
    // 0 leaves the health as it was.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lone.hp, BigInt(5));
}

// The divisor is twice the count, plus one, not twice the count-plus-one: 1.5 s with two catapults
// gives 1.5 / 5 = 0.3, where the other reading would give 0.25.
TEST(CatapultCadenceTest, StaggerIsTheIntervalOverTwiceTheCountPlusOne) {
    struct Case {
        float interval;
        int count;
        float offset;
    } cases[] = {{1.5f, 2, 0.3f}, {1.4f, 3, 0.2f}, {2.0f, 1, 2.0f / 3}, {1.1f, 5, 0.1f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CatapultModule::ShotOffset(c.interval, c.count), c.offset);
    // The offset is split into 80 percent before the take and 20 percent before the throw, so 0.24
    // and 0.06 add up to 0.3 again.
    EXPECT_FLOAT_EQ(ShotChain::TakeDelay(0.3f), 0.24f);
    EXPECT_NEAR(ShotChain::ThrowDelay(0.3f), 0.06f, 1e-6);
}

// An empty behaviour that serves as the host the chains run on.
class ShotHost : public engine::Behaviour {};

class ShotChainTest : public ::testing::Test {
protected:
    void SetUp() override { host = world.CreateObject("Catapult")->AddComponent<ShotHost>(); }
    // The manager is a singleton that outlives the test. TearDown runs before the fixture's
    // members are destroyed, so chains are dropped while their host and world still exist.
    void TearDown() override { CoroutineTaskManager::instance()->Dispose(); }
    // Frames of 0.02 s until both steps ran; the frame numbers of the take and the throw.
    std::pair<int, int> Run(float offset) {
        // Frame 0 means that a step ran inside Start itself, and -1 that it has not run.
        int frame = 0, took = -1, threw = -1;
        task = ShotChain::Start(host, offset, [&] { took = frame; }, [&] { threw = frame; });
        // The limit of 200 frames, 4 s of game time, turns a chain that never throws into a failed
        // comparison instead of an endless loop.
        while (threw < 0 && frame < 200) {
            // Counted before the step, so a callback in the first step records frame 1.
            ++frame;
            world.Step(0.02f);
        }
        return {took, threw};
    }
    engine::World world;
    ShotHost* host = nullptr;
    CoroutineTaskHandle task;
};

TEST_F(ShotChainTest, TakesAfterEightyPercentAndThrowsAfterTheRest) {
    // Offset 0.3 s: the bomb comes at 0.24 s (frame 12), the throw at 0.30 s (frame 15).
    auto [took, threw] = Run(0.3f);
    EXPECT_EQ(took, 12);
    EXPECT_EQ(threw, 15);
    // The first catapult of a volley does both inside the call.
    auto [took0, threw0] = Run(0.0f);
    EXPECT_EQ(took0, 0);
    EXPECT_EQ(threw0, 0);
}

TEST_F(ShotChainTest, ReleasingAChainThatEndedLeavesItsNextUserAlone) {
    bool firstDone = false;
    CoroutineTaskHandle first = ShotChain::Start(host, 0.1f, [] {}, [&] { firstDone = true; });
    // A chain of 0.1 s needs about five frames; ten leave room for rounding.
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    ASSERT_TRUE(firstDone);
    // The same pooled chain now serves somebody else.
    bool otherDone = false;
    CoroutineTaskHandle other = CoroutineTaskExtension::Delay(host, 0.1f)->Do([&] { otherDone = true; })->Execute();
    ASSERT_TRUE(other);
    // The old handle no longer owns the chain, so Release refuses with false, yet it still empties
    // the handle. The later check on otherDone proves that the new user's delay was not cancelled.
    EXPECT_FALSE(ShotChain::Release(first));
    EXPECT_FALSE(first);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_TRUE(otherDone);

    // A chain still running for the catapult does go back.
    bool thrown = false;
    CoroutineTaskHandle running = ShotChain::Start(host, 1.0f, [] {}, [&] { thrown = true; });
    EXPECT_TRUE(ShotChain::Release(running));
    // The throw would be due after 1 s, about 50 frames, so 60 frames without it show that Release
    // really stopped the chain.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_FALSE(thrown);
}

TEST(CameraControllerTest, ZoomStaysWithinItsRange) {
    engine::Camera::Register(engine::ComponentRegistry::Global());
    CameraController::Register(engine::ComponentRegistry::Global());
    engine::World world;
    engine::SceneObject* object = world.CreateObject("BattleCamera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* controller = object->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Instance, controller);
    // Smallest size, largest size and the step of zoomVal. The size is 5 at zoomVal 0 and 10 at
    // zoomVal 1, where the controller starts.
    controller->ZoomRange = {5, 10, 0.05f};
    EXPECT_FLOAT_EQ(controller->Size(), 10);
    for (int i = 0; i < 20; ++i) controller->ZoomOut();
    // Twenty steps of 0.05 cover the whole range but add up rounding errors, hence the tolerance;
    // the five extra steps below must then end at the limit.
    EXPECT_NEAR(controller->zoomVal, 0, 1e-5);
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-4);
    for (int i = 0; i < 5; ++i) controller->ZoomOut();
    EXPECT_FLOAT_EQ(controller->zoomVal, 0);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    for (int i = 0; i < 40; ++i) controller->ZoomIn();
    EXPECT_FLOAT_EQ(controller->zoomVal, 1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
}

// The camera shakes in its view plane, ever less, and after the shake stands exactly where it
// stood, also when a second explosion restarts the shake halfway.
TEST(CameraControllerTest, AShakeDecaysToNothingAndPutsTheCameraBackExactly) {
    CameraController::Register(engine::ComponentRegistry::Global());
    ExplosionGo::Register(engine::ComponentRegistry::Global());
    engine::World world;
    engine::SceneObject* object = world.CreateObject("BattleCamera");
    const engine::Vec3 rest{0.3f, 16.561f, -41.542f};
    object->GetTransform()->SetLocalPosition(rest);
    object->GetTransform()->SetLocalRotation(engine::Quat::Euler(18, 0, 0));
    auto* controller = object->AddComponent<CameraController>();
    // Forward or backward makes no difference here, since the vector is used only to check that
    // the offset has no part along the view.
    const engine::Vec3 back = object->GetTransform()->Forward();

    // Both passes use the same controller, so the second also depends on the first having put the
    // camera back.
    for (const bool overlapped : {false, true}) {
        SCOPED_TRACE(overlapped);
        // An explosion being shown starts the shake.
        world.CreateObject("ExplosionGo")->AddComponent<ExplosionGo>();
        ASSERT_TRUE(controller->IsShaking());
        float early = 0, late = 0;
        for (int frame = 0; frame < 20; ++frame) {
            // By frame 6 the camera is displaced. A restart that took this position as the resting
            // place would fail the exact comparisons after the loop.
            if (overlapped && frame == 6) controller->Shake();
            world.Step(0.02);
            const engine::Vec3 offset = object->GetTransform()->GetLocalPosition() - rest;
            EXPECT_NEAR(engine::Vec3::Dot(offset, back), 0, 1e-4);  // never towards or away from the building
            const float size = engine::Vec3::Distance(offset, engine::Vec3::Zero());
            EXPECT_LE(size, controller->shakeAmplitude + 1e-5f);
            if (frame < 4) early = std::max(early, size);
            if (frame >= 8 && frame < 12) late = std::max(late, size);
        }
        EXPECT_GT(early, 0.05f);
        // In the overlapped pass the late window, frames 8 to 11, follows right after the restart
        // at frame 6 and is still strong, so the decay is compared only for a single shake.
        if (!overlapped) {
            EXPECT_LT(late, early / 4);
        }
        EXPECT_FALSE(controller->IsShaking());
        // Compared exactly, because a small remainder left by each shake would add up to a drift
        // over many explosions.
        EXPECT_EQ(object->GetTransform()->GetLocalPosition().x, rest.x);
        EXPECT_EQ(object->GetTransform()->GetLocalPosition().y, rest.y);
        EXPECT_EQ(object->GetTransform()->GetLocalPosition().z, rest.z);
    }
}

// A player who asked for a still screen gets no shake from an explosion.
// A frame shows every point inside the band and the width, centred, and is no larger than it
// needs to be: the points touch the band's edges or the width's.
struct FitCase {
    const char* name;
    // Pitch is in degrees and aspect is width over height; low and high bound the band as
    // fractions of the view height, counted from the bottom.
    float pitch, aspect, low, high;
    std::vector<engine::Vec3> points;
};
class CameraFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraFit, ShowsEveryPointInsideTheBandAndNoMore) {
    const FitCase& c = GetParam();
    const engine::Quat rotation = engine::Quat::Euler(c.pitch, 0, 0);
    const engine::Vec3 from{3, 20, -40};
    const CameraController::Framing f = CameraController::Fit(c.points, rotation, from, c.aspect, c.low, c.high, 0.05f);
    // The size is a divisor in the projection below, so the test stops here if it is not positive.
    ASSERT_GT(f.size, 0);
    const engine::Vec3 right = rotation * engine::Vec3::Right(), up = rotation * engine::Vec3::Up();
    const engine::Vec3 forward = rotation * engine::Vec3::Forward();
    EXPECT_NEAR(engine::Vec3::Dot(f.position - from, forward), 0, 1e-3f) << "the camera moves within its view plane";
    // Each extreme starts at the opposite edge of the view so that the points replace it.
    float top = 0, bottom = 1, left = 1, rightmost = 0;
    for (const engine::Vec3& p : c.points) {
        // The size is half the view's height, so a point 5 above the centre at size 10 lands at
        // 0.5 + 5 / 20 = 0.75. The width is the height times the aspect.
        const float y = 0.5f + engine::Vec3::Dot(p - f.position, up) / (2 * f.size);
        const float x = 0.5f + engine::Vec3::Dot(p - f.position, right) / (2 * f.size * c.aspect);
        top = std::max(top, y), bottom = std::min(bottom, y), left = std::min(left, x), rightmost = std::max(rightmost, x);
    }
    constexpr float E = 1e-4f;
    EXPECT_GE(bottom, c.low - E);
    EXPECT_LE(top, c.high + E);
    EXPECT_GE(left, 0.05f - E);
    EXPECT_LE(rightmost, 0.95f + E);
    EXPECT_NEAR(top + bottom, c.low + c.high, 1e-3f) << "centred in the band";
    EXPECT_NEAR(left + rightmost, 1, 1e-3f) << "centred across";
    // Either the height fills the band or the width fills the 0.9 left between two margins of
    // 0.05; whichever runs out first decides the size.
    EXPECT_TRUE(std::abs(top - bottom - (c.high - c.low)) < 1e-3f || std::abs(rightmost - left - 0.9f) < 1e-3f)
        << "as large as the room allows";
}

// In the last case both points share one vertical line, so the height must decide: 0.5 units in a
// band of 0.2 make the view 2.5 high and the size 1.25.
INSTANTIATE_TEST_SUITE_P(
    Frames, CameraFit,
    ::testing::Values(FitCase{"tall_tower_in_portrait", 18, 0.5625f, 0.37f, 0.78f, {{0, 0, 0}, {0, 14, 0}, {1, 0, -6}, {-1, 2, -6}}},
                      FitCase{"wide_row_in_portrait", 18, 0.5625f, 0.37f, 0.78f, {{-9, 0, -6}, {9, 0, -6}, {0, 5, 0}}},
                      FitCase{"landscape_window", 18, 1.7778f, 0.2f, 0.9f, {{-3, 0, 0}, {3, 9, 2}, {0, 0, -7}}},
                      FitCase{"a_point_and_a_level_camera", 0, 1.0f, 0.4f, 0.6f, {{2, 3, 4}, {2, 3.5f, 4}}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A frame whose view would start under the ground backs off along the view, to the same picture
// with its bottom edge above the ground; one clear of the ground stays where it is.
TEST(CameraControllerTest, AFrameStartingUnderTheGroundBacksOffAlongTheView) {
    const engine::Quat rotation = engine::Quat::Euler(18, 0, 0);
    const engine::Vec3 up = rotation * engine::Vec3::Up(), forward = rotation * engine::Vec3::Forward();
    // Backing off raises the camera only while it looks downwards, so the rest of the test relies
    // on this.
    ASSERT_LT(forward.y, 0) << "the camera looks down";
    // Pitched by 18 degrees, the first frame's bottom edge lies near 6 - 14 * 0.951 = -7.3, under
    // the ground, and the second's near 20 - 4 * 0.951 = 16.2, well clear of it.
    const CameraController::Framing low{14, {0, 6, -40}}, high{4, {0, 20, -40}};
    const engine::Vec3 at = CameraController::Unclipped(low, rotation);
    EXPECT_NEAR((at - up * low.size).y, CameraController::GROUND_CLEARANCE, 1e-3f) << "the bottom edge is back above the ground";
    const engine::Vec3 moved = at - low.position;
    // In an orthographic view a move along the view direction leaves the picture unchanged, so
    // movement up or sideways would be an error.
    EXPECT_NEAR(engine::Vec3::Dot(moved, up), 0, 1e-3f) << "the same picture: only along the view";
    EXPECT_NEAR(engine::Vec3::Dot(moved, rotation * engine::Vec3::Right()), 0, 1e-3f);
    EXPECT_LT(engine::Vec3::Dot(moved, forward), 0) << "backwards";
    const engine::Vec3 kept = CameraController::Unclipped(high, rotation);
    EXPECT_EQ(kept.x, high.position.x);
    EXPECT_EQ(kept.y, high.position.y);
    EXPECT_EQ(kept.z, high.position.z);
}

TEST(CameraControllerTest, UnderReducedMotionAnExplosionLeavesTheCameraStill) {
    CameraController::Register(engine::ComponentRegistry::Global());
    ExplosionGo::Register(engine::ComponentRegistry::Global());
    engine::World world;
    engine::SceneObject* object = world.CreateObject("BattleCamera");
    const engine::Vec3 rest{0.3f, 16.561f, -41.542f};
    object->GetTransform()->SetLocalPosition(rest);
    auto* controller = object->AddComponent<CameraController>();
    // Set before the explosion is created, because its appearance is what starts a shake.
    ReducedMotion::Set(true);
    world.CreateObject("ExplosionGo")->AddComponent<ExplosionGo>();
    EXPECT_FALSE(controller->IsShaking());
    world.Step(0.02);
    EXPECT_EQ(object->GetTransform()->GetLocalPosition(), rest);
    // Besides allowing the last check, this puts the process-wide switch back for the tests that
    // follow.
    ReducedMotion::Set(false);
    controller->Shake();
    EXPECT_TRUE(controller->IsShaking()) << "the shake is back once the setting is off";
}

}  // namespace
