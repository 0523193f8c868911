/*
 * Turns a location and its map into JSON scenery and works out the map's ground. Scenery lays the
 * path and an optional river, scatters trees and rocks at hashed places, then has MapProps add
 * what is particular to the map; one running counter goes through these steps and numbers the
 * names. GroundPicture paints the colours of the ground plane and Ground describes the object that
 * shows them, tied together by GroundPicturePath and the plane constants. Variation comes from
 * Hash01 and loop indices, so equal inputs give equal output.
 */
#include "tools/levels/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/levels/SceneJson.h"

namespace levels {
namespace {

// The parts are placed relative to `at` and proportioned by `size`. In each branch the trunk's
// centre height equals its y scale, so change both together to keep its foot in place. A mapID
// without a branch of its own gets the pine.
void Tree(Json& into, int mapID, int i, V3 at, float size, const Palette& pal) {
    Json t = Object("Tree" + std::to_string(i), at);
    // A brightness from 0.9 to just under 1.1, fixed by `i`, so that crowns differ slightly.
    float leaf = 0.9f + 0.2f * Hash01(static_cast<uint32_t>(i), 7);
    if (mapID == 1) {
        AddChild(t, Prop("Trunk", "Cylinder", {0, 0.8f * size, 0}, {0.3f * size, 0.8f * size, 0.3f * size}, Hex(pal.trunk)));
        AddChild(t, Prop("Crown", "Sphere", {0, 2.3f * size, 0}, {2.0f * size, 2.1f * size, 2.0f * size}, Hex(pal.foliage, leaf)));
        AddChild(t, Prop("Crown2", "Sphere", {0.35f * size, 2.9f * size, -0.2f * size}, {1.2f * size, 1.2f * size, 1.2f * size}, Hex(pal.foliage, leaf * 1.1f)));
    } else if (mapID == 2) {
        // A palm: a leaning trunk and a crown of flat fronds.
        AddChild(t, Prop("Trunk", "Cylinder", {0.15f * size, 1.4f * size, 0}, {0.22f * size, 1.4f * size, 0.22f * size}, Hex(pal.trunk), {0, 0, -6}));
        // The fronds share one centre and differ in yaw: 5 steps of 72 degrees close the circle,
        // so another count needs another step.
        for (int f = 0; f < 5; ++f)
            AddChild(t, Prop("Frond" + std::to_string(f), "Box", {0.3f * size, 2.8f * size, 0}, {1.9f * size, 0.08f, 0.5f * size},
                             Hex(pal.foliage, leaf * (f % 2 ? 0.9f : 1.05f)), {0, 72.0f * f, -14}));
    } else if (mapID == 4) {
        // A broad leafy tree in its autumn colours: orange, red or gold.
        const Rgb crowns[3] = {pal.foliage, pal.foliageDark, pal.gold};
        // The second crown takes the next colour round: i = 2 gives gold below and, as (2 + 1) % 3
        // = 0, foliage above.
        Rgb crown = crowns[i % 3];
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
        // Times `size`, the widths are 1.9, 1.4, 0.9 and the centres 1.3, 2.15, 3.0. The snow's
        // height of 3.2 is set by hand to suit the third tier, so it has to move if the tiers do.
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
    float yaw = 360.0f * Hash01(static_cast<uint32_t>(i), 11);
    Json r = Object("Rock" + std::to_string(i), at, {0, yaw, 0});
    AddChild(r, Prop("Stone", "Box", {0, 0.28f * size, 0}, {1.2f * size, 0.6f * size, 0.9f * size}, Hex(pal.rock), {0, 0, 8}));
    AddChild(r, Prop("Stone2", "Box", {0.55f * size, 0.18f * size, 0.3f * size}, {0.6f * size, 0.38f * size, 0.6f * size}, Hex(pal.rock, 0.9f), {0, 30, 0}));
    // Has the large stone's roll of 8 degrees, so that the layer lies along its tilted top.
    if (mapID == 3) AddChild(r, Prop("Snow", "Box", {0, 0.6f * size, 0}, {1.0f * size, 0.1f * size, 0.75f * size}, Hex(pal.groundLight), {0, 0, 8}));
    if (mapID == 5) AddChild(r, Glowing(Prop("Ember", "Box", {0.2f * size, 0.59f * size, 0}, {0.5f * size, 0.04f, 0.12f * size}, Hex(pal.window), {0, 25, 8})));
    AddChild(into, std::move(r));
}

// Scenery at or beyond the ground's far edge: its shadow would fall past the ground, where it is
// cut away, so it casts none (and costs nothing in the shadow pass).
Json Distant(Json prop) {
    // Reaches only the prop's own first component; meshes of children would keep their shadows.
    prop["components"][0]["castShadows"] = false;
    return prop;
}

// Props that only one map has: hay bales and a fence, cacti and dunes, logs and mountains,
// pumpkins and fallen leaves, lava and volcanoes, the sea with its boats.
void MapProps(Json& into, int mapID, const Palette& pal, int& n) {
    // Each call uses up a number of the caller's counter, so names carry on from the trees and
    // rocks and don't repeat within the scenery.
    auto name = [&](const char* base) { return std::string(base) + std::to_string(n++); };
    if (mapID == 1) {
        // A roll of 90 degrees lays the bales on their sides; the centre's height of 0.45 is half
        // their 0.9 width, so they rest on the ground.
        for (int i = 0; i < 3; ++i)
            AddChild(into, Prop(name("Hay"), "Cylinder", {-9.5f + 1.3f * i, 0.45f, -6.0f + 0.5f * i}, {0.9f, 0.45f, 0.9f}, Hex(0xE4C25A, 0.95f + 0.04f * i), {0, 0, 90}));
        for (int i = 0; i < 8; ++i) {
            float x = 7.5f + 1.1f * i;
            AddChild(into, Prop(name("Post"), "Box", {x, 0.45f, -4.5f}, {0.14f, 0.9f, 0.14f}, Hex(pal.wood)));
        }
        // The posts stand from x = 7.5 to 7.5 + 7 * 1.1 = 15.2. The rails are centred between them
        // at 11.35 and 7.8 long; both numbers need changing if the posts do.
        AddChild(into, Prop(name("Rail"), "Box", {11.35f, 0.62f, -4.5f}, {7.8f, 0.1f, 0.08f}, Hex(pal.wood, 1.1f)));
        AddChild(into, Prop(name("Rail"), "Box", {11.35f, 0.32f, -4.5f}, {7.8f, 0.1f, 0.08f}, Hex(pal.wood, 1.1f)));
        for (int i = 0; i < 6; ++i)
            AddChild(into, Prop(name("Flower"), "Sphere", {-7.0f + 2.7f * i, 0.12f, -12.5f + 0.9f * (i % 2)}, {0.3f, 0.25f, 0.3f}, Hex(i % 2 ? 0xF06A8A : 0xFFE066)));
    } else if (mapID == 2) {
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the side and i / 2 the row: (-9.5, -3), (9, -3), (-8, 2.5), (10.5, 2.5)
            // in x and z. Pumpkins, lava and parasols below use the same scheme.
            V3 at{(i % 2 ? 9.0f : -9.5f) + 1.5f * (i / 2), 0, -3.0f + 5.5f * (i / 2)};
            Json c = Object(name("Cactus"), at);
            AddChild(c, Prop("Stem", "Capsule", {0, 1.0f, 0}, {0.5f, 0.75f, 0.5f}, Hex(0x4F9A45)));
            AddChild(c, Prop("ArmL", "Capsule", {-0.45f, 1.2f, 0}, {0.3f, 0.35f, 0.3f}, Hex(0x58A84C)));
            AddChild(c, Prop("ArmR", "Capsule", {0.42f, 1.45f, 0}, {0.28f, 0.3f, 0.28f}, Hex(0x58A84C)));
            AddChild(into, std::move(c));
        }
        // Centred below the ground, so that only the tops rise as dunes.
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
        // The palette's water colour serves as the lava on this map. Each pool is 0.3 narrower in
        // x than the one before: 2.2, 1.9, 1.6, 1.3.
        for (int i = 0; i < 4; ++i)
            AddChild(into, Glowing(Prop(name("Lava"), "Cylinder", {(i % 2 ? 7.8f : -8.2f) + 1.4f * (i / 2), 0.015f, -9.0f + 6.0f * (i / 2)},
                                        {2.2f - 0.3f * i, 0.01f, 1.4f}, Hex(pal.water, 1.0f - 0.05f * i))));
        // Heights cycle through 1.4, 1.7 and 2.0 while the centre stays at 0.6, less than half of
        // each, so the tilted feet are sunk in the ground.
        for (int i = 0; i < 6; ++i)
            AddChild(into, Prop(name("Obsidian"), "Box", {(i % 2 ? 1.0f : -1.0f) * (6.5f + 0.9f * (i / 2)), 0.6f, -2.0f + 2.5f * (i / 2)},
                                {0.5f, 1.4f + 0.3f * (i % 3), 0.5f}, Hex(0x1E1A22), {8.0f * (i % 3), 45, 12}));
        for (int i = 0; i < 3; ++i) {
            V3 at{-30.0f + 30.0f * i, 0, 46.0f + 5.0f * (i % 2)};
            // Makes the middle volcano larger. The centre heights are scaled along with the sizes,
            // so that the three pieces stay stacked.
            float k = i == 1 ? 1.3f : 1.0f;
            AddChild(into, Distant(Prop(name("Volcano"), "Cylinder", {at.x, 2.0f * k, at.z}, {22.0f * k, 2.0f * k, 16.0f * k}, Hex(0x3A3034))));
            AddChild(into, Distant(Prop(name("Cone"), "Cylinder", {at.x, 5.5f * k, at.z}, {12.0f * k, 1.6f * k, 9.0f * k}, Hex(0x4A3C3E))));
            AddChild(into, Glowing(Prop(name("Crater"), "Cylinder", {at.x, 7.2f * k, at.z}, {5.0f * k, 0.2f, 3.6f * k}, Hex(0xFF7A2A))));
        }
    } else if (mapID == 6) {
        // The sea beyond the beach, a pier into it and boats; parasols on the sand.
        AddChild(into, Distant(Prop(name("Sea"), "Plane", {0, 0.03f, 20.0f}, {9.0f, 1, 1.6f}, Hex(pal.water))));
        // The sea plane is 10 * 1.6 = 16 deep around z = 20, so it begins at z = 12; the foam
        // covers 11.95 to 12.45 and hides that edge.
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
        // i / 3 is the layer and i % 3 the place in it: three logs lie side by side and the fourth
        // goes above the first.
        for (int i = 0; i < 4; ++i)
            AddChild(into, Prop(name("Log"), "Cylinder", {8.5f, 0.25f + 0.42f * (i / 3), -7.0f + 0.5f * (i % 3)}, {0.42f, 1.0f, 0.42f}, Hex(pal.wood), {0, 0, 90}));
        for (int i = 0; i < 4; ++i)
            AddChild(into, Distant(Prop(name("Mountain"), "Cylinder", {-36.0f + 24.0f * i, 0.0f, 44.0f + 4.0f * (i % 2)}, {16.0f, 2.2f + 0.8f * (i % 2), 12.0f}, Hex(0x8496AE, 1.0f - 0.04f * i), {0, 45, 0})));
        // Repeats the mountains' x, z and 0.8 height step, so that each peak sits on its mountain;
        // change both loops together.
        for (int i = 0; i < 4; ++i)
            AddChild(into, Distant(Prop(name("Peak"), "Box", {-36.0f + 24.0f * i, 2.6f + 0.8f * (i % 2), 44.0f + 4.0f * (i % 2)}, {5.0f, 5.0f, 5.0f}, Hex(pal.groundLight), {45, 45, 0})));
    }
}

}  // namespace

Json Scenery(int locationID, int mapID, const Palette& pal, bool bridge) {
    Json s = Object("Scenery");
    s["children"] = Json::array();
    // The ground's lighter and darker patches are in its picture (GroundPicture).
    // A path from the catapults to the building.
    AddChild(s, Object("Path", {0, 0.012f, -5.5f}, {}, {0.16f, 1, 0.95f}));
    // back() is the child just added, so its mesh has to go on before the next AddChild. A plane
    // is 10 units long unscaled, which makes the path run from z = -10.25 to -0.75.
    s["children"].back()["components"].push_back(Mesh("Plane", Hex(pal.path), false));
    if (bridge) {
        // At y = 0.02 the water is above the path's 0.012 and covers it where they overlap; both
        // are above the ground at 0, as surfaces at one height would flicker.
        AddChild(s, Object("River", {0, 0.02f, 0}, {}, {4.0f, 1, 0.26f}));
        s["children"].back()["components"].push_back(Mesh("Plane", Hex(pal.water), false));
    }
    // Trees and rocks on both sides and behind, never in the throw's lane.
    int n = 0;
    // The first twelve trees alternate sides from z = -13 to 15.6, at least 5.6 off the centre
    // line; the last four are placed anew at z = 9 to 18, from 4.5 out.
    for (int i = 0; i < 16; ++i) {
        float a = Hash01(static_cast<uint32_t>(locationID), static_cast<uint32_t>(i), 5);
        float side = i % 2 ? 1.0f : -1.0f;
        V3 at{side * (5.6f + 4.0f * a), 0, -13.0f + 2.6f * static_cast<float>(i)};
        if (i >= 12) {
            // Leaves the counter at 12, so this map's rocks are numbered from 12 instead of 16.
            if (mapID == 6) break;  // the sea lies behind the building
            at = {side * (4.5f + 3.0f * a), 0, 9.0f + 3.0f * static_cast<float>(i - 12)};
        }
        // The size depends on `i` alone: places change with the location, but the tree of a given
        // index keeps its size.
        Tree(s, mapID, n++, at, 0.85f + 0.35f * Hash01(static_cast<uint32_t>(i), 9), pal);
    }
    for (int i = 0; i < 7; ++i) {
        float a = Hash01(static_cast<uint32_t>(locationID), static_cast<uint32_t>(i), 6);
        V3 at{(i % 2 ? 1.0f : -1.0f) * (3.2f + 2.5f * a), 0, -14.0f + 3.0f * static_cast<float>(i)};
        // `a` sets both distance and size, so rocks nearer the lane are smaller: 3.2 out gives
        // 0.6, and close to 5.7 out nearly 1.1.
        Rock(s, mapID, n++, at, 0.6f + 0.5f * a, pal);
    }
    MapProps(s, mapID, pal, n);
    return s;
}

// --- the ground ----------------------------------------------------------------------------------

namespace {

// The ground plane: 10 × 10 scaled by GROUND_SCALE, centred at GROUND_CENTER.
constexpr float GROUND_SCALE = 9.0f;
// With the scale of 9 the plane covers x from -45 to 45 and z from -65 to 25. Ground places the
// mesh and GroundPicture samples the world with the same constants, which keeps the painted
// patches in register with the scenery.
constexpr V3 GROUND_CENTER{0, 0, -20};
constexpr int GROUND_PICTURE_SIZE = 256;

engine::Color ToColor(Rgb c) {
    return {static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
            static_cast<float>(c & 0xff) / 255.0f, 1.0f};
}

}  // namespace

// Depends on the map alone, so its locations share one picture. Ground names this path as its
// texture, so the picture has to be stored to match.
std::string GroundPicturePath(int mapID) { return "Texture/Ground/Map" + std::to_string(mapID); }

// The ground's colour over the whole plane, worked out once here so that drawing it is one
// texture look-up: lighter and darker patches (soft-edged ellipses) and two octaves of smooth
// waves in world space, broad patches and a finer grain.
engine::Image GroundPicture(int mapID, const Palette& pal) {
    // An ellipse: centre, radii, and the cosine and sine of its yaw, kept so that the pixel loop
    // needn't work them out again.
    struct Patch {
        float x, z, rx, rz, c, s;
        engine::Color color;
    };
    std::vector<Patch> patches;
    for (int i = 0; i < 14; ++i) {
        // Centres fall within x -12 to 12 and z -16 to 20, the part of the plane around the lane
        // and building, not its whole extent.
        float a = Hash01(static_cast<uint32_t>(mapID), static_cast<uint32_t>(i), 1);
        float b = Hash01(static_cast<uint32_t>(mapID), static_cast<uint32_t>(i), 2);
        float r = 3.0f + 4.0f * Hash01(static_cast<uint32_t>(i), 3);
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
            // The added 0.5 samples the pixel's centre: row 0 gives z = -20 + 90 * (0.5 - 0.5 /
            // 256), about 24.8, and the last row about -64.8.
            float z = GROUND_CENTER.z + extent * (0.5f - (static_cast<float>(row) + 0.5f) / GROUND_PICTURE_SIZE);
            engine::Color c = base;
            for (const Patch& p : patches) {
                float dx = x - p.x, dz = z - p.z;
                // Turns the offset into the ellipse's own axes and divides by the radii, so that d
                // is 1 exactly on the edge whatever the patch's shape.
                float u = (dx * p.c - dz * p.s) / p.rx, v = (dx * p.s + dz * p.c) / p.rz;
                float d = std::sqrt(u * u + v * v);
                // The blend runs from 0 at d = 1 to full at d = 0.92, smoothed by the cubic below;
                // d = 0.96 gives t = 0.5 and an even mix. Later patches paint over earlier ones.
                float t = std::clamp((1.0f - d) / 0.08f, 0.0f, 1.0f);
                c = engine::Color::Lerp(c, p.color, t * t * (3 - 2 * t));
            }
            // The inner sine bends the broad bands so that they don't look like a regular grid.
            // Both products stay within -1 to 1, which holds k between 0.875 and 1.125.
            float broad = std::sin(x * 0.21f + std::sin(z * 0.17f) * 1.7f) * std::sin(z * 0.19f - x * 0.05f);
            float fine = std::sin(x * 1.3f + z * 0.7f) * std::sin(z * 1.1f - x * 0.4f);
            float k = 1.0f + broad * 0.09f + fine * 0.035f;
            // k can lift a bright channel above 1, hence the cap; it stays positive, so no lower
            // limit is needed.
            image.SetPixel(col, row, {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f});
        }
    }
    return image;
}

// The ground ends a little behind the building, where the haze has nearly reached the horizon
// colour: beyond it the sky shows.
Json Ground(int mapID) {
    // The object's scale applies to the collider as well: its 10 by 10 footprint grows to the
    // plane's 90 by 90, while the y scale of 1 keeps the slab 1 thick, from y = -1 to 0.
    Json ground = Object("Ground", GROUND_CENTER, {}, {GROUND_SCALE, 1, GROUND_SCALE});
    ground["tag"] = "Ground";
    ground["components"].push_back({{"type", "MeshRenderer"},
                                    {"mesh", "Plane"},
                                    {"material", {{"shader", "Lit/Ground"}, {"texture", GroundPicturePath(mapID)}}},
                                    {"castShadows", false},
                                    {"shadowGround", true}});
    // A slab under the plane: its top is the ground's surface.
    ground["components"].push_back({{"type", "BoxCollider"}, {"center", Json::array({0, -0.5, 0})}, {"size", Json::array({10, 1, 10})}});
    return ground;
}

}  // namespace levels
