// The generated battle content: every level scene has the anchors the battle finds by name, every
// building is a valid set of parts, and the drawing components of every file load in the engine
// (the game's own component types are left out: other code registers them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Parses the generated JSON and picture files straight from the content folder and compares them
// with fixed expectations, one location, map or prefab at a time. The first tests work on plain
// data: Read gives a parsed document, and Child and Component return pointers into it, which hold
// only while that document lives. Only the last test builds an engine world and instantiates what
// it reads. The tests share nothing but the constants and helpers here, and none writes to the
// content.
const fs::path CONTENT = SIEGEWORKS_CONTENT_DIR;
constexpr int LOCATIONS = 72;
// The locations divide evenly over the maps, 72 / 6 = 12 each, so counting maps from 0, map m
// starts at location m * 12.
constexpr int MAPS = 6;
constexpr int MAX_FRAGMENTS = 400;  // what the battle benchmark measures: five catapults at the largest building

// A file that won't open is first recorded as a failure with its path. The empty text then makes
// the parse throw, so no caller goes on with an empty document.
Json Read(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());  // throws on a malformed file
}

// Looks at direct children only and returns the first match, or null when there is none. Each
// child must have a "name", because the const operator[] can't add a missing key.
const Json* Child(const Json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Unlike Child, this takes the list for granted: the object must have a "components" array. With
// two components of one type, the first is returned.
const Json* Component(const Json& o, const std::string& type) {
    for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

TEST(LevelContent, EveryLocationHasASceneWithItsAnchors) {
    for (int n = 0; n < LOCATIONS; ++n) {
        SCOPED_TRACE("Lv" + std::to_string(n));
        Json scene = Read(CONTENT / ("SceneLv/Lv" + std::to_string(n) + ".json"));
        const Json* ground = Child(scene, "Ground");
        // ASSERT rather than EXPECT, because the pointer is dereferenced next. A failure here ends
        // the whole test, not just this location.
        ASSERT_TRUE(ground);
        EXPECT_EQ((*ground)["tag"], "Ground");
        EXPECT_TRUE(Component(*ground, "BoxCollider"));
        EXPECT_TRUE(Child(scene, "BuildRoot"));
        for (int r = 0; r < 5; ++r) {
            const Json* root = Child(scene, "CatapultRoot" + std::to_string(r));
            ASSERT_TRUE(root) << r;
            // The slots grow with the root's number: CatapultRoot0 holds one and CatapultRoot4
            // holds five.
            EXPECT_EQ((*root)["children"].size(), static_cast<size_t>(r + 1)) << "root " << r << " holds " << r + 1 << " slots";
        }
        EXPECT_EQ(scene["name"], "Lv" + std::to_string(n));
    }
}

// The ground's colour variation is a picture made by the level tool: every scene's ground names
// one, and it varies gently and smoothly (broad patches and a fine grain, not flat, not noise).
TEST(LevelContent, TheGroundsPictureVariesGentlyAndSmoothly) {
    // A set, so locations that share a picture count once: 72 scenes must leave exactly 6 paths,
    // and each picture is measured only once below.
    std::set<std::string> pictures;
    for (int n = 0; n < LOCATIONS; ++n) {
        Json scene = Read(CONTENT / ("SceneLv/Lv" + std::to_string(n) + ".json"));
        const Json* ground = Child(scene, "Ground");
        ASSERT_TRUE(ground) << n;
        const Json* renderer = Component(*ground, "MeshRenderer");
        ASSERT_TRUE(renderer) << n;
        const Json& material = (*renderer)["material"];
        EXPECT_EQ(material["shader"], "Lit/Ground") << n;
        ASSERT_TRUE(material.contains("texture")) << n;
        pictures.insert(material["texture"].get<std::string>());
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(MAPS)) << "one picture per map";
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        // The material names its texture relative to the content folder and without an extension,
        // so both are added here.
        engine::Image image = engine::Image::LoadFile((CONTENT / (path + ".png")).string());
        ASSERT_FALSE(image.Empty());
        // Weighted brightness, with green counting most. The weights add up to 1, so a grey pixel
        // gives its own value.
        auto luma = [&](int x, int y) {
            engine::Color c = image.GetPixel(x, y);
            return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        };
        float lo = 1, hi = 0, sum = 0;
        std::vector<float> steps;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                float l = luma(x, y);
                lo = std::min(lo, l);
                hi = std::max(hi, l);
                sum += l;
                // Only horizontal neighbours are compared. The first pixel of a row has none to
                // its left, so a row adds width - 1 steps.
                if (x > 0) steps.push_back(std::fabs(l - luma(x - 1, y)));
            }
        }
        const float mean = sum / static_cast<float>(image.width * image.height);
        EXPECT_GT(hi - lo, 0.05f) << "the ground is not flat";
        // The limit scales with the picture's brightness: a mean of 0.4 allows a spread below 0.2,
        // a mean of 0.6 one below 0.3.
        EXPECT_LT(hi - lo, 0.5f * mean) << "the variation is gentle";
        // Puts the 95th percentile at its index without sorting everything; with 1000 steps that
        // is index 950. The largest few steps may exceed the limit, so single sharp grains pass.
        // The next line must use the same index, since the rest stays unsorted.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 95 / 100), steps.end());
        EXPECT_LT(steps[steps.size() * 95 / 100], 6.0f / 255.0f) << "neighbouring texels differ little: smooth, not noise";
    }
}

TEST(LevelContent, BuildingsArePartsOfNamedFragmentsGrowingOverTheLocations) {
    // The smallest starts far above any expected count, so the first building replaces it.
    int first = 0, last = 0, smallest = 1 << 30, largest = 0;
    for (int n = 0; n < LOCATIONS; ++n) {
        SCOPED_TRACE("BuildingGo" + std::to_string(n));
        Json b = Read(CONTENT / ("PoolPrototype/Building/BuildingGo" + std::to_string(n) + ".json"));
        EXPECT_EQ(b["name"], "BuildingGo" + std::to_string(n));
        const Json* go = Component(b, "BuildingGo");
        ASSERT_TRUE(go);
        EXPECT_EQ((*go)["buildingSerialData"], (Json{{"targetPartIdx", 0}, {"targetNodeIdx", 0}}));
        const Json* nodes = Child(b, "Nodes");
        ASSERT_TRUE(nodes);
        std::set<std::string> names;
        for (const Json& f : (*nodes)["children"]) {
            // Fragments are addressed by name, so a repeated name would make a path ambiguous;
            // insert reports one by returning false in second.
            EXPECT_TRUE(names.insert(f["name"].get<std::string>()).second) << "duplicate " << f["name"];
            EXPECT_EQ(f["layer"], 9);
            EXPECT_EQ(f["active"], true);
            EXPECT_TRUE(Component(f, "BoxCollider"));
            EXPECT_TRUE(Component(f, "MeshRenderer"));
        }
        int count = 0;
        const Json& parts = (*go)["linkNodes"];
        for (size_t p = 0; p < parts.size(); ++p) {
            std::set<std::string> inPart;
            const Json& paths = parts[p]["nodes"];
            ASSERT_FALSE(paths.empty());
            for (size_t i = 0; i < paths.size(); ++i) {
                std::string path = paths[i];
                // Part 2's sixth fragment, for example, must be "Nodes/2_5".
                std::string expected = "Nodes/" + std::to_string(p) + "_" + std::to_string(i);
                EXPECT_EQ(path, expected) << "fragments are named part_index in targeting order";
                // Drops the six characters of "Nodes/" to get the bare name collected above.
                EXPECT_TRUE(names.count(path.substr(6))) << path;
                inPart.insert(path);
            }
            EXPECT_TRUE(inPart.count(parts[p]["keyNode"].get<std::string>())) << "part " << p << "'s key lies outside it";
            count += static_cast<int>(paths.size());
        }
        // The expected paths are all different and each must exist, so equal totals mean that no
        // fragment is left out of the parts.
        EXPECT_EQ(count, static_cast<int>(names.size())) << "every fragment belongs to exactly one part";
        if (n == 0) first = count;
        last = count;
        smallest = std::min(smallest, count);
        largest = std::max(largest, count);
    }
    EXPECT_GE(first, 45);
    EXPECT_LE(first, 80);
    EXPECT_GE(largest, 340);
    EXPECT_LE(largest, MAX_FRAGMENTS);
    EXPECT_GE(last, 320);
    // No building may be smaller than the first, though sizes may dip in between and the last need
    // not be the largest.
    EXPECT_EQ(smallest, first);
}

// A player tells the maps apart at a glance: the grounds' average colours lie well apart, and
// every map's scenery has props that no other map has.
TEST(LevelContent, EveryMapLooksItsOwn) {
    std::vector<engine::Color> grounds;
    for (int map = 1; map <= MAPS; ++map) {
        engine::Image image = engine::Image::LoadFile((CONTENT / ("Texture/Ground/Map" + std::to_string(map) + ".png")).string());
        ASSERT_FALSE(image.Empty()) << map;
        engine::Color sum{0, 0, 0, 0};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                engine::Color c = image.GetPixel(x, y);
                // Only red, green and blue are summed; alpha plays no part in the comparison.
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
            }
        const float n = static_cast<float>(image.width * image.height);
        grounds.push_back({sum.r / n, sum.g / n, sum.b / n, 1});
    }
    // Starting b after a compares each pair of maps once, 15 pairs for 6 maps.
    for (int a = 0; a < MAPS; ++a)
        for (int b = a + 1; b < MAPS; ++b) {
            const engine::Color &p = grounds[static_cast<size_t>(a)], &q = grounds[static_cast<size_t>(b)];
            // Straight-line distance in RGB. A difference of 0.06 in every channel gives about
            // 0.104 and passes; 0.05 gives about 0.087 and fails.
            float d = std::sqrt((p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b));
            EXPECT_GT(d, 0.1f) << "the grounds of maps " << a + 1 << " and " << b + 1 << " look alike";
        }

    // Prop names without their numbers, per map (the first location of each map shows them all).
    std::vector<std::set<std::string>> props(MAPS);
    for (int map = 0; map < MAPS; ++map) {
        Json scene = Read(CONTENT / ("SceneLv/Lv" + std::to_string(map * 12) + ".json"));
        const Json* scenery = Child(scene, "Scenery");
        ASSERT_TRUE(scenery) << map + 1;
        for (const Json& prop : (*scenery)["children"]) {
            std::string name = prop["name"];
            // Cuts from the first digit to the end, so "Rock12" would become "Rock". The cast
            // matters because isdigit is undefined for negative char values.
            name.erase(std::find_if(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }), name.end());
            props[static_cast<size_t>(map)].insert(name);
        }
    }
    for (int map = 0; map < MAPS; ++map) {
        int own = 0;
        for (const std::string& name : props[static_cast<size_t>(map)]) {
            bool elsewhere = false;
            for (int other = 0; other < MAPS; ++other) elsewhere |= other != map && props[static_cast<size_t>(other)].count(name) > 0;
            // Adds one for a name found in no other map.
            own += !elsewhere;
        }
        EXPECT_GE(own, 2) << "map " << map + 1 << " has props of its own";
    }
}

TEST(LevelContent, CatapultThrowsOnTheShotTriggerAndReleasesByEvent) {
    Json c = Read(CONTENT / "PoolPrototype/Catapult/CatapultGo.json");
    const Json* go = Component(c, "CatapultGo");
    ASSERT_TRUE(go);
    const Json* arm = Child(c, "Arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ((*go)["animator"], "Arm");
    EXPECT_TRUE(Component(*arm, "CustomEventListener"));
    const Json* bucket = Child(*arm, "Bucket");
    ASSERT_TRUE(bucket && Child(*bucket, "SpawnPos"));
    // This path starts at the catapult's root and must match the Arm, Bucket and SpawnPos chain
    // just walked.
    EXPECT_EQ((*go)["spawnPos"], "Arm/Bucket/SpawnPos");

    std::string controller = (*Component(*arm, "Animator"))["controller"];
    Json ctl = Read(CONTENT / (controller + ".json"));
    EXPECT_EQ(ctl["parameters"][0], (Json{{"name", "Shot"}, {"type", "Trigger"}}));
    bool throwsOnShot = false;
    // A transition without a trigger reads as an empty string here instead of throwing.
    for (const Json& t : ctl["transitions"]) throwsOnShot |= t["from"] == "Idle" && t["to"] == "Throw" && t.value("trigger", "") == "Shot";
    EXPECT_TRUE(throwsOnShot);
    for (const Json& s : ctl["states"]) {
        if (s["name"] != "Throw") continue;
        // Must hold before events[0] is read, and also rules out a second release in one throw.
        ASSERT_EQ(s["clip"]["events"].size(), 1u);
        const Json& e = s["clip"]["events"][0];
        EXPECT_EQ(e["function"], "CatapultShot");
        EXPECT_GT(e["time"].get<float>(), 0.0f);
        // Together with the check above, the release lies strictly inside the clip, neither at its
        // start nor at its end.
        EXPECT_LT(e["time"].get<float>(), s["clip"]["length"].get<float>());
    }
}

// The engine's own components of every generated file load with their fields; the game's types
// are stripped first (they are registered by the battle code).
TEST(LevelContent, DrawingComponentsLoadInTheEngine) {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    engine::ParticleSystem::Register(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAudioLoaders();
    const std::set<std::string> engineTypes = {"MeshRenderer", "Camera", "Light", "ParticleSystem", "ParticleRenderer", "AudioSource"};
    // A std::function because the lambda calls itself for the children. Anything not in the set is
    // dropped, including BoxCollider and Animator, and the kept components stay in order.
    std::function<void(Json&)> strip = [&](Json& o) {
        if (o.contains("components")) {
            Json kept = Json::array();
            for (Json& c : o["components"])
                if (engineTypes.count(c["type"])) kept.push_back(c);
            o["components"] = kept;
        }
        if (o.contains("children"))
            for (Json& c : o["children"]) strip(c);
    };
    engine::World world;
    world.GetResources().SetRoot(CONTENT);
    int files = 0;
    for (const char* folder : {"SceneLv", "PoolPrototype/Building", "PoolPrototype/Catapult", "PoolPrototype/Bomb", "PoolPrototype/Effect", "Camera"}) {
        // Not recursive, and every entry is parsed as JSON, so these folders may hold nothing
        // else.
        for (const auto& entry : fs::directory_iterator(CONTENT / folder)) {
            Json json = Read(entry.path());
            strip(json);
            // Each object is destroyed right after loading, so one world serves all files. A throw
            // is recorded with its path and the loop goes on.
            EXPECT_NO_THROW(world.Destroy(engine::InstantiateFromJson(world, json, entry.path().string()))) << entry.path();
            ++files;
        }
    }
    // 72 scenes and 72 buildings make 144, and the other folders must bring at least 7 more if
    // those are complete. This keeps the test from passing on nearly empty folders.
    EXPECT_GE(files, LOCATIONS * 2 + 7);
    for (const char* effect : {"ExplosionGo", "DustGo", "Fx_shengji01", "Fx_shengji02", "Fx_shengji03"})
        EXPECT_TRUE(fs::exists(CONTENT / "PoolPrototype/Effect" / (std::string(effect) + ".json"))) << effect;
    EXPECT_TRUE(fs::exists(CONTENT / "Audio/boom.wav"));
}

}  // namespace
