// Builds the battle's content from the map table: a level scene "SceneLv/Lv{ID}" (its anchors,
// ground, scenery and its map's sky) and a building "PoolPrototype/Building/BuildingGo{ID}" per
// location, the catapult with its animation controller, the bomb, the explosion, dust and upgrade
// effects, and the battle camera. With --preview DIR it also writes DIR/Lv{ID}.json: the scene
// with its building and a catapult row in place, a camera and a sun, and only the engine's
// drawing components, for screenshots (not shipped content: it goes to its own folder).
//
//   level_builder --table content/Config/MapBean.csv --out build/content [--preview DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/config/ConfigCsv.h"
#include "tools/levels/Kit.h"
#include "tools/levels/SceneJson.h"
#include "tools/levels/Scenery.h"

namespace {

using levels::AddChild;
using levels::Arr;
using levels::Hex;
using levels::Json;
using levels::Mesh;
using levels::Object;
using levels::Palette;
using levels::Prop;
using levels::V3;
namespace fs = std::filesystem;

constexpr float CATAPULT_Z = -10.0f;   // the catapult row, facing the building at the origin
// Five slots, the longest row, span 4 * 2.3 = 9.2 units, so x runs from -4.6 to 4.6. The side
// trees start at 5.6, outside that row.
constexpr float SLOT_SPACING = 2.3f;
constexpr int FRAGMENT_LAYER = 9;

// The camera: orthographic, looking down the throw at the building; its size at zoom 1 frames
// the largest building with the catapult row.
constexpr float CAMERA_PITCH = 18.0f;
// Serves both as the camera's starting orthographic size and as the upper end of
// CameraController's ZoomRange, so the battle opens fully zoomed out.
constexpr float CAMERA_SIZE_FAR = 13.0f;
constexpr float CAMERA_SIZE_NEAR = 8.0f;
constexpr V3 CAMERA_FOCUS{0, 1.6f, -3.5f};
constexpr float CAMERA_DISTANCE = 40.0f;

// The sky behind the scene and the haze over far things, as the camera's fields name them.
Json SkyFields(const Palette& pal) {
    return {{"skyTop", Hex(pal.skyTop)}, {"skyHorizon", Hex(pal.skyHorizon)}, {"skyBottom", Hex(pal.skyBottom)},
            {"horizonHeight", 0.72}, {"fogStart", pal.fogStart}, {"fogEnd", pal.fogEnd}};
}

// The level scene's own sky: the game gives it to the battle camera, and the sun's colour and
// direction to the sun, whenever the scene is shown.
Json LevelSky(const Palette& pal) {
    Json sky{{"type", "LevelSkyGo"}};
    sky.update(SkyFields(pal));
    sky["sunColor"] = Hex(pal.sun);
    sky["sunRotation"] = Arr(pal.sunRotation);
    return sky;
}

// --- prototypes ------------------------------------------------------------------------------

Json LevelScene(const MapBean& row, bool bridge) {
    const Palette& pal = levels::PaletteOfMap(row.MapID);
    Json scene = Object("Lv" + std::to_string(row.SceneID));
    // The game builds its scene record from the anchors below by name. The root carries the
    // map's sky: a location shown brings it to the battle camera.
    scene["components"].push_back(LevelSky(pal));
    scene["children"] = Json::array();
    AddChild(scene, levels::Ground(row.MapID));
    AddChild(scene, Object("BuildRoot"));
    for (int r = 0; r < 5; ++r) {
        Json root = Object("CatapultRoot" + std::to_string(r), {0, 0, CATAPULT_Z});
        root["children"] = Json::array();
        for (int slot = 0; slot <= r; ++slot) {
            float x = (static_cast<float>(slot) - static_cast<float>(r) * 0.5f) * SLOT_SPACING;
            AddChild(root, Object("Slot" + std::to_string(slot), {x, 0, 0}));
        }
        AddChild(scene, std::move(root));
    }
    AddChild(scene, levels::Scenery(row.ID, row.MapID, pal, bridge));
    return scene;
}

// Writes the parts as one flat list of fragment nodes, plus a link table that groups them again by
// path. The parts and fragments keep the order they have in `b`, and the names are made from those
// indices.
Json BuildingPrototype(const levels::Building& b, int sceneID) {
    Json root = Object("BuildingGo" + std::to_string(sceneID));
    Json nodes = Object("Nodes");
    nodes["children"] = Json::array();
    Json linkNodes = Json::array();
    for (size_t p = 0; p < b.parts.size(); ++p) {
        const levels::Part& part = b.parts[p];
        Json paths = Json::array();
        for (size_t i = 0; i < part.blocks.size(); ++i) {
            const levels::Block& k = part.blocks[i];
            // The name is part index, underscore, fragment index. It is used for the node and
            // again in the paths, so both must come from this one string.
            std::string name = std::to_string(p) + "_" + std::to_string(i);
            // The block's size becomes the node's scale, so the unit box mesh and the unit
            // collider below both grow to the block's dimensions.
            Json f = Object(name, k.position, {0, 0, k.roll}, k.size);
            f["layer"] = FRAGMENT_LAYER;
            f["active"] = true;
            f["components"].push_back(Mesh("Box", Hex(k.color)));
            f["components"].push_back({{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}});
            nodes["children"].push_back(std::move(f));
            paths.push_back("Nodes/" + name);
        }
        // `part.key` must be an index into this part's blocks: key 5 of part 2 gives "Nodes/2_5",
        // the node named in the loop above. Reordering blocks without moving the key would select
        // another fragment.
        linkNodes.push_back({{"nodes", paths}, {"keyNode", "Nodes/" + std::to_string(p) + "_" + std::to_string(part.key)}});
    }
    root["components"].push_back({{"type", "BuildingGo"},
                                  {"buildingSerialData", {{"targetPartIdx", 0}, {"targetNodeIdx", 0}}},
                                  {"linkNodes", linkNodes}});
    // The link paths start at "Nodes", relative to this root, so that node must stay a direct
    // child under that name.
    root["children"] = Json::array({nodes});
    return root;
}

// The throw: the arm swings from lying back (65°) over the top, releases near upright and
// settles back. Rotation is about the arm's z (the axle); the catapult throws along its +x.
// The whole throw fits in the shortest attack interval (0.5 s), so the arm is back at rest
// before the next volley's trigger.
constexpr float THROW_LENGTH = 0.45f;
constexpr float BOMB_SIZE = 0.55f;  // the bomb's diameter, held and in flight
// Used for the upright keyframe and for the CatapultShot event, so the shot always comes as the
// arm passes 0 degrees.
constexpr float RELEASE_TIME = 0.12f;

Json CatapultController() {
    // Two equal keys hold the arm at 65 degrees for as long as the state loops. Each key is a time
    // followed by the three angles.
    Json idle{{"length", 1.0f}, {"loop", true},
              {"curves", Json::array({{{"path", ""}, {"property", "localEulerAngles"}, {"interpolation", "linear"},
                                       {"keys", Json::array({Json::array({0, 0, 0, 65}), Json::array({1, 0, 0, 65})})}}})},
              {"events", Json::array()}};
    // The arm draws back to 70, passes upright at 0.12 s, overshoots to -18, rebounds to -10 and
    // returns to 65. It starts and ends at the idle angle, so neither state change makes it jump.
    Json swing{{"length", THROW_LENGTH}, {"loop", false},
               {"curves", Json::array({{{"path", ""}, {"property", "localEulerAngles"}, {"interpolation", "smooth"},
                                        {"keys", Json::array({Json::array({0, 0, 0, 65}), Json::array({0.04, 0, 0, 70}),
                                                              Json::array({RELEASE_TIME, 0, 0, 0}), Json::array({0.16, 0, 0, -18}),
                                                              Json::array({0.22, 0, 0, -10}), Json::array({THROW_LENGTH, 0, 0, 65})})}}})},
               {"events", Json::array({{{"time", RELEASE_TIME}, {"function", "CatapultShot"}, {"float", 0}, {"int", 0}, {"string", ""}}})}};
    // The Shot trigger is accepted only on the way out of Idle. Throw has no trigger and goes back
    // through its exit time, after the clip has played.
    return {{"parameters", Json::array({{{"name", "Shot"}, {"type", "Trigger"}}})},
            {"defaultState", "Idle"},
            {"states", Json::array({{{"name", "Idle"}, {"clip", idle}, {"speed", 1}}, {{"name", "Throw"}, {"clip", swing}, {"speed", 1}}})},
            {"transitions", Json::array({{{"from", "Idle"}, {"to", "Throw"}, {"trigger", "Shot"}},
                                         {{"from", "Throw"}, {"to", "Idle"}, {"exitTime", 1.0}}})}};
}

Json CatapultPrototype() {
    const std::string wood = Hex(0x9A6434), dark = Hex(0x6E4424), iron = Hex(0x4A4F5A), rope = Hex(0xD9C08A);
    Json c = Object("CatapultGo");
    // These are node paths below this root. Renaming or moving Arm, Bucket or SpawnPos means
    // changing them here too.
    c["components"].push_back({{"type", "CatapultGo"}, {"animator", "Arm"}, {"spawnPos", "Arm/Bucket/SpawnPos"}});
    c["children"] = Json::array();
    // The frame: two rails on four wheels, two uprights and the crossbar the arm strikes.
    for (int side = -1; side <= 1; side += 2) {
        float z = 0.42f * static_cast<float>(side);
        AddChild(c, Prop(side < 0 ? "RailL" : "RailR", "Box", {0, 0.42f, z}, {1.9f, 0.18f, 0.16f}, wood));
        AddChild(c, Prop(side < 0 ? "UprightL" : "UprightR", "Box", {0.15f, 0.95f, z}, {0.16f, 0.95f, 0.14f}, wood, {0, 0, -12}));
        // Wheel centres are at z = 0.42 * 1.22, about 0.51, just past the rails' outer faces at
        // 0.5. Their height of 0.3 is half the 0.6 diameter, so they touch the ground.
        for (int end = -1; end <= 1; end += 2)
            AddChild(c, Prop(std::string("Wheel") + (side < 0 ? "L" : "R") + (end < 0 ? "0" : "1"), "Cylinder",
                             {0.7f * static_cast<float>(end), 0.3f, z * 1.22f}, {0.6f, 0.05f, 0.6f}, dark, {90, 0, 0}));
    }
    AddChild(c, Prop("Cross", "Box", {0.28f, 1.42f, 0}, {0.16f, 0.16f, 1.0f}, dark));
    AddChild(c, Prop("Axle", "Cylinder", {-0.25f, 0.62f, 0}, {0.12f, 0.5f, 0.12f}, iron, {90, 0, 0}));
    // A child of the frame and not of the arm, so it stays still during a throw.
    AddChild(c, Prop("Counterweight", "Box", {-0.75f, 0.62f, 0}, {0.45f, 0.4f, 0.5f}, iron));
    // The arm's origin is the axle's position, so turning the node swings the arm about the axle.
    // The 65 degrees match the idle clip, so the pose is right even before the animator runs.
    Json arm = Object("Arm", {-0.25f, 0.62f, 0}, {0, 0, 65});
    // Names the controller that main writes as Animation/Catapult.controller.json, without the
    // .json ending.
    arm["components"].push_back({{"type", "Animator"}, {"controller", "Animation/Catapult.controller"}});
    arm["components"].push_back({{"type", "CustomEventListener"}});
    arm["children"] = Json::array();
    // Half its length is also its height, so the beam runs from the pivot at 0 to 1.6, where the
    // bucket at 1.62 sits on its end.
    AddChild(arm, Prop("Beam", "Box", {0, 0.8f, 0}, {0.14f, 1.6f, 0.14f}, wood));
    AddChild(arm, Prop("Rope", "Box", {0, 0.2f, 0}, {0.2f, 0.12f, 0.2f}, rope));
    Json bucket = Object("Bucket", {0, 1.62f, 0});
    bucket["components"].push_back(Mesh("Box", dark));
    // This scale also applies to the spawn point. Its local height (0.07 + 0.275) / 0.14 is about
    // 2.46, which times 0.14 gives 0.345: half the bucket's thickness plus the bomb's radius. A
    // change to these three numbers must be repeated in the spawn point's divisors.
    bucket["transform"]["scale"] = Arr({0.46f, 0.14f, 0.46f});
    // The held bomb takes the spawn point's scale (it is placed there at local scale one), so the
    // point undoes the bucket's flattening and gives the bomb its own size; it rests in the bucket.
    Json spawn = Object("SpawnPos", {0, (0.07f + BOMB_SIZE * 0.5f) / 0.14f, 0}, {}, {BOMB_SIZE / 0.46f, BOMB_SIZE / 0.14f, BOMB_SIZE / 0.46f});
    bucket["children"] = Json::array({spawn});
    AddChild(arm, std::move(bucket));
    // Moved in last, because later changes to `arm` would not reach the catapult.
    AddChild(c, std::move(arm));
    return c;
}

Json BombPrototype() {
    Json b = Object("BombGo", {}, {}, {BOMB_SIZE, BOMB_SIZE, BOMB_SIZE});
    // Up to a few dozen bombs fly at once, each a few pixels across: low-poly meshes.
    b["components"].push_back(Mesh("LowSphere", Hex(0x2B2D33)));
    // The radius is in the bomb's local space; under the root's 0.55 scale it becomes 0.275,
    // matching the visible sphere.
    b["components"].push_back({{"type", "SphereCollider"}, {"radius", 0.5}, {"isTrigger", true}});
    // Kinematic and without gravity, so forces don't move the bomb and its flight has to be driven
    // by code.
    b["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
    b["components"].push_back({{"type", "BombGo"}, {"speed", 10}, {"min_distance", 0.01}});
    b["children"] = Json::array({Prop("Fuse", "LowCylinder", {0, 0.55f, 0}, {0.14f, 0.12f, 0.14f}, Hex(0xC9A46A))});
    // The glowing spark casts no shadow.
    b["children"].push_back(Prop("Spark", "LowSphere", {0, 0.72f, 0}, {0.2f, 0.2f, 0.2f}, Hex(0xFFB347)));
    // Still the spark's mesh component: the material is added beside its colour, and the unlit
    // shader keeps the spark bright on its shaded side.
    b["children"].back()["components"][0]["material"] = {{"shader", "Unlit"}};
    b["children"].back()["components"][0]["castShadows"] = false;
    return b;
}

// Builds a node with the particle system and its renderer. Callers pass only the settings; the
// type is filled in here. Without `additive` the renderer gets no material entry.
Json Particles(const std::string& name, Json system, bool additive) {
    Json o = Object(name);
    system["type"] = "ParticleSystem";
    o["components"].push_back(system);
    Json r{{"type", "ParticleRenderer"}};
    if (additive) r["material"] = {{"shader", "Particles/Additive"}, {"blend", "Additive"}, {"zWrite", false}};
    o["components"].push_back(r);
    return o;
}

Json ExplosionPrototype() {
    Json e = Object("ExplosionGo");
    e["components"].push_back({{"type", "AudioSource"}, {"clip", "Audio/boom"}, {"playOnAwake", true}, {"volume", 0.8}});
    // Must outlast the slowest particles, or they would vanish in mid-air. The smoke is the
    // longest, at 0.15 + 1.0 = 1.15 s, which leaves room within 1.6.
    e["components"].push_back({{"type", "ExplosionGo"}, {"delayRecycleTime", 1.6}});
    e["children"] = Json::array();
    // Blended particles are the costliest pixels of a volley: few, well-sized puffs.
    AddChild(e, Particles("Flash", {{"duration", 0.1}, {"burst", 4}, {"lifetime", 0.22}, {"speed", 0.6}, {"spread", 180},
                                    {"startSize", 2.8}, {"endSize", 4.2}, {"startColor", "#FFF3C4"}, {"endColor", "#FF9A3C00"},
                                    {"gravity", Json::array({0, 0, 0})}, {"maxParticles", 8}, {"seed", 3}}, true));
    // The last two digits of an eight-digit colour are its alpha, so an end colour with 00 fades
    // out instead of popping. The cap of 32 leaves room for the whole burst of 26.
    AddChild(e, Particles("Fire", {{"duration", 0.12}, {"burst", 26}, {"lifetime", 0.55}, {"speed", 4.5}, {"spread", 180},
                                   {"startSize", 1.0}, {"endSize", 0.2}, {"startColor", "#FFC24A"}, {"endColor", "#E0401A00"},
                                   {"gravity", Json::array({0, 1.5, 0})}, {"maxParticles", 32}, {"seed", 5}}, true));
    // Smoke is blended normally, because additive drawing can only brighten what is behind it and
    // could not show dark puffs.
    AddChild(e, Particles("Smoke", {{"duration", 0.15}, {"burst", 10}, {"lifetime", 1.0}, {"speed", 1.6}, {"spread", 120},
                                    {"startSize", 1.0}, {"endSize", 2.1}, {"startColor", "#6B6760C0"}, {"endColor", "#A9A59E00"},
                                    {"gravity", Json::array({0, 0.8, 0})}, {"maxParticles", 20}, {"seed", 7}}, false));
    return e;
}

Json EffectPrototype(const std::string& name, Json system, bool additive) {
    Json e = Object(name);
    // "Particles" is the name of the child made in the next step; the two must stay the same.
    e["components"].push_back({{"type", "EffectGo"}, {"ps", "Particles"}});
    e["children"] = Json::array({Particles("Particles", std::move(system), additive)});
    return e;
}

Json DustPrototype() {
    return EffectPrototype("DustGo", {{"duration", 0.1}, {"burst", 10}, {"lifetime", 0.9}, {"speed", 1.4}, {"spread", 75},
                                      {"startSize", 0.5}, {"endSize", 1.3}, {"startColor", "#CDBFA8B0"}, {"endColor", "#E6DCCB00"},
                                      {"gravity", Json::array({0, -0.6, 0})}, {"maxParticles", 12}, {"seed", 11}}, false);
}

// The upgrade effects: 1 catapult count (green), 2 attack speed (blue), 3 attack power (red).
Json UpgradePrototype(int n) {
    // Each row holds a start and an end colour, picked by n - 1, so n must be 1, 2 or 3.
    const char* colors[3][2] = {{"#7CFF8A", "#2FBF4A00"}, {"#7CD8FF", "#2F7FBF00"}, {"#FFB07C", "#D0401A00"}};
    // The root's name is the same as the file name main builds for this effect. Emission is at
    // most about 0.6 * 40 + 12 = 36 particles, within the cap of 64.
    return EffectPrototype("Fx_shengji0" + std::to_string(n),
                           {{"duration", 0.6}, {"rate", 40}, {"burst", 12}, {"lifetime", 0.9}, {"speed", 2.6}, {"spread", 20},
                            {"startSize", 0.35}, {"endSize", 0.05}, {"startColor", colors[n - 1][0]}, {"endColor", colors[n - 1][1]},
                            {"gravity", Json::array({0, 1.0, 0})}, {"maxParticles", 64}, {"seed", 20 + n}},
                           true);
}

Json CameraObject(const Palette& pal, bool withController) {
    float pitch = CAMERA_PITCH * 3.14159265f / 180.0f;
    V3 pos{CAMERA_FOCUS.x, CAMERA_FOCUS.y + CAMERA_DISTANCE * std::sin(pitch), CAMERA_FOCUS.z - CAMERA_DISTANCE * std::cos(pitch)};
    Json cam = Object("Main Camera", pos, {CAMERA_PITCH, 0, 0});
    cam["tag"] = "MainCamera";
    Json camera{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", CAMERA_SIZE_FAR}, {"nearClip", 0.3}, {"farClip", 200}};
    camera.update(SkyFields(pal));
    cam["components"].push_back(std::move(camera));
    if (withController)
        cam["components"].push_back({{"type", "CameraController"}, {"ZoomRange", Json::array({CAMERA_SIZE_NEAR, CAMERA_SIZE_FAR, 0.02})}});
    return cam;
}

Json SunObject(const Palette& pal) {
    Json sun = Object("Sun", {}, pal.sunRotation);
    sun["components"].push_back({{"type", "Light"}, {"color", Hex(pal.sun)}, {"intensity", 0.9}, {"shadows", true}, {"shadowStrength", 0.5}});
    return sun;
}

// --- preview ---------------------------------------------------------------------------------

const std::set<std::string> DRAWN = {"MeshRenderer", "Camera", "Light", "ParticleSystem", "ParticleRenderer"};

// Walks the whole tree and keeps only component types listed in DRAWN. Nodes left with no
// components stay, since their transforms still place their children. Each component must have a
// string "type", or the JSON library throws.
void Strip(Json& o) {
    if (o.contains("components")) {
        Json kept = Json::array();
        for (auto& c : o["components"])
            if (DRAWN.count(c["type"].get<std::string>())) kept.push_back(c);
        o["components"] = kept;
    }
    if (o.contains("children"))
        for (auto& c : o["children"]) Strip(c);
}

// Searches direct children only and returns the first match, or null. The pointer leads into `o`
// itself, so it can be written through, but it goes stale once that children array grows.
Json* Child(Json& o, const std::string& name) {
    for (auto& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

Json Preview(const MapBean& row, const Json& scene, const Json& building, const Json& catapult, int catapults) {
    const Palette& pal = levels::PaletteOfMap(row.MapID);
    Json world = Object("Preview");
    world["children"] = Json::array({CameraObject(pal, false), SunObject(pal)});
    // A copy, so that filling in the building and catapults leaves the caller's scene as it was.
    Json s = scene;
    Child(s, "BuildRoot")->operator[]("children") = Json::array({building});
    // `catapults` must be from 1 to 5, the range for which LevelScene makes roots.
    Json* slots = Child(s, "CatapultRoot" + std::to_string(catapults - 1));
    for (auto& slot : (*slots)["children"]) {
        Json c = catapult;
        // The catapult throws along its own +x, while the building lies towards +z from the row. A
        // yaw of -90 degrees turns the one onto the other.
        c["transform"]["rotation"] = Json::array({0, -90, 0});
        slot["children"] = Json::array({c});
    }
    world["children"].push_back(s);
    // Runs last, so it also cleans the building and catapult copies.
    Strip(world);
    return world;
}

// Creates missing folders, replaces an existing file and reports a stream failure by name. A
// failure to create the folder is thrown, not returned.
bool Write(const fs::path& file, const Json& json) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << json.dump(1) << "\n";
    if (!out) std::fprintf(stderr, "levels: cannot write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string table, outDir;
    std::string preview;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--table") && i + 1 < argc) table = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--preview") && i + 1 < argc) preview = argv[++i];
        else table.clear(), outDir.clear(), i = argc;
    }
    if (table.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: %s --table MapBean.csv --out DIR [--preview DIR]\n", argv[0]);
        return 2;
    }
    std::ifstream in(table, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<MapBean> rows;
    try {
        rows = ConfigCsv::Read<MapBean>(text.str(), table);
    } catch (const ConfigCsvError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!in || rows.empty()) {
        std::fprintf(stderr, "levels: no rows in %s\n", table.c_str());
        return 1;
    }
    const fs::path out = outDir;
    bool ok = true;
    Json catapult = CatapultPrototype();
    ok &= Write(out / "PoolPrototype/Catapult/CatapultGo.json", catapult);
    ok &= Write(out / "Animation/Catapult.controller.json", CatapultController());
    ok &= Write(out / "PoolPrototype/Bomb/BombGo.json", BombPrototype());
    ok &= Write(out / "PoolPrototype/Effect/ExplosionGo.json", ExplosionPrototype());
    ok &= Write(out / "PoolPrototype/Effect/DustGo.json", DustPrototype());
    for (int n = 1; n <= 3; ++n) ok &= Write(out / ("PoolPrototype/Effect/Fx_shengji0" + std::to_string(n) + ".json"), UpgradePrototype(n));
    ok &= Write(out / "Camera/BattleCamera.json", CameraObject(levels::PaletteOfMap(1), true));

    std::set<int> maps;
    for (const MapBean& row : rows) {
        if (!maps.insert(row.MapID).second) continue;
        const fs::path picture = out / (levels::GroundPicturePath(row.MapID) + ".png");
        fs::create_directories(picture.parent_path());
        if (!levels::GroundPicture(row.MapID, levels::PaletteOfMap(row.MapID)).WritePng(picture.string())) {
            std::fprintf(stderr, "levels: cannot write %s\n", picture.string().c_str());
            ok = false;
        }
    }
    std::set<int> scenes;
    const int count = static_cast<int>(rows.size());
    for (const MapBean& row : rows) {
        if (!scenes.insert(row.SceneID).second) continue;  // a shared scene is made once
        levels::Building b = levels::MakeBuilding(row.ID, row.MapID, levels::FragmentTarget(row.ID, count));
        bool bridge = std::string(levels::ArchitectureName(row.ID, row.MapID)) == "bridge fort";
        Json scene = LevelScene(row, bridge);
        Json building = BuildingPrototype(b, row.SceneID);
        ok &= Write(out / ("SceneLv/Lv" + std::to_string(row.SceneID) + ".json"), scene);
        ok &= Write(out / ("PoolPrototype/Building/BuildingGo" + std::to_string(row.SceneID) + ".json"), building);
        if (!preview.empty()) {
            int catapults = 1 + row.ID * 4 / std::max(1, count - 1);
            ok &= Write(fs::path(preview) / ("Lv" + std::to_string(row.SceneID) + ".json"), Preview(row, scene, building, catapult, catapults));
        }
    }
    return ok ? 0 : 1;
}
