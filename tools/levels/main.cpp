// Builds the battle's content from the map table: a level scene "SceneLv/Lv{ID}" and a building
// "PoolPrototype/Building/BuildingGo{ID}" per location, the catapult with its animation
// controller, the bomb, the explosion, dust and upgrade effects, and the battle camera. With
// --preview DIR it also writes DIR/Lv{ID}.json: the scene with its building and a catapult row in
// place, a camera and a sun, and only the engine's drawing components, for screenshots (not
// shipped content: it goes to its own folder).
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
#include "engine/render/Image.h"
#include "tools/levels/Kit.h"

namespace {

using levels::Hex;
using levels::Json;
using levels::Palette;
using levels::V3;
namespace fs = std::filesystem;

constexpr float CATAPULT_Z = -10.0f;   // the catapult row, facing the building at the origin
constexpr float SLOT_SPACING = 2.3f;
constexpr int FRAGMENT_LAYER = 9;

// The camera: orthographic, looking down the throw at the building; its size at zoom 1 frames
// the largest building with the catapult row.
constexpr float CAMERA_PITCH = 18.0f;
constexpr float CAMERA_SIZE_FAR = 13.0f;
constexpr float CAMERA_SIZE_NEAR = 8.0f;
constexpr V3 CAMERA_FOCUS{0, 1.6f, -3.5f};
constexpr float CAMERA_DISTANCE = 40.0f;

Json Arr(V3 v) { return Json::array({std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000, std::round(v.z * 1000) / 1000}); }

Json Object(const std::string& name, V3 pos = {}, V3 rot = {}, V3 scale = {1, 1, 1}) {
    Json o;
    o["name"] = name;
    Json t = Json::object();
    if (pos.x != 0 || pos.y != 0 || pos.z != 0) t["position"] = Arr(pos);
    if (rot.x != 0 || rot.y != 0 || rot.z != 0) t["rotation"] = Arr(rot);
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) t["scale"] = Arr(scale);
    if (!t.empty()) o["transform"] = t;
    o["components"] = Json::array();
    return o;
}

Json Mesh(const char* mesh, const std::string& color, bool shadows = true) {
    Json m{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}};
    if (!shadows) m["castShadows"] = false;
    return m;
}

void AddChild(Json& parent, Json child) { parent["children"].push_back(std::move(child)); }

Json Prop(const std::string& name, const char* mesh, V3 pos, V3 scale, const std::string& color, V3 rot = {}) {
    Json o = Object(name, pos, rot, scale);
    o["components"].push_back(Mesh(mesh, color));
    return o;
}

// Lava and lamps light themselves: unlit, and they cast no shadow.
Json Glowing(Json prop) {
    prop["components"][0]["material"] = {{"shader", "Unlit"}};
    prop["components"][0]["castShadows"] = false;
    return prop;
}

// --- scenery ---------------------------------------------------------------------------------

void Tree(Json& into, int mapID, int i, V3 at, float size, const Palette& pal) {
    Json t = Object("Tree" + std::to_string(i), at);
    float leaf = 0.9f + 0.2f * levels::Hash01(static_cast<uint32_t>(i), 7);
    if (mapID == 1) {
        AddChild(t, Prop("Trunk", "Cylinder", {0, 0.8f * size, 0}, {0.3f * size, 0.8f * size, 0.3f * size}, Hex(pal.trunk)));
        AddChild(t, Prop("Crown", "Sphere", {0, 2.3f * size, 0}, {2.0f * size, 2.1f * size, 2.0f * size}, Hex(pal.foliage, leaf)));
        AddChild(t, Prop("Crown2", "Sphere", {0.35f * size, 2.9f * size, -0.2f * size}, {1.2f * size, 1.2f * size, 1.2f * size}, Hex(pal.foliage, leaf * 1.1f)));
    } else if (mapID == 2) {
        // A palm: a leaning trunk and a crown of flat fronds.
        AddChild(t, Prop("Trunk", "Cylinder", {0.15f * size, 1.4f * size, 0}, {0.22f * size, 1.4f * size, 0.22f * size}, Hex(pal.trunk), {0, 0, -6}));
        for (int f = 0; f < 5; ++f)
            AddChild(t, Prop("Frond" + std::to_string(f), "Box", {0.3f * size, 2.8f * size, 0}, {1.9f * size, 0.08f, 0.5f * size},
                             Hex(pal.foliage, leaf * (f % 2 ? 0.9f : 1.05f)), {0, 72.0f * f, -14}));
    } else if (mapID == 4) {
        // A broad leafy tree in its autumn colours: orange, red or gold.
        const levels::Rgb crowns[3] = {pal.foliage, pal.foliageDark, pal.gold};
        levels::Rgb crown = crowns[i % 3];
        AddChild(t, Prop("Trunk", "Cylinder", {0, 0.9f * size, 0}, {0.32f * size, 0.9f * size, 0.32f * size}, Hex(pal.trunk)));
        AddChild(t, Prop("Crown", "Sphere", {0, 2.4f * size, 0}, {2.3f * size, 1.8f * size, 2.3f * size}, Hex(crown, leaf)));
        AddChild(t, Prop("Crown2", "Sphere", {-0.45f * size, 3.0f * size, 0.2f * size}, {1.4f * size, 1.2f * size, 1.4f * size}, Hex(crowns[(i + 1) % 3], leaf)));
    } else if (mapID == 5) {
        // A charred dead tree: a bare trunk with two crooked branches.
        AddChild(t, Prop("Trunk", "Cylinder", {0, 1.1f * size, 0}, {0.26f * size, 1.1f * size, 0.26f * size}, Hex(pal.trunk)));
        AddChild(t, Prop("Branch", "Box", {0.45f * size, 2.0f * size, 0}, {0.12f * size, 1.1f * size, 0.12f * size}, Hex(pal.trunk, 1.2f), {0, 0, -38}));
        AddChild(t, Prop("Branch2", "Box", {-0.38f * size, 1.6f * size, 0}, {0.1f * size, 0.9f * size, 0.1f * size}, Hex(pal.trunk, 1.2f), {0, 0, 44}));
    } else if (mapID == 6) {
        // An umbrella pine of the coast: a tall slim trunk under one flat, wide crown.
        AddChild(t, Prop("Trunk", "Cylinder", {0, 1.5f * size, 0}, {0.2f * size, 1.5f * size, 0.2f * size}, Hex(pal.trunk), {0, 0, 4}));
        AddChild(t, Prop("Crown", "Cylinder", {0.1f * size, 3.1f * size, 0}, {2.6f * size, 0.3f * size, 2.2f * size}, Hex(pal.foliage, leaf)));
        AddChild(t, Prop("Crown2", "Cylinder", {0.1f * size, 3.45f * size, 0}, {1.6f * size, 0.22f * size, 1.4f * size}, Hex(pal.foliageDark, leaf)));
    } else {
        // A pine: three tiers narrowing upwards, snow on the top.
        AddChild(t, Prop("Trunk", "Cylinder", {0, 0.5f * size, 0}, {0.28f * size, 0.5f * size, 0.28f * size}, Hex(pal.trunk)));
        for (int k = 0; k < 3; ++k) {
            float w = (1.9f - 0.5f * k) * size;
            AddChild(t, Prop("Tier" + std::to_string(k), "Cylinder", {0, (1.3f + 0.85f * k) * size, 0}, {w, 0.35f * size, w},
                             Hex(pal.foliage, leaf * (1 + 0.08f * k)), {0, 22.5f * k, 0}));
        }
        AddChild(t, Prop("Snow", "Cylinder", {0, 3.2f * size, 0}, {0.55f * size, 0.18f * size, 0.55f * size}, Hex(pal.groundLight)));
    }
    AddChild(into, std::move(t));
}

void Rock(Json& into, int mapID, int i, V3 at, float size, const Palette& pal) {
    float yaw = 360.0f * levels::Hash01(static_cast<uint32_t>(i), 11);
    Json r = Object("Rock" + std::to_string(i), at, {0, yaw, 0});
    AddChild(r, Prop("Stone", "Box", {0, 0.28f * size, 0}, {1.2f * size, 0.6f * size, 0.9f * size}, Hex(pal.rock), {0, 0, 8}));
    AddChild(r, Prop("Stone2", "Box", {0.55f * size, 0.18f * size, 0.3f * size}, {0.6f * size, 0.38f * size, 0.6f * size}, Hex(pal.rock, 0.9f), {0, 30, 0}));
    if (mapID == 3) AddChild(r, Prop("Snow", "Box", {0, 0.6f * size, 0}, {1.0f * size, 0.1f * size, 0.75f * size}, Hex(pal.groundLight), {0, 0, 8}));
    if (mapID == 5) AddChild(r, Glowing(Prop("Ember", "Box", {0.2f * size, 0.59f * size, 0}, {0.5f * size, 0.04f, 0.12f * size}, Hex(pal.window), {0, 25, 8})));
    AddChild(into, std::move(r));
}

// Scenery at or beyond the ground's far edge: its shadow would fall past the ground, where it is
// cut away, so it casts none (and costs nothing in the shadow pass).
Json Distant(Json prop) {
    prop["components"][0]["castShadows"] = false;
    return prop;
}

// Props that only one map has: hay bales and a fence, cacti and dunes, logs and mountains,
// pumpkins and fallen leaves, lava and volcanoes, the sea with its boats.
void MapProps(Json& into, int mapID, const Palette& pal, int& n) {
    auto name = [&](const char* base) { return std::string(base) + std::to_string(n++); };
    if (mapID == 1) {
        for (int i = 0; i < 3; ++i)
            AddChild(into, Prop(name("Hay"), "Cylinder", {-9.5f + 1.3f * i, 0.45f, -6.0f + 0.5f * i}, {0.9f, 0.45f, 0.9f}, Hex(0xE4C25A, 0.95f + 0.04f * i), {0, 0, 90}));
        for (int i = 0; i < 8; ++i) {
            float x = 7.5f + 1.1f * i;
            AddChild(into, Prop(name("Post"), "Box", {x, 0.45f, -4.5f}, {0.14f, 0.9f, 0.14f}, Hex(pal.wood)));
        }
        AddChild(into, Prop(name("Rail"), "Box", {11.35f, 0.62f, -4.5f}, {7.8f, 0.1f, 0.08f}, Hex(pal.wood, 1.1f)));
        AddChild(into, Prop(name("Rail"), "Box", {11.35f, 0.32f, -4.5f}, {7.8f, 0.1f, 0.08f}, Hex(pal.wood, 1.1f)));
        for (int i = 0; i < 6; ++i)
            AddChild(into, Prop(name("Flower"), "Sphere", {-7.0f + 2.7f * i, 0.12f, -12.5f + 0.9f * (i % 2)}, {0.3f, 0.25f, 0.3f}, Hex(i % 2 ? 0xF06A8A : 0xFFE066)));
    } else if (mapID == 2) {
        for (int i = 0; i < 4; ++i) {
            V3 at{(i % 2 ? 9.0f : -9.5f) + 1.5f * (i / 2), 0, -3.0f + 5.5f * (i / 2)};
            Json c = Object(name("Cactus"), at);
            AddChild(c, Prop("Stem", "Capsule", {0, 1.0f, 0}, {0.5f, 0.75f, 0.5f}, Hex(0x4F9A45)));
            AddChild(c, Prop("ArmL", "Capsule", {-0.45f, 1.2f, 0}, {0.3f, 0.35f, 0.3f}, Hex(0x58A84C)));
            AddChild(c, Prop("ArmR", "Capsule", {0.42f, 1.45f, 0}, {0.28f, 0.3f, 0.28f}, Hex(0x58A84C)));
            AddChild(into, std::move(c));
        }
        for (int i = 0; i < 5; ++i)
            AddChild(into, Distant(Prop(name("Dune"), "Sphere", {-30.0f + 15.0f * i, -1.2f, 24.0f + 4.0f * (i % 2)}, {16.0f, 5.5f, 9.0f}, Hex(pal.groundDark, 1.0f + 0.03f * (i % 3)), {})));
        for (int i = 0; i < 3; ++i)
            AddChild(into, Prop(name("Pot"), "Cylinder", {-8.3f + 0.8f * i, 0.3f, -8.0f}, {0.5f, 0.3f, 0.5f}, Hex(0xC0703E, 1.0f - 0.06f * i)));
    } else if (mapID == 4) {
        for (int i = 0; i < 4; ++i) {
            V3 at{(i % 2 ? 8.2f : -8.6f) + 0.9f * (i / 2), 0, -7.5f + 1.2f * (i / 2)};
            Json p = Object(name("Pumpkin"), at);
            AddChild(p, Prop("Body", "Sphere", {0, 0.32f, 0}, {0.8f, 0.6f, 0.8f}, Hex(0xE8742A, 0.95f + 0.05f * (i % 2))));
            AddChild(p, Prop("Stem", "Cylinder", {0, 0.68f, 0}, {0.08f, 0.1f, 0.08f}, Hex(0x4F6B2A)));
            AddChild(into, std::move(p));
        }
        for (int i = 0; i < 7; ++i)
            AddChild(into, Prop(name("Leaves"), "Sphere", {(i % 2 ? 1.0f : -1.0f) * (3.4f + 1.3f * (i % 3)), 0.02f, -12.0f + 3.3f * i},
                                {1.6f, 0.22f, 1.2f}, Hex(i % 3 ? pal.foliage : pal.foliageDark, 0.9f)));
        for (int i = 0; i < 5; ++i) {
            V3 at{-9.8f + 0.6f * i, 0, -4.0f + 0.45f * (i % 2)};
            Json m = Object(name("Mushroom"), at);
            AddChild(m, Prop("Stalk", "Cylinder", {0, 0.14f, 0}, {0.1f, 0.14f, 0.1f}, Hex(0xF1E6CF)));
            AddChild(m, Prop("Cap", "Sphere", {0, 0.3f, 0}, {0.32f, 0.16f, 0.32f}, Hex(0xC8322A)));
            AddChild(into, std::move(m));
        }
    } else if (mapID == 5) {
        for (int i = 0; i < 4; ++i)
            AddChild(into, Glowing(Prop(name("Lava"), "Cylinder", {(i % 2 ? 7.8f : -8.2f) + 1.4f * (i / 2), 0.015f, -9.0f + 6.0f * (i / 2)},
                                        {2.2f - 0.3f * i, 0.01f, 1.4f}, Hex(pal.water, 1.0f - 0.05f * i))));
        for (int i = 0; i < 6; ++i)
            AddChild(into, Prop(name("Obsidian"), "Box", {(i % 2 ? 1.0f : -1.0f) * (6.5f + 0.9f * (i / 2)), 0.6f, -2.0f + 2.5f * (i / 2)},
                                {0.5f, 1.4f + 0.3f * (i % 3), 0.5f}, Hex(0x1E1A22), {8.0f * (i % 3), 45, 12}));
        for (int i = 0; i < 3; ++i) {
            V3 at{-30.0f + 30.0f * i, 0, 46.0f + 5.0f * (i % 2)};
            float k = i == 1 ? 1.3f : 1.0f;
            AddChild(into, Distant(Prop(name("Volcano"), "Cylinder", {at.x, 2.0f * k, at.z}, {22.0f * k, 2.0f * k, 16.0f * k}, Hex(0x3A3034))));
            AddChild(into, Distant(Prop(name("Cone"), "Cylinder", {at.x, 5.5f * k, at.z}, {12.0f * k, 1.6f * k, 9.0f * k}, Hex(0x4A3C3E))));
            AddChild(into, Glowing(Prop(name("Crater"), "Cylinder", {at.x, 7.2f * k, at.z}, {5.0f * k, 0.2f, 3.6f * k}, Hex(0xFF7A2A))));
        }
    } else if (mapID == 6) {
        // The sea beyond the beach, a pier into it and boats; parasols on the sand.
        AddChild(into, Distant(Prop(name("Sea"), "Plane", {0, 0.03f, 20.0f}, {9.0f, 1, 1.6f}, Hex(pal.water))));
        AddChild(into, Distant(Prop(name("Foam"), "Box", {0, 0.03f, 12.2f}, {90.0f, 0.04f, 0.5f}, Hex(0xF4E4DA))));
        for (int i = 0; i < 3; ++i) {
            V3 at{-11.0f + 10.0f * i, 0, 16.0f + 3.0f * (i % 2)};
            Json boat = Object(name("Boat"), at, {0, 12.0f * i, 0});
            AddChild(boat, Prop("Hull", "Box", {0, 0.3f, 0}, {2.6f, 0.6f, 0.9f}, Hex(i % 2 ? 0xF2EEE8 : 0x2E5FA8)));
            AddChild(boat, Prop("Mast", "Box", {0, 1.6f, 0}, {0.08f, 2.2f, 0.08f}, Hex(pal.woodDark)));
            AddChild(boat, Prop("Sail", "Box", {0.45f, 1.8f, 0}, {0.8f, 1.6f, 0.04f}, Hex(0xF7E6D6)));
            AddChild(into, std::move(boat));
        }
        for (int i = 0; i < 3; ++i) {
            V3 at{(i % 2 ? 8.4f : -8.8f) + 0.8f * (i / 2), 0, -6.5f + 4.0f * (i / 2)};
            Json p = Object(name("Parasol"), at);
            AddChild(p, Prop("Pole", "Cylinder", {0, 0.9f, 0}, {0.06f, 0.9f, 0.06f}, Hex(pal.woodDark)));
            AddChild(p, Prop("Shade", "Cylinder", {0, 1.85f, 0}, {1.8f, 0.08f, 1.8f}, Hex(i % 2 ? pal.trim : pal.roof)));
            AddChild(p, Prop("Top", "Cylinder", {0, 1.97f, 0}, {0.9f, 0.06f, 0.9f}, Hex(pal.cloth)));
            AddChild(into, std::move(p));
        }
    } else {
        for (int i = 0; i < 4; ++i)
            AddChild(into, Prop(name("Log"), "Cylinder", {8.5f, 0.25f + 0.42f * (i / 3), -7.0f + 0.5f * (i % 3)}, {0.42f, 1.0f, 0.42f}, Hex(pal.wood), {0, 0, 90}));
        for (int i = 0; i < 4; ++i)
            AddChild(into, Distant(Prop(name("Mountain"), "Cylinder", {-36.0f + 24.0f * i, 0.0f, 44.0f + 4.0f * (i % 2)}, {16.0f, 2.2f + 0.8f * (i % 2), 12.0f}, Hex(0x8496AE, 1.0f - 0.04f * i), {0, 45, 0})));
        for (int i = 0; i < 4; ++i)
            AddChild(into, Distant(Prop(name("Peak"), "Box", {-36.0f + 24.0f * i, 2.6f + 0.8f * (i % 2), 44.0f + 4.0f * (i % 2)}, {5.0f, 5.0f, 5.0f}, Hex(pal.groundLight), {45, 45, 0})));
    }
}

Json Scenery(int locationID, int mapID, const Palette& pal, bool bridge) {
    Json s = Object("Scenery");
    s["children"] = Json::array();
    // The ground's lighter and darker patches are in its picture (GroundPicture).
    // A path from the catapults to the building.
    AddChild(s, Object("Path", {0, 0.012f, -5.5f}, {}, {0.16f, 1, 0.95f}));
    s["children"].back()["components"].push_back(Mesh("Plane", Hex(pal.path), false));
    if (bridge) {
        AddChild(s, Object("River", {0, 0.02f, 0}, {}, {4.0f, 1, 0.26f}));
        s["children"].back()["components"].push_back(Mesh("Plane", Hex(pal.water), false));
    }
    // Trees and rocks on both sides and behind, never in the throw's lane.
    int n = 0;
    for (int i = 0; i < 16; ++i) {
        float a = levels::Hash01(static_cast<uint32_t>(locationID), static_cast<uint32_t>(i), 5);
        float side = i % 2 ? 1.0f : -1.0f;
        V3 at{side * (5.6f + 4.0f * a), 0, -13.0f + 2.6f * static_cast<float>(i)};
        if (i >= 12) {
            if (mapID == 6) break;  // the sea lies behind the building
            at = {side * (4.5f + 3.0f * a), 0, 9.0f + 3.0f * static_cast<float>(i - 12)};
        }
        Tree(s, mapID, n++, at, 0.85f + 0.35f * levels::Hash01(static_cast<uint32_t>(i), 9), pal);
    }
    for (int i = 0; i < 7; ++i) {
        float a = levels::Hash01(static_cast<uint32_t>(locationID), static_cast<uint32_t>(i), 6);
        V3 at{(i % 2 ? 1.0f : -1.0f) * (3.2f + 2.5f * a), 0, -14.0f + 3.0f * static_cast<float>(i)};
        Rock(s, mapID, n++, at, 0.6f + 0.5f * a, pal);
    }
    MapProps(s, mapID, pal, n);
    return s;
}

// --- the ground's picture ----------------------------------------------------------------------

// The ground plane: 10 × 10 scaled by GROUND_SCALE, centred at GROUND_CENTER.
constexpr float GROUND_SCALE = 9.0f;
constexpr V3 GROUND_CENTER{0, 0, -20};
constexpr int GROUND_PICTURE_SIZE = 256;

// The content path (the resources add the file's extension).
std::string GroundPicturePath(int mapID) { return "Texture/Ground/Map" + std::to_string(mapID); }

engine::Color ToColor(levels::Rgb c) {
    return {static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
            static_cast<float>(c & 0xff) / 255.0f, 1.0f};
}

// The ground's colour over the whole plane, worked out once here so that drawing it is one
// texture look-up: lighter and darker patches (soft-edged ellipses) and two octaves of smooth
// waves in world space, broad patches and a finer grain.
engine::Image GroundPicture(int mapID, const Palette& pal) {
    struct Patch {
        float x, z, rx, rz, c, s;
        engine::Color color;
    };
    std::vector<Patch> patches;
    for (int i = 0; i < 14; ++i) {
        float a = levels::Hash01(static_cast<uint32_t>(mapID), static_cast<uint32_t>(i), 1);
        float b = levels::Hash01(static_cast<uint32_t>(mapID), static_cast<uint32_t>(i), 2);
        float r = 3.0f + 4.0f * levels::Hash01(static_cast<uint32_t>(i), 3);
        float yaw = 37.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
        patches.push_back({-12.0f + 24.0f * a, -16.0f + 36.0f * b, r * 0.5f, r * 0.35f, std::cos(yaw), std::sin(yaw),
                           ToColor(i % 2 ? pal.groundDark : pal.groundLight)});
    }
    const engine::Color base = ToColor(pal.ground);
    const float extent = 10.0f * GROUND_SCALE;
    engine::Image image = engine::Image::Filled(GROUND_PICTURE_SIZE, GROUND_PICTURE_SIZE, base);
    for (int row = 0; row < GROUND_PICTURE_SIZE; ++row) {
        for (int col = 0; col < GROUND_PICTURE_SIZE; ++col) {
            // The picture's top row is the plane's far edge (+z), as the plane's UVs have it.
            float x = GROUND_CENTER.x + extent * ((static_cast<float>(col) + 0.5f) / GROUND_PICTURE_SIZE - 0.5f);
            float z = GROUND_CENTER.z + extent * (0.5f - (static_cast<float>(row) + 0.5f) / GROUND_PICTURE_SIZE);
            engine::Color c = base;
            for (const Patch& p : patches) {
                float dx = x - p.x, dz = z - p.z;
                float u = (dx * p.c - dz * p.s) / p.rx, v = (dx * p.s + dz * p.c) / p.rz;
                float d = std::sqrt(u * u + v * v);
                float t = std::clamp((1.0f - d) / 0.08f, 0.0f, 1.0f);
                c = engine::Color::Lerp(c, p.color, t * t * (3 - 2 * t));
            }
            float broad = std::sin(x * 0.21f + std::sin(z * 0.17f) * 1.7f) * std::sin(z * 0.19f - x * 0.05f);
            float fine = std::sin(x * 1.3f + z * 0.7f) * std::sin(z * 1.1f - x * 0.4f);
            float k = 1.0f + broad * 0.09f + fine * 0.035f;
            image.SetPixel(col, row, {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f});
        }
    }
    return image;
}

// --- prototypes ------------------------------------------------------------------------------

Json LevelScene(const MapBean& row, bool bridge) {
    const Palette& pal = levels::PaletteOfMap(row.MapID);
    Json scene = Object("Lv" + std::to_string(row.SceneID));
    // The game builds its scene record from the anchors below by name; the scene carries none.
    scene["children"] = Json::array();
    // The ground ends a little behind the building, where the haze has nearly reached the
    // horizon colour: beyond it the sky shows.
    Json ground = Object("Ground", GROUND_CENTER, {}, {GROUND_SCALE, 1, GROUND_SCALE});
    ground["tag"] = "Ground";
    ground["components"].push_back({{"type", "MeshRenderer"},
                                    {"mesh", "Plane"},
                                    {"material", {{"shader", "Lit/Ground"}, {"texture", GroundPicturePath(row.MapID)}}},
                                    {"castShadows", false},
                                    {"shadowGround", true}});
    // A slab under the plane: its top is the ground's surface.
    ground["components"].push_back({{"type", "BoxCollider"}, {"center", Json::array({0, -0.5, 0})}, {"size", Json::array({10, 1, 10})}});
    AddChild(scene, std::move(ground));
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
    AddChild(scene, Scenery(row.ID, row.MapID, pal, bridge));
    return scene;
}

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
            std::string name = std::to_string(p) + "_" + std::to_string(i);
            Json f = Object(name, k.position, {0, 0, k.roll}, k.size);
            f["layer"] = FRAGMENT_LAYER;
            f["active"] = true;
            f["components"].push_back(Mesh("Box", Hex(k.color)));
            f["components"].push_back({{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}});
            nodes["children"].push_back(std::move(f));
            paths.push_back("Nodes/" + name);
        }
        linkNodes.push_back({{"nodes", paths}, {"keyNode", "Nodes/" + std::to_string(p) + "_" + std::to_string(part.key)}});
    }
    root["components"].push_back({{"type", "BuildingGo"},
                                  {"buildingSerialData", {{"targetPartIdx", 0}, {"targetNodeIdx", 0}}},
                                  {"linkNodes", linkNodes}});
    root["children"] = Json::array({nodes});
    return root;
}

// The throw: the arm swings from lying back (65°) over the top, releases near upright and
// settles back. Rotation is about the arm's z (the axle); the catapult throws along its +x.
// The whole throw fits in the shortest attack interval (0.5 s), so the arm is back at rest
// before the next volley's trigger.
constexpr float THROW_LENGTH = 0.45f;
constexpr float BOMB_SIZE = 0.55f;  // the bomb's diameter, held and in flight
constexpr float RELEASE_TIME = 0.12f;

Json CatapultController() {
    Json idle{{"length", 1.0f}, {"loop", true},
              {"curves", Json::array({{{"path", ""}, {"property", "localEulerAngles"}, {"interpolation", "linear"},
                                       {"keys", Json::array({Json::array({0, 0, 0, 65}), Json::array({1, 0, 0, 65})})}}})},
              {"events", Json::array()}};
    Json swing{{"length", THROW_LENGTH}, {"loop", false},
               {"curves", Json::array({{{"path", ""}, {"property", "localEulerAngles"}, {"interpolation", "smooth"},
                                        {"keys", Json::array({Json::array({0, 0, 0, 65}), Json::array({0.04, 0, 0, 70}),
                                                              Json::array({RELEASE_TIME, 0, 0, 0}), Json::array({0.16, 0, 0, -18}),
                                                              Json::array({0.22, 0, 0, -10}), Json::array({THROW_LENGTH, 0, 0, 65})})}}})},
               {"events", Json::array({{{"time", RELEASE_TIME}, {"function", "CatapultShot"}, {"float", 0}, {"int", 0}, {"string", ""}}})}};
    return {{"parameters", Json::array({{{"name", "Shot"}, {"type", "Trigger"}}})},
            {"defaultState", "Idle"},
            {"states", Json::array({{{"name", "Idle"}, {"clip", idle}, {"speed", 1}}, {{"name", "Throw"}, {"clip", swing}, {"speed", 1}}})},
            {"transitions", Json::array({{{"from", "Idle"}, {"to", "Throw"}, {"trigger", "Shot"}},
                                         {{"from", "Throw"}, {"to", "Idle"}, {"exitTime", 1.0}}})}};
}

Json CatapultPrototype() {
    const std::string wood = Hex(0x9A6434), dark = Hex(0x6E4424), iron = Hex(0x4A4F5A), rope = Hex(0xD9C08A);
    Json c = Object("CatapultGo");
    c["components"].push_back({{"type", "CatapultGo"}, {"animator", "Arm"}, {"spawnPos", "Arm/Bucket/SpawnPos"}});
    c["children"] = Json::array();
    // The frame: two rails on four wheels, two uprights and the crossbar the arm strikes.
    for (int side = -1; side <= 1; side += 2) {
        float z = 0.42f * static_cast<float>(side);
        AddChild(c, Prop(side < 0 ? "RailL" : "RailR", "Box", {0, 0.42f, z}, {1.9f, 0.18f, 0.16f}, wood));
        AddChild(c, Prop(side < 0 ? "UprightL" : "UprightR", "Box", {0.15f, 0.95f, z}, {0.16f, 0.95f, 0.14f}, wood, {0, 0, -12}));
        for (int end = -1; end <= 1; end += 2)
            AddChild(c, Prop(std::string("Wheel") + (side < 0 ? "L" : "R") + (end < 0 ? "0" : "1"), "Cylinder",
                             {0.7f * static_cast<float>(end), 0.3f, z * 1.22f}, {0.6f, 0.05f, 0.6f}, dark, {90, 0, 0}));
    }
    AddChild(c, Prop("Cross", "Box", {0.28f, 1.42f, 0}, {0.16f, 0.16f, 1.0f}, dark));
    AddChild(c, Prop("Axle", "Cylinder", {-0.25f, 0.62f, 0}, {0.12f, 0.5f, 0.12f}, iron, {90, 0, 0}));
    AddChild(c, Prop("Counterweight", "Box", {-0.75f, 0.62f, 0}, {0.45f, 0.4f, 0.5f}, iron));
    Json arm = Object("Arm", {-0.25f, 0.62f, 0}, {0, 0, 65});
    arm["components"].push_back({{"type", "Animator"}, {"controller", "Animation/Catapult.controller"}});
    arm["components"].push_back({{"type", "CustomEventListener"}});
    arm["children"] = Json::array();
    AddChild(arm, Prop("Beam", "Box", {0, 0.8f, 0}, {0.14f, 1.6f, 0.14f}, wood));
    AddChild(arm, Prop("Rope", "Box", {0, 0.2f, 0}, {0.2f, 0.12f, 0.2f}, rope));
    Json bucket = Object("Bucket", {0, 1.62f, 0});
    bucket["components"].push_back(Mesh("Box", dark));
    bucket["transform"]["scale"] = Arr({0.46f, 0.14f, 0.46f});
    // The held bomb takes the spawn point's scale (it is placed there at local scale one), so the
    // point undoes the bucket's flattening and gives the bomb its own size; it rests in the bucket.
    Json spawn = Object("SpawnPos", {0, (0.07f + BOMB_SIZE * 0.5f) / 0.14f, 0}, {}, {BOMB_SIZE / 0.46f, BOMB_SIZE / 0.14f, BOMB_SIZE / 0.46f});
    bucket["children"] = Json::array({spawn});
    AddChild(arm, std::move(bucket));
    AddChild(c, std::move(arm));
    return c;
}

Json BombPrototype() {
    Json b = Object("BombGo", {}, {}, {BOMB_SIZE, BOMB_SIZE, BOMB_SIZE});
    // Up to a few dozen bombs fly at once, each a few pixels across: low-poly meshes.
    b["components"].push_back(Mesh("LowSphere", Hex(0x2B2D33)));
    b["components"].push_back({{"type", "SphereCollider"}, {"radius", 0.5}, {"isTrigger", true}});
    b["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
    b["components"].push_back({{"type", "BombGo"}, {"speed", 10}, {"min_distance", 0.01}});
    b["children"] = Json::array({Prop("Fuse", "LowCylinder", {0, 0.55f, 0}, {0.14f, 0.12f, 0.14f}, Hex(0xC9A46A))});
    // The glowing spark casts no shadow.
    b["children"].push_back(Prop("Spark", "LowSphere", {0, 0.72f, 0}, {0.2f, 0.2f, 0.2f}, Hex(0xFFB347)));
    b["children"].back()["components"][0]["material"] = {{"shader", "Unlit"}};
    b["children"].back()["components"][0]["castShadows"] = false;
    return b;
}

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
    e["components"].push_back({{"type", "ExplosionGo"}, {"delayRecycleTime", 1.6}});
    e["children"] = Json::array();
    // Blended particles are the costliest pixels of a volley: few, well-sized puffs.
    AddChild(e, Particles("Flash", {{"duration", 0.1}, {"burst", 4}, {"lifetime", 0.22}, {"speed", 0.6}, {"spread", 180},
                                    {"startSize", 2.8}, {"endSize", 4.2}, {"startColor", "#FFF3C4"}, {"endColor", "#FF9A3C00"},
                                    {"gravity", Json::array({0, 0, 0})}, {"maxParticles", 8}, {"seed", 3}}, true));
    AddChild(e, Particles("Fire", {{"duration", 0.12}, {"burst", 26}, {"lifetime", 0.55}, {"speed", 4.5}, {"spread", 180},
                                   {"startSize", 1.0}, {"endSize", 0.2}, {"startColor", "#FFC24A"}, {"endColor", "#E0401A00"},
                                   {"gravity", Json::array({0, 1.5, 0})}, {"maxParticles", 32}, {"seed", 5}}, true));
    AddChild(e, Particles("Smoke", {{"duration", 0.15}, {"burst", 10}, {"lifetime", 1.0}, {"speed", 1.6}, {"spread", 120},
                                    {"startSize", 1.0}, {"endSize", 2.1}, {"startColor", "#6B6760C0"}, {"endColor", "#A9A59E00"},
                                    {"gravity", Json::array({0, 0.8, 0})}, {"maxParticles", 20}, {"seed", 7}}, false));
    return e;
}

Json EffectPrototype(const std::string& name, Json system, bool additive) {
    Json e = Object(name);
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
    const char* colors[3][2] = {{"#7CFF8A", "#2FBF4A00"}, {"#7CD8FF", "#2F7FBF00"}, {"#FFB07C", "#D0401A00"}};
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
    cam["components"].push_back({{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", CAMERA_SIZE_FAR},
                                 {"nearClip", 0.3}, {"farClip", 200}, {"skyTop", Hex(pal.skyTop)}, {"skyHorizon", Hex(pal.skyHorizon)},
                                 {"skyBottom", Hex(pal.skyBottom)}, {"horizonHeight", 0.72}, {"fogStart", pal.fogStart}, {"fogEnd", pal.fogEnd}});
    if (withController)
        cam["components"].push_back({{"type", "CameraController"}, {"ZoomRange", Json::array({CAMERA_SIZE_NEAR, CAMERA_SIZE_FAR, 0.02})}});
    return cam;
}

Json SunObject(const Palette& pal) {
    Json sun = Object("Sun", {}, {48, -38, 0});
    sun["components"].push_back({{"type", "Light"}, {"color", Hex(pal.sun)}, {"intensity", 0.9}, {"shadows", true}, {"shadowStrength", 0.5}});
    return sun;
}

// --- preview ---------------------------------------------------------------------------------

const std::set<std::string> DRAWN = {"MeshRenderer", "Camera", "Light", "ParticleSystem", "ParticleRenderer"};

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

Json* Child(Json& o, const std::string& name) {
    for (auto& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

Json Preview(const MapBean& row, const Json& scene, const Json& building, const Json& catapult, int catapults) {
    const Palette& pal = levels::PaletteOfMap(row.MapID);
    Json world = Object("Preview");
    world["children"] = Json::array({CameraObject(pal, false), SunObject(pal)});
    Json s = scene;
    Child(s, "BuildRoot")->operator[]("children") = Json::array({building});
    Json* slots = Child(s, "CatapultRoot" + std::to_string(catapults - 1));
    for (auto& slot : (*slots)["children"]) {
        Json c = catapult;
        c["transform"]["rotation"] = Json::array({0, -90, 0});
        slot["children"] = Json::array({c});
    }
    world["children"].push_back(s);
    Strip(world);
    return world;
}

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
        const fs::path picture = out / (GroundPicturePath(row.MapID) + ".png");
        fs::create_directories(picture.parent_path());
        if (!GroundPicture(row.MapID, levels::PaletteOfMap(row.MapID)).WritePng(picture.string())) {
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
