/*
 * Generates each location's building out of coloured blocks. MakeBuilding looks up a shape
 * function by location and map, tries growth steps k until the block count comes closest to the
 * target, builds the best step again, then sorts the result. The shape functions turn k into sizes
 * and call Building's larger pieces, which open a part with BeginPart and fill it through Add and
 * Key. Those two work on the last part, so a part must be open before the first block. Colours
 * come from a palette row and a hash of the seed, so the same arguments give the same building.
 */
#include "tools/levels/Kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace levels {
namespace {

constexpr float PI = 3.14159265f;
// Add takes this off all three sizes and leaves the centre alone, so a block must be thicker than
// 0.04. Banner and sail cloths are 0.05 thick and keep 0.01.
constexpr float GAP = 0.04f;  // mortar between blocks: the edges read, neighbours never overlap

// Blends the three channels separately, rounds them and shifts them back into place. t must stay
// within 0..1, or a channel could leave its 8 bits and spill into its neighbour.
Rgb Mix(Rgb a, Rgb b, float t) {
    auto ch = [&](int shift) {
        float x = static_cast<float>((a >> shift) & 0xff), y = static_cast<float>((b >> shift) & 0xff);
        return static_cast<Rgb>(std::lround(x + (y - x) * t)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// The maps: a green meadow, a desert, a snowy highland, an autumn forest, volcanic rock and a
// seaside at dusk. Each differs from the others at a glance in its ground, its haze and its
// architecture.
constexpr int MAPS = 6;
// Rows follow the map ID minus one, the same order as MAP_ARCHES and the roof styles, so a new map
// needs a row in all three. Rows are also recognised by their address, so order and identity
// matter as well as the values. The last row sets one more member than the others, which keep that
// member's default.
const Palette PALETTES[MAPS] = {
    {0xB9B0A2, 0x8C8376, 0xD8CFBF, 0x9A6434, 0x6E4424, 0xF1E9D8, 0xC9533B, 0xA8402F, 0x2F6FD0, 0xF2C14E,
     0x3A3F52, 0xF5EEDC, 0x5CAD3E, 0x4C9A34, 0x73BD4C, 0xB8935C, 0x4FAE47, 0x3D8F3C, 0x8A5A33, 0x9AA3AD,
     0x4FA9D8, 0x4D9DEB, 0xD3ECFF, 0xD3ECFF, 0xFFF1DA, 45, 78},
    {0xE2BC7E, 0xC29255, 0xF3DDA8, 0x9C6A3C, 0x74492A, 0xF4E6C6, 0x2FA39B, 0x23827B, 0xC2362B, 0xF5C542,
     0x4A3A34, 0xF7EBD5, 0xE7C98C, 0xD9B26F, 0xF0D9A4, 0xCDA167, 0x6BA64A, 0x4F8A3A, 0x8C6238, 0xB9785A,
     0x46B8C9, 0x3E93DE, 0xFCE6C2, 0xFCE6C2, 0xFFE9C4, 45, 78},
    {0x9DA7B4, 0x717C8B, 0xC7CFD8, 0x7A5338, 0x553826, 0xF6F8FB, 0x3E5C8C, 0x2F4770, 0x8E3BB5, 0xEEC04D,
     0x2E3446, 0xF2F0EA, 0xDDE5EE, 0xC5D1DE, 0xEEF3F8, 0xB9C3CE, 0x2F7A55, 0x245F43, 0x6A4A32, 0x7E8794,
     0x6FA8D6, 0x5F86C8, 0xDCE5F0, 0xDCE5F0, 0xFFF6EA, 44, 76},
    // Autumn forest: leaf litter underfoot, orange and red crowns, half-timbered walls, rust roofs.
    {0xA89A86, 0x7A6E5E, 0xC9B79A, 0x6B3F22, 0x4A2A16, 0xF0E2C4, 0x9E3B22, 0x7A2A18, 0xD98A1E, 0xE8B33A,
     0x3B3328, 0xF3E6CF, 0x9C6B35, 0x8A5E2E, 0xAE8040, 0x7A5A3E, 0xE0782A, 0xB8452A, 0x4E3322, 0x8D8578,
     0x4E8FA8, 0x6E8FB8, 0xF2D3A6, 0xF2D3A6, 0xFFE0B0, 45, 78},
    // Volcanic rock: black basalt and ash, lava in the cracks and the windows, a smoky red haze.
    {0x4E4A4C, 0x2E2B2D, 0xE0642A, 0x5A3B2B, 0x3A251B, 0x6A6466, 0x8E2A1E, 0x64190F, 0xF08A24, 0xFFB43C,
     0xFF7A1E, 0xC9B8A8, 0x463E3F, 0x413A3B, 0x4D4446, 0x6B5A52, 0x5E6B3A, 0x46502C, 0x2B2220, 0x2F2A2C,
     0xFF6A1A, 0x4A3A4A, 0xD9896A, 0xD9896A, 0xFFC08A, 40, 74},
    // Seaside at dusk: rosy sand, the sea behind, whitewashed walls with teal trim and lit windows;
    // a low evening sun from the side draws long shadows.
    {0xE8DCD0, 0xB8A8A0, 0x4FA3A8, 0x8A5A3C, 0x5E3A28, 0xF6EEE6, 0xC0504A, 0x963A3A, 0x2E5FA8, 0xF5C04A,
     0xFFD27A, 0xF7F0E6, 0xD8A89A, 0xC08E86, 0xE9C2AE, 0xB88E78, 0x4E8A5A, 0x3A6A48, 0x7A5236, 0x8C7C86,
     0x3E6EA8, 0x3B3F7A, 0xF7A27A, 0xF7A27A, 0xFFB27A, 50, 96, {30, -65, 0}},
};

// Map IDs count from 1. An ID outside the range gets the nearest map: 0 gives row 0 and 9 gives
// row 5.
int MapIndex(int mapID) { return std::clamp(mapID - 1, 0, MAPS - 1); }

// A named shape and its builder. The builder must depend on nothing but the building and k,
// because MakeBuilding runs it once to count and once more for the result.
struct Arch {
    const char* name;
    void (*build)(Building&, int k);
};

// Each map's roofs: pointed, domed, snow-capped, pointed in rust, battlements, domed in coral.
int RoofFor(const Building& b) {
    // Indexed like PALETTES. The numbers are Roof's styles: 0 battlements, 1 pointed, 2 dome, 3
    // pointed with a snowy top.
    constexpr int STYLES[MAPS] = {1, 2, 3, 1, 0, 2};
    // The map is found from where the palette sits in the table, so b.pal has to refer to a row of
    // PALETTES. The distance to a copy would mean nothing, and the clamp only bounds the index.
    return STYLES[std::clamp(static_cast<int>(&b.pal - PALETTES), 0, MAPS - 1)];
}

// The battle camera shows about 11 units across (a portrait screen): buildings grow in height
// and depth, never wider than that.
int Cap(int v, int hi) { return std::min(v, hi); }
float CapF(float v, float hi) { return std::min(v, hi); }

// Integer division makes the width grow in jumps while the height grows steadily: k = 0 gives 3
// across and 5 courses, k = 12 gives 5 across and 17. The rear tower joins at k = 19 with 9
// courses, when the first has reached its cap.
void Watchtower(Building& b, int k) {
    b.Tower(0, 0, 0, Cap(3 + k / 6, 5), Cap(5 + k, 18), 0.85f, RoofFor(b), true);
    if (k > 18) b.Tower(1, 0, 3.2f, 3, Cap(k - 10, 14), 0.8f, RoofFor(b), true);
}

// The right tower is one course shorter, which breaks the symmetry. At the cap of 4 across, the
// masonry reaches 2.7 + 4 * 0.75 / 2 = 4.2 from the middle, inside the 5.5 that half the screen
// shows.
void TwinTowers(Building& b, int k) {
    int courses = Cap(6 + k, 20);
    int across = Cap(3 + k / 10, 4);
    b.Tower(0, -2.7f, 0, across, courses, 0.75f, RoofFor(b), true);
    b.Tower(0, 2.7f, 0, across, courses - 1, 0.75f, RoofFor(b), true);
    b.Wall(0, -1.8f, 1.8f, 0.0f, Cap(3 + k / 2, 9), 0.6f, false);
    if (k > 14) b.Tower(1, 0, 3.0f, 4, Cap(k - 4, 20), 0.8f, RoofFor(b), true);
}

// The mill puts its sails in ring 0 and its body in ring 1, level with the side towers. The extra
// towers start at k = 5, 8 and 13, so the block count climbs in small jumps instead of one large
// one.
void Windmill(Building& b, int k) {
    b.Windmill(0, 0, 0, Cap(5 + k, 14), 0.8f);
    if (k > 4) b.Tower(1, 3.6f, 1.2f, 3, Cap(3 + k / 3, 12), 0.75f, RoofFor(b), false);
    if (k > 7) b.Tower(1, -3.6f, 1.2f, 3, Cap(3 + k / 4, 12), 0.75f, RoofFor(b), false);
    if (k > 12) b.Tower(2, 0, 4.0f, 4, Cap(k - 6, 16), 0.8f, RoofFor(b), true);
}

void Gatehouse(Building& b, int k) {
    float spread = CapF(2.4f + 0.1f * static_cast<float>(k), 3.8f);
    int towers = Cap(6 + k / 2, 16);
    b.Wall(0, -spread + 0.9f, spread - 0.9f, 0.0f, Cap(4 + k / 3, 10), 0.6f, true);
    b.Tower(1, -spread, 0, 3, towers, 0.8f, RoofFor(b), true);
    b.Tower(1, spread, 0, 3, towers, 0.8f, RoofFor(b), true);
    if (k > 6) b.Tower(2, 0, 3.2f, Cap(3 + k / 8, 5), Cap(k, 18), 0.8f, RoofFor(b), true);
}

// The deck rises from 2.2 to 2.7 over the first ten steps and then stays there. Bridge puts its
// piers one ring out, in ring 1, together with the two end towers.
void BridgeFort(Building& b, int k) {
    float half = CapF(3.2f + 0.1f * static_cast<float>(k), 4.2f);
    b.Bridge(0, -half + 0.8f, half - 0.8f, 0.0f, 2.2f + 0.05f * static_cast<float>(Cap(k, 10)), 0.6f);
    int across = Cap(3 + k / 12, 4);
    b.Tower(1, -half - 0.4f, 0, across, Cap(6 + k / 2, 18), 0.7f, RoofFor(b), true);
    b.Tower(1, half + 0.4f, 0, across, Cap(6 + k / 2, 18), 0.7f, RoofFor(b), true);
    if (k > 8) b.Tower(2, 0, 3.4f, Cap(3 + k / 10, 5), Cap(k, 20), 0.8f, RoofFor(b), true);
}

// The pyramid reaches its full base of 17 at k = 10. The side towers take over from there,
// starting with 5 courses at k = 11, so larger targets can still be met.
void PyramidArch(Building& b, int k) {
    b.Pyramid(1, 0, 0.8f, Cap(7 + k, 17), 0.6f);
    if (k > 10) {
        b.Tower(0, -4.4f, -2.6f, 2, Cap(4 + (k - 10), 14), 0.55f, 0, false);
        b.Tower(0, 4.4f, -2.6f, 2, Cap(4 + (k - 10), 14), 0.55f, 0, false);
    }
}

// The base is full at k = 8, and the tower in the middle starts at k = 9 with 4 courses to carry
// the growth on.
void Ziggurat(Building& b, int k) {
    b.Pyramid(1, 0, 1.2f, Cap(5 + k, 13), 0.75f);
    float half = CapF(3.2f + 0.1f * static_cast<float>(k), 4.6f);
    b.Wall(0, -half, half, -3.6f, Cap(3 + k / 5, 6), 0.6f, true);
    if (k > 8) b.Tower(2, 0, 1.2f, 3, Cap(k / 2, 8), 0.7f, RoofFor(b), true);
}

// The front is the side of lower z. Its gate wall and two towers stand at all sizes; the back wall
// and its towers, one course shorter, come at k = 6. The corner towers are tied to wallCourses, so
// they rise above the wall whatever its height.
void Castle(Building& b, int k) {
    float half = CapF(2.6f + 0.12f * static_cast<float>(k), 4.2f);
    int wallCourses = Cap(3 + k / 4, 8);
    b.Wall(0, -half + 0.8f, half - 0.8f, -half, wallCourses, 0.6f, true);
    b.Tower(1, -half, -half, 3, wallCourses + 3, 0.7f, RoofFor(b), true);
    b.Tower(1, half, -half, 3, wallCourses + 3, 0.7f, RoofFor(b), true);
    if (k > 5) {
        b.Wall(1, -half + 0.8f, half - 0.8f, half, wallCourses, 0.6f, false);
        b.Tower(1, -half, half, 3, wallCourses + 2, 0.7f, RoofFor(b), false);
        b.Tower(1, half, half, 3, wallCourses + 2, 0.7f, RoofFor(b), false);
    }
    b.Tower(2, 0, 0.4f, Cap(3 + k / 8, 4), Cap(6 + k / 2, 18), 0.8f, RoofFor(b), true);
}

// Up to k = 6 this is the plain castle. Two slim towers behind the keep set it apart from k = 7
// on.
void Citadel(Building& b, int k) {
    Castle(b, k);
    if (k > 6) {
        b.Tower(2, -2.0f, 2.2f, 2, Cap(6 + k / 3, 14), 0.65f, RoofFor(b), true);
        b.Tower(2, 2.0f, 2.2f, 2, Cap(6 + k / 3, 14), 0.65f, RoofFor(b), true);
    }
}

// The later maps' own shapes: long houses, spires and lighthouses.

void TimberHall(Building& b, int k) {
    // From k = 6 the hall is 7 or more across, and Hall then gives each course a part of its own.
    // The second house appears behind at k = 11 with 5 courses.
    b.Hall(0, 0, 0, Cap(5 + k / 3, 10), Cap(3 + k / 8, 5), Cap(4 + k / 2, 13), 0.7f, true, 1);
    if (k > 10) b.Hall(1, 0, 3.6f, Cap(4 + k / 5, 8), 3, Cap(k / 2, 11), 0.7f, true, 0);
}

// Lopsided on purpose of shape: the left tower is there from the start, while the right one joins
// at k = 9 with 7 courses against the left one's 10.
void Manor(Building& b, int k) {
    b.Hall(0, 0, 0, Cap(6 + k / 4, 9), 4, Cap(4 + k / 3, 10), 0.65f, true, 2);
    b.Tower(1, -3.9f, 1.8f, 3, Cap(6 + k / 2, 20), 0.7f, RoofFor(b), true);
    if (k > 8) b.Tower(1, 3.9f, 1.8f, 3, Cap(k - 2, 18), 0.7f, RoofFor(b), true);
}

void Abbey(Building& b, int k) {
    b.Tower(0, 0, -2.0f, 3, Cap(8 + k, 26), 0.75f, RoofFor(b), true);
    // The hall is timbered except on the fifth map, which is told by its palette's address, as in
    // RoofFor. There it is built of stone.
    b.Hall(1, 0, 2.2f, Cap(5 + k / 4, 10), Cap(3 + k / 8, 5), Cap(5 + k / 3, 12), 0.7f, !(&b.pal == &PALETTES[4]), 0);
    if (k > 12) b.Spire(2, -3.8f, 3.0f, 3, Cap(k - 6, 22), 0.6f);
}

// The base widens every ten steps up to 6, and each widening gives Spire one more narrowing stage.
// The side spires join at k = 9 with 10 courses.
void SpireArch(Building& b, int k) {
    b.Spire(0, 0, 0, Cap(4 + k / 10, 6), Cap(9 + k, 34), 0.75f);
    if (k > 8) {
        b.Spire(1, -3.6f, 2.0f, 3, Cap(6 + k / 2, 22), 0.6f);
        b.Spire(1, 3.6f, 2.0f, 3, Cap(6 + k / 2, 22), 0.6f);
    }
}

// The hall with its three chimneys is in ring 1. The gate wall, from k = 5, is nearer the front in
// ring 0.
void Forge(Building& b, int k) {
    b.Hall(1, 0, 1.0f, Cap(6 + k / 3, 10), Cap(4 + k / 8, 5), Cap(4 + k / 2, 12), 0.7f, false, 3);
    float half = CapF(3.0f + 0.1f * static_cast<float>(k), 4.4f);
    if (k > 4) b.Wall(0, -half, half, -2.8f, Cap(3 + k / 4, 7), 0.6f, true);
}

// The castle's front with a spire for its keep. There is no back wall, so growth past the wall's
// caps comes from the spire alone, up to 30 courses.
void SpireCitadel(Building& b, int k) {
    float half = CapF(2.8f + 0.1f * static_cast<float>(k), 4.2f);
    int wallCourses = Cap(3 + k / 4, 8);
    b.Wall(0, -half + 0.8f, half - 0.8f, -half, wallCourses, 0.6f, true);
    b.Tower(1, -half, -half, 3, wallCourses + 3, 0.7f, RoofFor(b), true);
    b.Tower(1, half, -half, 3, wallCourses + 3, 0.7f, RoofFor(b), true);
    b.Spire(2, 0, 0.8f, Cap(4 + k / 10, 5), Cap(10 + k, 30), 0.7f);
}

void LighthouseArch(Building& b, int k) {
    // The lighthouse stays short enough for its lantern to show under the top of the screen.
    b.Lighthouse(1, 0, 1.2f, Cap(8 + k / 2, 17), 0.75f);
    float half = CapF(2.6f + 0.1f * static_cast<float>(k), 4.4f);
    b.Wall(0, -half, half, -1.6f, Cap(3 + k / 4, 7), 0.6f, true);
    if (k > 6) {
        b.Hall(2, 3.4f, 3.4f, 5, 3, Cap(k / 2, 12), 0.65f, false, 1);
        b.Hall(2, -3.4f, 3.4f, 5, 3, Cap(k / 3, 12), 0.65f, false, 1);
    }
}

// The lighthouse stands near the bridge's left end and moves out with it, while the hall keeps its
// place on the right. Both share ring 1 with the bridge's piers.
void Harbour(Building& b, int k) {
    float half = CapF(3.2f + 0.1f * static_cast<float>(k), 4.4f);
    b.Bridge(0, -half + 0.6f, half - 0.6f, -1.0f, 2.0f + 0.05f * static_cast<float>(Cap(k, 10)), 0.6f);
    b.Lighthouse(1, -half + 0.4f, 2.4f, Cap(8 + k / 2, 18), 0.7f);
    b.Hall(1, 2.2f, 2.6f, Cap(4 + k / 4, 7), 4, Cap(4 + k / 3, 11), 0.65f, false, 1);
}

void Palace(Building& b, int k) {
    b.Hall(0, 0, 0, Cap(6 + k / 4, 10), Cap(3 + k / 8, 5), Cap(4 + k / 3, 11), 0.65f, false, 0);
    b.Tower(1, -4.0f, 1.6f, 3, Cap(6 + k / 2, 18), 0.7f, RoofFor(b), true);
    b.Tower(1, 4.0f, 1.6f, 3, Cap(6 + k / 2, 18), 0.7f, RoofFor(b), true);
    if (k > 8) b.Lighthouse(2, 0, 4.2f, Cap(k - 4, 18), 0.75f);
}

// Twelve locations per map; each map mixes its own favourites with the shared shapes, and the
// later maps bring shapes of their own.
const Arch MAP_ARCHES[MAPS][12] = {
    {{"watchtower", Watchtower}, {"windmill", Windmill}, {"gatehouse", Gatehouse}, {"twin towers", TwinTowers},
     {"bridge fort", BridgeFort}, {"castle", Castle}, {"windmill", Windmill}, {"gatehouse", Gatehouse},
     {"bridge fort", BridgeFort}, {"castle", Castle}, {"twin towers", TwinTowers}, {"citadel", Citadel}},
    {{"pyramid", PyramidArch}, {"watchtower", Watchtower}, {"ziggurat", Ziggurat}, {"gatehouse", Gatehouse},
     {"pyramid", PyramidArch}, {"bridge fort", BridgeFort}, {"ziggurat", Ziggurat}, {"castle", Castle},
     {"pyramid", PyramidArch}, {"twin towers", TwinTowers}, {"ziggurat", Ziggurat}, {"pyramid", PyramidArch}},
    {{"watchtower", Watchtower}, {"windmill", Windmill}, {"gatehouse", Gatehouse}, {"bridge fort", BridgeFort},
     {"castle", Castle}, {"twin towers", TwinTowers}, {"windmill", Windmill}, {"citadel", Citadel},
     {"bridge fort", BridgeFort}, {"castle", Castle}, {"gatehouse", Gatehouse}, {"citadel", Citadel}},
    {{"timber hall", TimberHall}, {"windmill", Windmill}, {"manor", Manor}, {"watchtower", Watchtower},
     {"abbey", Abbey}, {"timber hall", TimberHall}, {"bridge fort", BridgeFort}, {"manor", Manor},
     {"castle", Castle}, {"abbey", Abbey}, {"timber hall", TimberHall}, {"abbey", Abbey}},
    {{"spire", SpireArch}, {"forge", Forge}, {"ziggurat", Ziggurat}, {"spire citadel", SpireCitadel},
     {"bridge fort", BridgeFort}, {"spire", SpireArch}, {"forge", Forge}, {"castle", Castle},
     {"spire citadel", SpireCitadel}, {"abbey", Abbey}, {"spire", SpireArch}, {"spire citadel", SpireCitadel}},
    {{"lighthouse", LighthouseArch}, {"manor", Manor}, {"harbour", Harbour}, {"windmill", Windmill},
     {"lighthouse", LighthouseArch}, {"palace", Palace}, {"harbour", Harbour}, {"spire citadel", SpireCitadel},
     {"lighthouse", LighthouseArch}, {"palace", Palace}, {"harbour", Harbour}, {"palace", Palace}},
};

// Locations past the twelfth start the row again: index 13 takes entry 1. The index must not be
// negative, as the remainder would then point before the row.
const Arch& ArchOf(int index, int mapID) { return MAP_ARCHES[MapIndex(mapID)][index % 12]; }

}  // namespace

// Scales the colour's brightness by k. The clamp stops a bright channel from running over: 240 *
// 1.1 = 264 becomes 255. The buffer holds exactly the sign, six digits and the closing zero.
std::string Hex(Rgb c, float k) {
    auto ch = [&](int shift) { return std::clamp(static_cast<int>(std::lround(((c >> shift) & 0xff) * k)), 0, 255); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", ch(16), ch(8), ch(0));
    return text;
}

float Hash01(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Hands out the table's own row. Keep it as a reference: RoofFor and Abbey recognise the map by
// its address.
const Palette& PaletteOfMap(int mapID) { return PALETTES[MapIndex(mapID)]; }

// Later Add and Key calls go to this part until the next one is opened. Growing the list may move
// the parts, so code that needs an earlier part remembers its index or opens all its parts first.
void Building::BeginPart(int ring) {
    parts.emplace_back();
    parts.back().ring = ring;
}

// The jitter runs from 0.93 to just under 1.05 and depends on the seed, the number of parts and
// the block's place. Below 1 it darkens, so a channel of 200 can fall to 186; above 1 it mixes in
// up to 7.5% white, giving about 204. The returned index is for Key and holds until Order sorts
// the blocks.
int Building::Add(V3 center, V3 size, Rgb color, float roll) {
    Part& p = parts.back();
    float jitter = 0.93f + 0.12f * Hash01(_seed, static_cast<uint32_t>(parts.size()), static_cast<uint32_t>(p.blocks.size()));
    Rgb varied = Mix(0, color, std::min(jitter, 1.0f));
    if (jitter > 1.0f) varied = Mix(color, 0xFFFFFF, (jitter - 1.0f) * 1.5f);
    p.blocks.push_back({center, {size.x - GAP, size.y - GAP, size.z - GAP}, roll, varied});
    return static_cast<int>(p.blocks.size()) - 1;
}

// Banners, planks and other trimmings count too, so the fragment budget covers them along with the
// masonry.
int Building::Count() const {
    int n = 0;
    for (const Part& p : parts) n += static_cast<int>(p.blocks.size());
    return n;
}

// Sorts the blocks of each part from the top down and the parts by ring, then from the highest top
// down. Parts must not be empty, since the key block is read first.
void Building::Order() {
    for (Part& p : parts) {
        // Copied before the sort, which moves the blocks and makes the stored index stale.
        Block key = p.blocks[static_cast<size_t>(p.key)];
        std::stable_sort(p.blocks.begin(), p.blocks.end(), [](const Block& a, const Block& b) {
            // Heights within 0.05 count as one course. Within it the blocks farthest from the
            // building's own axis, not the part's, come first.
            if (std::fabs(a.position.y - b.position.y) > 0.05f) return a.position.y > b.position.y;
            return std::hypot(a.position.x, a.position.z) > std::hypot(b.position.x, b.position.z);
        });
        // The key is found again by its exact position. Comparing floats for equality works here
        // because the copy holds the same bits; if two blocks shared a position, the later one
        // would be taken.
        for (size_t i = 0; i < p.blocks.size(); ++i)
            if (p.blocks[i].position.x == key.position.x && p.blocks[i].position.y == key.position.y &&
                p.blocks[i].position.z == key.position.z)
                p.key = static_cast<int>(i);
    }
    auto top = [](const Part& p) {
        float y = -1e9f;
        for (const Block& b : p.blocks) y = std::max(y, b.position.y + b.size.y * 0.5f);
        return y;
    };
    // Tops less than 0.01 apart count as equal, and the stable sort then leaves those parts in the
    // order they were built.
    std::stable_sort(parts.begin(), parts.end(), [&](const Part& a, const Part& b) {
        if (a.ring != b.ring) return a.ring < b.ring;
        return top(a) > top(b) + 0.01f;
    });
}

// A hollow square shaft: a course has 4n - 4 blocks, so 8 for n = 3 and 12 for n = 4. Narrow
// towers put two courses in a part and wide ones a single course, which keeps parts of similar
// size: 16 blocks for 3 across, 12 for 4, 16 for 5.
void Building::Tower(int ring, float cx, float cz, int n, int courses, float s, int roofStyle, bool banner, float baseY) {
    n = std::max(n, 2);
    float half = static_cast<float>(n) * s * 0.5f;
    float h = s * 0.75f;
    const int perPart = n >= 4 ? 1 : 2;
    for (int c = 0; c < courses; ++c) {
        if (c % perPart == 0) BeginPart(ring);
        float y = baseY + (static_cast<float>(c) + 0.5f) * h;
        // Windows come every fourth course from the third, but not in the top two: 9 courses have
        // them in rows 2 and 6, 8 courses in row 2 only.
        bool windowRow = c % 4 == 2 && c + 2 < courses;
        bool plinth = c == 0;
        // The other three sides pass a shifted i, so the trim speckles do not line up around the
        // tower. The window test sees the shifted number too: with n = 4, the left side's first
        // inner block (j = 1) gets one.
        auto color = [&](int i) {
            if (windowRow && i == n / 2) return pal.window;
            if (plinth) return pal.stoneDark;
            return (c + i) % 7 == 3 ? pal.trim : pal.stone;
        };
        for (int i = 0; i < n; ++i) {
            float x = cx - half + s * (static_cast<float>(i) + 0.5f);
            int front = Add({x, y, cz - half + s * 0.5f}, {s, h, s}, color(i));
            // Only a part's first course sets the key, so the second course of a pair does not
            // replace it. The key is the middle block of the front's lowest row.
            if (c % perPart == 0 && i == n / 2) Key(front);
            Add({x, y, cz + half - s * 0.5f}, {s, h, s}, color(i + 3));
        }
        // The front and back rows already hold the corners, so the sides leave out both ends. For
        // n = 2 nothing is left to lay.
        for (int j = 1; j + 1 < n; ++j) {
            float z = cz - half + s * (static_cast<float>(j) + 0.5f);
            Add({cx - half + s * 0.5f, y, z}, {s, h, s}, color(j + 1));
            Add({cx + half - s * 0.5f, y, z}, {s, h, s}, color(j + 2));
        }
    }
    // A negative style leaves the top open, which Spire and Lighthouse use to put their own pieces
    // there.
    if (roofStyle >= 0) Roof(cx, cz, half * 2, baseY + static_cast<float>(courses) * h, roofStyle, banner);
}

void Building::Roof(float cx, float cz, float width, float y, int style, bool banner) {
    // The roof takes the ring of the part opened last, so it must be called right after the body
    // it covers, before any other part is begun.
    BeginPart(parts.empty() ? 0 : parts.back().ring);
    if (style == 0) {
        // Battlements: merlons on the corners and every other place between.
        int slots = std::max(3, static_cast<int>(std::lround(width / 0.55f)) | 1);
        // The slot count is forced odd so that steps of two land on both corners. For width 2.4 it
        // is 5, the step is 2.0 / 4 = 0.5, and the merlons stand at -1, 0 and 1 with the outer
        // ones flush with the slab's edge.
        float step = (width - 0.4f) / static_cast<float>(slots - 1);
        float edge = width * 0.5f - 0.2f;
        Key(Add({cx, y + 0.06f, cz}, {width, 0.12f, width}, pal.stoneDark));
        for (int i = 0; i < slots; i += 2) {
            float t = -edge + step * static_cast<float>(i);
            Add({cx + t, y + 0.37f, cz - edge}, {0.4f, 0.5f, 0.4f}, pal.stone);
            Add({cx + t, y + 0.37f, cz + edge}, {0.4f, 0.5f, 0.4f}, pal.stone);
            // The front and back rows have placed the corner merlons, so the sides skip the first
            // and last slot.
            if (i > 0 && i + 1 < slots) {
                Add({cx - edge, y + 0.37f, cz + t}, {0.4f, 0.5f, 0.4f}, pal.stone);
                Add({cx + edge, y + 0.37f, cz + t}, {0.4f, 0.5f, 0.4f}, pal.stone);
            }
        }
        return;
    }
    // Follows the highest point of the roof while pieces are stacked, so the banner stands on
    // whatever was built.
    float top = y;
    if (style == 2) {
        // A dome over a parapet: slabs following a circle, a golden finial.
        Key(Add({cx, y + 0.12f, cz}, {width + 0.2f, 0.24f, width + 0.2f}, pal.trim));
        top = y + 0.24f;
        const int steps = 5;
        for (int j = 0; j < steps; ++j) {
            // The angle is taken at the middle of the slab: 9, 27, 45, 63 and 81 degrees. The
            // slabs are equally high, and the cosine narrows them from about 0.91 to 0.14 of the
            // width.
            float a = (static_cast<float>(j) + 0.5f) / steps * PI * 0.5f;
            float w = width * 0.92f * std::cos(a);
            float hh = width * 0.5f * 0.92f / steps * 1.1f;
            Add({cx, top + hh * 0.5f, cz}, {w, hh, w}, j % 2 ? pal.roofDark : pal.roof);
            top += hh;
        }
        Add({cx, top + 0.25f, cz}, {0.16f, 0.5f, 0.16f}, pal.gold);
        top += 0.5f;
    } else {
        // A stepped pointed roof with an overhang; the highland's roofs carry snow on top.
        Key(Add({cx, y + 0.1f, cz}, {width + 0.45f, 0.2f, width + 0.45f}, pal.woodDark));
        top = y + 0.2f;
        // One step per half unit of width, at least four: a width of 2.4 gives 4 and a width of 4
        // gives 8. The factor 0.92 below keeps the last slab from shrinking to nothing.
        const int steps = std::max(4, static_cast<int>(width / 0.5f));
        for (int j = 0; j < steps; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(steps);
            float w = (width + 0.3f) * (1.0f - t * 0.92f);
            float hh = 0.32f + 0.04f * width;
            Rgb c = j % 2 ? pal.roofDark : pal.roof;
            if (style == 3 && j >= steps - 2) c = pal.plaster;
            Add({cx, top + hh * 0.5f, cz}, {w, hh, w}, c);
            top += hh;
        }
    }
    if (banner) {
        Add({cx, top + 0.75f, cz}, {0.08f, 1.5f, 0.08f}, pal.woodDark);
        // The cloth's near edge is at 0.36 - 0.32 = 0.04, which is the pole's half width, so it
        // hangs from the pole's side and not through it.
        Add({cx + 0.36f, top + 1.22f, cz}, {0.64f, 0.42f, 0.05f}, pal.banner);
        Add({cx, top + 1.55f, cz}, {0.14f, 0.14f, 0.14f}, pal.gold);
    }
}

// Lays one continuous brick wall but shares it out among parts about 3 units long, by where a
// brick's centre falls. A length of 5 gives two parts of 2.5. Bricks are not cut at the borders,
// so the bond runs on from part to part.
void Building::Wall(int ring, float x0, float x1, float cz, int courses, float s, bool gate) {
    float length = x1 - x0;
    int segments = std::max(1, static_cast<int>(std::lround(length / 3.0f)));
    float segLen = length / static_cast<float>(segments);
    float h = s * 0.7f, brick = s * 1.5f, depth = s * 1.1f;
    // The opening takes at most half of a short wall's length, and at least one course stays above
    // it, so the gate cannot swallow the wall.
    float mid = (x0 + x1) * 0.5f, gateHalf = gate ? std::min(0.9f, length * 0.25f) : 0.0f;
    int gateCourses = std::min(courses - 1, 3);
    size_t first = parts.size();
    // All parts are opened before the first brick, because partAt hands out pointers that a
    // growing list could invalidate.
    for (int g = 0; g < segments; ++g) BeginPart(ring);
    // The clamp catches a centre that rounding puts just outside the wall's ends.
    auto partAt = [&](float x) {
        int g = std::clamp(static_cast<int>((x - x0) / segLen), 0, segments - 1);
        return &parts[first + static_cast<size_t>(g)];
    };
    // The distance from each part's middle to its best key so far. The huge start value lets the
    // first bottom brick win, so a part with any such brick gets a key.
    std::vector<float> keyDist(static_cast<size_t>(segments), 1e9f);
    auto put = [&](V3 c, V3 size, Rgb color, bool keyCandidate) {
        Part* p = partAt(c.x);
        // The slot p changes contents but not place, so Key must also be called before the swap
        // back. Skipping the second swap would leave the parts in the wrong order for the next
        // brick.
        std::swap(parts.back(), *p);  // Add works on the last part
        int i = Add(c, size, color);
        size_t g = static_cast<size_t>(p - &parts[first]);
        float centre = x0 + segLen * (static_cast<float>(g) + 0.5f);
        if (keyCandidate && std::fabs(c.x - centre) < keyDist[g]) {
            keyDist[g] = std::fabs(c.x - centre);
            Key(i);
        }
        std::swap(parts.back(), *p);
    };
    for (int c = 0; c < courses; ++c) {
        float y = (static_cast<float>(c) + 0.5f) * h;
        // Odd courses start half a brick early and are clipped at x0, which staggers the joints.
        // Pieces shorter than 0.15 are left out.
        float offset = c % 2 ? brick * 0.5f : 0.0f;
        for (float a = x0 - offset; a < x1 - 0.01f; a += brick) {
            float b0 = std::max(a, x0), b1 = std::min(a + brick, x1);
            if (b1 - b0 < 0.15f) continue;
            // A brick over the left edge keeps its left piece, one over the right edge its right
            // piece, and one wholly inside is dropped. With an opening from -0.9 to 0.9, a brick
            // from -1.5 to -0.6 ends at -0.9.
            if (gate && c < gateCourses && b1 > mid - gateHalf && b0 < mid + gateHalf) {
                // Cut the brick at the gate's opening.
                if (b0 < mid - gateHalf) b1 = mid - gateHalf;
                else if (b1 > mid + gateHalf) b0 = mid + gateHalf;
                else continue;
                if (b1 - b0 < 0.15f) continue;
            }
            // Adding 500 keeps the number positive, since converting a negative float to unsigned
            // is undefined. The seed plays no part, so walls laid out alike have their trim
            // bricks, about one in eight, in the same places.
            Rgb color = c == 0 ? pal.stoneDark : (Hash01(static_cast<uint32_t>(c), static_cast<uint32_t>(a * 10 + 500)) < 0.12f ? pal.trim : pal.stone);
            put({(b0 + b1) * 0.5f, y, cz}, {b1 - b0, h, depth}, color, c == 0);
        }
    }
    float top = static_cast<float>(courses) * h;
    if (gate) {
        // The lintel fills the opening's top course and the door the courses below it. For a gate
        // of 3 courses the planks are 2 courses high. The lintel reaches 0.15 past both sides and
        // stands out in front.
        put({mid, (static_cast<float>(gateCourses) - 0.5f) * h, cz - 0.05f}, {gateHalf * 2 + 0.3f, h, depth + 0.1f}, pal.trim, false);
        int planks = 3;
        float pw = gateHalf * 2 / static_cast<float>(planks);
        float ph = static_cast<float>(gateCourses - 1) * h;
        for (int i = 0; i < planks; ++i)
            put({mid - gateHalf + pw * (static_cast<float>(i) + 0.5f), ph * 0.5f, cz}, {pw, ph, depth * 0.5f},
                i % 2 ? pal.woodDark : pal.wood, false);
    }
    for (float a = x0 + 0.25f; a < x1 - 0.2f; a += 0.8f)
        put({a, top + 0.22f, cz}, {0.42f, 0.44f, depth}, pal.stone, false);
}

// Hollow square layers, one part each, two blocks narrower every time, so each step is one block
// deep. A base of 7 gives 24 + 16 + 8 + 1 = 49 blocks. Only an odd base comes down to the single
// golden block; an even one ends with a layer two across.
void Building::Pyramid(int ring, float cx, float cz, int base, float s) {
    float h = s * 0.7f;
    int layer = 0;
    for (int w = base; w >= 1; w -= 2, ++layer) {
        BeginPart(ring);
        float half = static_cast<float>(w) * s * 0.5f, y = (static_cast<float>(layer) + 0.5f) * h;
        if (w == 1) {
            Add({cx, y + 0.1f, cz}, {s, h + 0.2f, s}, pal.gold);
            break;
        }
        Rgb band = layer % 3 == 2 ? pal.trim : pal.stone;
        for (int i = 0; i < w; ++i) {
            float x = cx - half + s * (static_cast<float>(i) + 0.5f);
            Rgb front = (i == w / 2 && layer % 2 == 0) ? pal.stoneDark : band;
            int k = Add({x, y, cz - half + s * 0.5f}, {s, h, s}, front);
            if (i == w / 2) Key(k);
            Add({x, y, cz + half - s * 0.5f}, {s, h, s}, band);
        }
        for (int j = 1; j + 1 < w; ++j) {
            float z = cz - half + s * (static_cast<float>(j) + 0.5f);
            Add({cx - half + s * 0.5f, y, z}, {s, h, s}, band);
            Add({cx + half - s * 0.5f, y, z}, {s, h, s}, band);
        }
    }
}

void Building::Windmill(int ring, float cx, float cz, int courses, float s) {
    int lower = courses / 2;
    float h = s * 0.75f;
    // A stone plinth storey and a whitewashed upper body, narrower above.
    for (int c = 0; c < courses; ++c) {
        // The body goes one ring further out than the sails. Parts hold two courses, and their key
        // is a front block of the lower one.
        if (c % 2 == 0) BeginPart(ring + 1);
        int n = c < lower ? 4 : 3;
        float half = static_cast<float>(n) * s * 0.5f, y = (static_cast<float>(c) + 0.5f) * h;
        for (int i = 0; i < n; ++i) {
            for (int side = 0; side < 4; ++side) {
                // Sides 0 and 1 own the corners, so sides 2 and 3 skip both ends and no block is
                // laid twice.
                if ((side >= 2) && (i == 0 || i == n - 1)) continue;
                float t = -half + s * (static_cast<float>(i) + 0.5f);
                float e = half - s * 0.5f;
                V3 p = side == 0 ? V3{cx + t, y, cz - e} : side == 1 ? V3{cx + t, y, cz + e}
                     : side == 2 ? V3{cx - e, y, cz + t} : V3{cx + e, y, cz + t};
                Rgb col = c < 2 ? pal.stoneDark : pal.plaster;
                if (side == 0 && c < 2 && (i == 1 || i == 2) && n == 4) col = pal.wood;  // the door
                // Windows fall in courses 4, 7, 10 and so on, on the front and back only.
                if (c % 3 == 1 && c >= 2 && i == n / 2 && side < 2) col = pal.window;
                int k = Add(p, {s, h, s}, col);
                if (c % 2 == 0 && side == 0 && i == n / 2) Key(k);
            }
        }
    }
    float top = static_cast<float>(courses) * h;
    float half = 3 * s * 0.5f;
    // Called while a body part is still the last one, so the cap shares the body's ring. The sails
    // have to come after it, since they open parts in another ring.
    Roof(cx, cz, half * 2, top, 1, false);
    // Four sails on a hub at the front of the cap.
    V3 hub{cx, top - 0.1f, cz - half - 0.35f};
    BeginPart(ring);
    Key(Add(hub, {0.42f, 0.42f, 0.5f}, pal.woodDark));
    // The sails lengthen with the tower but stay clear of the ground: 5 courses of 0.8 blocks put
    // the hub at 2.9, and an arm of 2.2 at 45 degrees reaches down only about 1.6.
    float len = 1.6f + 0.12f * static_cast<float>(courses);
    for (int arm = 0; arm < 4; ++arm) {
        float a = (45.0f + 90.0f * static_cast<float>(arm)) * PI / 180.0f;
        V3 d{std::cos(a), std::sin(a), 0}, perp{-std::sin(a), std::cos(a), 0};
        BeginPart(ring);
        float deg = a * 180.0f / PI;
        // The spar is laid along x and turned by its roll, so its centre goes half its length out
        // from the hub. Each arm is a part of its own.
        Key(Add({hub.x + d.x * len * 0.5f, hub.y + d.y * len * 0.5f, hub.z - 0.1f}, {len, 0.13f, 0.13f}, pal.wood, deg));
        for (int i = 0; i < 3; ++i) {
            // The cloths sit at 38, 60 and 82 percent of the arm. They are 21 percent long and 22
            // apart, which leaves a thin gap between them.
            float along = len * (0.38f + 0.22f * static_cast<float>(i));
            Add({hub.x + d.x * along + perp.x * 0.3f, hub.y + d.y * along + perp.y * 0.3f, hub.z - 0.12f},
                {len * 0.21f, 0.52f, 0.05f}, i % 2 ? pal.cloth : Mix(pal.cloth, pal.banner, 0.25f), deg);
        }
    }
}

void Building::Bridge(int ring, float x0, float x1, float cz, float deckY, float s) {
    float length = x1 - x0;
    // At least two spans, so there is at least one pier. A length of 4.8 gives two spans of 2.4.
    int spans = std::max(2, static_cast<int>(std::lround(length / 2.6f)));
    float spanLen = length / static_cast<float>(spans);
    float h = s * 0.7f;
    // Rounded down so that a pier does not rise through the deck: a deck at 2.2 with courses of
    // 0.42 gets 5 courses, 2.1 high.
    int pierCourses = std::max(2, static_cast<int>(deckY / h));
    // Piers with arches between them, then the deck with its railings, span by span.
    for (int p = 1; p < spans; ++p) {
        BeginPart(ring + 1);
        float x = x0 + spanLen * static_cast<float>(p);
        for (int c = 0; c < pierCourses; ++c) {
            float y = (static_cast<float>(c) + 0.5f) * h;
            int k = Add({x, y, cz - s * 0.5f}, {s * 1.1f, h, s}, c == 0 ? pal.stoneDark : pal.stone);
            if (c == 0) Key(k);
            Add({x, y, cz + s * 0.5f}, {s * 1.1f, h, s}, pal.stone);
        }
    }
    for (int sp = 0; sp < spans; ++sp) {
        float a = x0 + spanLen * static_cast<float>(sp), b = a + spanLen;
        float m = (a + b) * 0.5f;
        BeginPart(ring);
        // The arch: stepped voussoirs from each side up to the keystone under the deck.
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 2; ++i) {
                // The outer stone is the lower one, 2.5 courses under the deck; the inner one is
                // 0.45 s nearer the middle and a course higher. The keystone continues the stair
                // at half a course.
                float x = m + static_cast<float>(side) * (spanLen * 0.5f - s * (0.45f + 0.45f * static_cast<float>(i)));
                float y = deckY - h * (2.5f - static_cast<float>(i)) ;
                Add({x, y, cz}, {s * 0.9f, h, s * 2}, pal.trim);
            }
        }
        // Shorter than the span by 1.1 s, exactly a pier's width, so the pier's top fits between
        // two neighbouring keystones.
        int key = Add({m, deckY - h * 0.5f, cz}, {spanLen - s * 1.1f, h, s * 2}, pal.stone);
        Key(key);
        int planks = std::max(3, static_cast<int>(spanLen / 0.5f));
        float pw = spanLen / static_cast<float>(planks);
        for (int i = 0; i < planks; ++i)
            Add({a + pw * (static_cast<float>(i) + 0.5f), deckY + 0.08f, cz}, {pw, 0.16f, s * 2.4f}, i % 2 ? pal.woodDark : pal.wood);
        for (int side = -1; side <= 1; side += 2) {
            float z = cz + static_cast<float>(side) * s * 1.1f;
            Add({m, deckY + 0.62f, z}, {spanLen, 0.1f, 0.1f}, pal.wood);
            for (int i = 0; i < 2; ++i)
                Add({a + spanLen * (0.25f + 0.5f * static_cast<float>(i)), deckY + 0.36f, z}, {0.12f, 0.44f, 0.12f}, pal.woodDark);
        }
    }
}

// Hollow like a tower but oblong, with its long side to the front. From 7 blocks across a course
// is a part by itself; shorter halls pair their courses.
void Building::Hall(int ring, float cx, float cz, int nx, int nz, int courses, float s, bool timber, int chimneys) {
    nx = std::max(nx, 3);
    nz = std::max(nz, 3);
    float hx = static_cast<float>(nx) * s * 0.5f, hz = static_cast<float>(nz) * s * 0.5f;
    float h = s * 0.75f;
    const int perPart = nx >= 7 ? 1 : 2;
    // Beams: the corners and every third course are dark wood; windows sit between them.
    auto color = [&](int c, int i, int along, bool face) {
        // Beam rows are courses 0, 3, 6 and windows belong to courses 1, 4, 7, so the two cannot
        // meet. Windows take odd places, posts every fourth, and the top course has no windows.
        // The end walls pass face as false and stay closed.
        bool beamRow = c % 3 == 0;
        bool corner = i == 0 || i == along - 1;
        bool window = face && c % 3 == 1 && i % 2 == 1 && !corner && c + 1 < courses;
        if (timber) {
            if (window) return pal.window;
            if (beamRow || corner || (i % 4 == 0)) return pal.woodDark;
            return pal.plaster;
        }
        if (window) return pal.window;
        if (c == 0 || corner) return pal.stoneDark;
        return beamRow ? pal.trim : pal.stone;
    };
    for (int c = 0; c < courses; ++c) {
        if (c % perPart == 0) BeginPart(ring);
        float y = (static_cast<float>(c) + 0.5f) * h;
        for (int i = 0; i < nx; ++i) {
            float x = cx - hx + s * (static_cast<float>(i) + 0.5f);
            int front = Add({x, y, cz - hz + s * 0.5f}, {s, h, s}, color(c, i, nx, true));
            if (c % perPart == 0 && i == nx / 2) Key(front);
            Add({x, y, cz + hz - s * 0.5f}, {s, h, s}, color(c, i, nx, true));
        }
        for (int j = 1; j + 1 < nz; ++j) {
            float z = cz - hz + s * (static_cast<float>(j) + 0.5f);
            Add({cx - hx + s * 0.5f, y, z}, {s, h, s}, color(c, j, nz, false));
            Add({cx + hx - s * 0.5f, y, z}, {s, h, s}, color(c, j, nz, false));
        }
    }
    // The gabled roof: slabs as long as the house, narrowing across it up to the ridge.
    float top = static_cast<float>(courses) * h;
    BeginPart(ring);
    Key(Add({cx, top + 0.08f, cz}, {hx * 2 + 0.5f, 0.16f, hz * 2 + 0.5f}, pal.woodDark));
    const int steps = std::max(3, nz);
    float y = top + 0.16f;
    for (int j = 0; j < steps; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(steps);
        // Only the depth shrinks, which makes a gable and not a pyramid. For nz = 3 the ridge slab
        // keeps about 0.41 of the depth.
        float depth = (hz * 2 + 0.3f) * (1.0f - t * 0.88f);
        float hh = 0.22f + 0.03f * static_cast<float>(nz);
        Add({cx, y + hh * 0.5f, cz}, {hx * 2 + 0.3f, hh, depth}, j % 2 ? pal.roofDark : pal.roof);
        y += hh;
    }
    for (int k = 0; k < chimneys; ++k) {
        BeginPart(ring);
        // Chimneys stand in the middle of equal shares of the length: two come at a quarter and
        // three quarters. Zero chimneys skip the loop, so the division is not reached.
        float x = cx - hx + (hx * 2) * (static_cast<float>(k) + 0.5f) / static_cast<float>(chimneys);
        for (int c = 0; c < 3; ++c) {
            int i = Add({x, top + 0.35f + 0.45f * static_cast<float>(c), cz + hz * 0.35f}, {0.4f, 0.45f, 0.4f},
                        c == 2 ? pal.trim : pal.stoneDark);
            if (c == 0) Key(i);
        }
    }
}

// Stacks towers that narrow by one block per stage. Base 6 with 29 courses has 5 stages of 5, and
// the last, two across, takes the 9 that remain. With few courses the stack may end before it has
// narrowed that far.
void Building::Spire(int ring, float cx, float cz, int base, int courses, float s) {
    base = std::max(base, 3);
    const int stages = base - 1;  // down to two across
    const int perStage = std::max(2, courses / stages);
    float y = 0, h = s * 0.75f;
    int left = courses;
    for (int n = base; n >= 2 && left > 0; --n) {
        int c = n == 2 ? left : std::min(perStage, left);
        // No roof and no banner; y lifts the stage onto the one below. Tower gives its first
        // course the dark stone, so every stage starts with a dark row.
        Tower(ring, cx, cz, n, c, s, -1, false, y);
        y += static_cast<float>(c) * h;
        left -= c;
        // A ledge of the trim colour marks each narrowing.
        BeginPart(ring);
        Key(Add({cx, y + 0.06f, cz}, {static_cast<float>(n) * s + 0.2f, 0.12f, static_cast<float>(n) * s + 0.2f}, pal.trim));
    }
    BeginPart(ring);
    Key(Add({cx, y + 0.5f, cz}, {0.5f, 0.9f, 0.5f}, pal.roofDark));
    Add({cx, y + 1.3f, cz}, {0.3f, 0.8f, 0.3f}, pal.roof);
    Add({cx, y + 1.95f, cz}, {0.14f, 0.5f, 0.14f}, pal.gold);
}

void Building::Lighthouse(int ring, float cx, float cz, int courses, float s) {
    // Noted before the tower is built, so that the recolouring starts at its parts and leaves
    // earlier pieces of the building alone.
    const size_t first = parts.size();
    const float h = s * 0.75f;
    Tower(ring, cx, cz, 3, courses, s, -1, false);
    // Broad bands of two colours, a window of the base colour left where the tower had one.
    Recolor(first, [&](float y, Rgb was) {
        if (was == pal.window) return pal.window;
        // A band is three courses high: courses 0 to 2 are plaster, 3 to 5 the roof colour, and so
        // on in turn.
        return static_cast<int>(y / (h * 3)) % 2 ? pal.roof : pal.plaster;
    });
    float y = static_cast<float>(courses) * h, w = 3 * s;
    BeginPart(ring);
    Key(Add({cx, y + 0.08f, cz}, {w + 0.6f, 0.16f, w + 0.6f}, pal.stoneDark));
    for (int i = 0; i < 4; ++i) {
        float a = static_cast<float>(i) * PI * 0.5f;
        Add({cx + std::cos(a) * (w * 0.5f + 0.22f), y + 0.36f, cz + std::sin(a) * (w * 0.5f + 0.22f)}, {0.1f, 0.4f, 0.1f}, pal.woodDark);
    }
    BeginPart(ring);
    float lamp = w * 0.7f;
    Key(Add({cx, y + 0.6f, cz}, {lamp, 0.8f, lamp}, pal.window));
    Add({cx, y + 1.05f, cz}, {lamp + 0.1f, 0.1f, lamp + 0.1f}, pal.stoneDark);
    // The style is fixed to the dome, whatever the map's own roofs are, and its width follows the
    // lamp room and not the tower.
    Roof(cx, cz, lamp, y + 1.1f, 2, false);
}

const char* ArchitectureName(int index, int mapID) { return ArchOf(index, mapID).name; }

int FragmentTarget(int index, int count) {
    // Quick growth over the first map, gentler later: the last location reaches the budget.
    double t = static_cast<double>(index) / std::max(1, count - 1);
    // Index 0 gives 60 and the last index MAX_FRAGMENTS. Halfway through, 0.5 to the power 0.6 is
    // about 0.66, so two thirds of the growth is already done. An index past the last would exceed
    // the budget.
    return 60 + static_cast<int>(std::lround((MAX_FRAGMENTS - 60) * std::pow(t, 0.6)));
}

Building MakeBuilding(int index, int mapID, int target) {
    const Arch& arch = ArchOf(index, mapID);
    const Palette& pal = PaletteOfMap(mapID);
    // Step 0 is also the fallback: if even that is over the budget, the loop ends at once and it
    // is built all the same.
    int bestK = 0, bestDiff = 1 << 30;
    for (int k = 0; k <= 60; ++k) {
        Building trial(pal, static_cast<uint32_t>(index));
        arch.build(trial, k);
        // Checked before the comparison, so a larger step that breaks the budget cannot be picked
        // even when it is the closest.
        if (trial.Count() > MAX_FRAGMENTS) break;
        int diff = std::abs(trial.Count() - target);
        // On a tie the smaller building stays, as a later step has to be strictly closer.
        if (diff < bestDiff) {
            bestDiff = diff;
            bestK = k;
        }
        // Well past the target, larger steps are not worth trying: with a target of 100 the search
        // ends once a trial has over 150 blocks.
        if (trial.Count() > target * 3 / 2) break;
    }
    // The trials' seed is used again, so the result is the very building that was measured.
    Building b(pal, static_cast<uint32_t>(index));
    arch.build(b, bestK);
    // Must come before Order, which reads the key block of every part and would index into an
    // empty list.
    std::erase_if(b.parts, [](const Part& p) { return p.blocks.empty(); });
    b.Order();
    return b;
}

}  // namespace levels
