#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levels {

using Json = nlohmann::ordered_json;

struct V3 {
    float x = 0, y = 0, z = 0;
};

/// A colour as 0xRRGGBB.
using Rgb = uint32_t;

/// "#RRGGBB" of a colour scaled in brightness by `k` (clamped).
std::string Hex(Rgb c, float k = 1.0f);
/// A deterministic value in [0, 1) from a few integers.
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

/// The colours of one map's architecture and scenery.
struct Palette {
    Rgb stone, stoneDark, trim, wood, woodDark, plaster, roof, roofDark, banner, gold, window, cloth;
    Rgb ground, groundDark, groundLight, path, foliage, foliageDark, trunk, rock, water;
    Rgb skyTop, skyHorizon, skyBottom, sun;
    float fogStart, fogEnd;
    V3 sunRotation{48, -38, 0};  ///< where the sun shines from: its Euler angles, degrees
};

const Palette& PaletteOfMap(int mapID);

/// One box fragment of a building, in the building's space.
struct Block {
    V3 position, size;
    float roll = 0;  ///< degrees about z (windmill sails)
    Rgb color = 0;
};

/// One part: its fragments and the one whose breaking drops the rest.
struct Part {
    std::vector<Block> blocks;
    int key = 0;
    int ring = 0;  ///< 0 the outermost structures, attacked first
};

/// Collects the parts of one building; the structures below add to it.
class Building {
public:
    explicit Building(const Palette& palette, uint32_t seed) : pal(palette), _seed(seed) {}

    const Palette& pal;
    std::vector<Part> parts;

    /// Starts a part on `ring`; following Add calls fill it.
    void BeginPart(int ring);
    /// Adds a fragment to the current part (its colour lightly varied); returns its index.
    int Add(V3 center, V3 size, Rgb color, float roll = 0);
    /// Marks the fragment `index` of the current part as its key.
    void Key(int index) { parts.back().key = index; }
    int Count() const;
    /// Orders parts outside in, then top down, and each part's fragments top down, outside in;
    /// keys follow their fragments.
    void Order();

    // Structures. (cx, cz) is the footprint's centre on the ground; `s` the block size.
    /// A square hollow tower; `roofStyle` -1 leaves its top open (for stacking).
    void Tower(int ring, float cx, float cz, int across, int courses, float s, int roofStyle, bool banner,
               float baseY = 0);
    void Wall(int ring, float x0, float x1, float cz, int courses, float s, bool gate);
    void Pyramid(int ring, float cx, float cz, int base, float s);
    void Windmill(int ring, float cx, float cz, int courses, float s);
    void Bridge(int ring, float x0, float x1, float cz, float deckY, float s);
    /// A long house of `nx` × `nz` blocks under a gabled roof: half-timbered (dark beams on
    /// cream plaster) or of stone; `chimneys` stacks rise through the ridge.
    void Hall(int ring, float cx, float cz, int nx, int nz, int courses, float s, bool timber, int chimneys);
    /// A tower narrowing by a block every few courses up to a needle.
    void Spire(int ring, float cx, float cz, int base, int courses, float s);
    /// A banded tower with a gallery, a lit lantern and a dome.
    void Lighthouse(int ring, float cx, float cz, int courses, float s);

private:
    void Roof(float cx, float cz, float width, float y, int style, bool banner);
    /// Gives every fragment of the parts from `firstPart` on the colour `of` picks by its height.
    template <class F>
    void Recolor(size_t firstPart, F of) {
        for (size_t p = firstPart; p < parts.size(); ++p)
            for (Block& b : parts[p].blocks) b.color = of(b.position.y, b.color);
    }
    uint32_t _seed;
};

/// The most fragments a building has: what the battle keeps smooth with five catapults firing.
constexpr int MAX_FRAGMENTS = 400;

/// The fragment count aimed at for location `index` of `count`: from 60 up to MAX_FRAGMENTS.
int FragmentTarget(int index, int count);

/// The building of location `index` (0-based), of about `target` fragments and at most
/// MAX_FRAGMENTS.
Building MakeBuilding(int index, int mapID, int target);

/// Name of the architecture used at a location (for the log and the tests' messages).
const char* ArchitectureName(int index, int mapID);

}  // namespace levels
