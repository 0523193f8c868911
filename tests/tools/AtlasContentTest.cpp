// The built main UI atlas: its description agrees with its page, names every sprite the code
// asks for, and each sprite is real art (smooth edges, shading), safe to stretch and to filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "res/GameAtlas.h"

namespace {

// Loads the atlas description and its page, then checks them against each other, against the names
// the code uses and against rules for the art. SetUpTestSuite fills the shared sheet, page and
// rects, and the tests only read them. The placement checks work on the rectangles alone, while
// the checks of edges, stretching and colour read the page's bytes through Pixel. ButtonColour
// builds on the same fixture and runs one case per row of its table.
const std::string ATLAS_DIR = std::string(SIEGEWORKS_CONTENT_DIR) + "/SpriteAtlas/";

// Position and size in page pixels, with y counted from the page's first row. The four border
// widths stay zero for a sprite whose description gives no border.
struct SpriteRect {
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0, bottom = 0, right = 0, top = 0;
    // One non-zero border is enough: 0, 0, 12, 0 already counts as nine-slice.
    bool NineSlice() const { return left + bottom + right + top > 0; }
};

class MainUiAtlas : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so the ButtonColour cases load the files
    // again; the second load writes the same names into rects.
    static void SetUpTestSuite() {
        std::ifstream in(ATLAS_DIR + "MainUIAtlas.json");
        ASSERT_TRUE(in) << "the atlas description was not built";
        sheet = nlohmann::json::parse(in);
        page = engine::Image::LoadFile(ATLAS_DIR + sheet.at("texture").get<std::string>());
        for (const auto& s : sheet.at("sprites")) {
            const auto& at = s.at("rect");
            SpriteRect r{at[0], at[1], at[2], at[3]};
            if (s.contains("border")) {
                // The array's order is left, bottom, right, top; swapping two of them would move
                // the stretchable middle the tests look at.
                const auto& b = s.at("border");
                r.left = b[0], r.bottom = b[1], r.right = b[2], r.top = b[3];
            }
            // A repeated name overwrites the earlier rectangle, which leaves rects smaller than
            // the sprite list. The first test relies on that to find duplicates.
            rects[s.at("name").get<std::string>()] = r;
        }
    }

    // Points at the four bytes of one pixel, x and y counted from the sprite's corner. On a page
    // 1024 wide, a sprite at 10, 2 has its pixel 3, 1 at (3 * 1024 + 13) * 4 = 12340. Nothing is
    // clamped, so the caller keeps x and y inside the sprite.
    static const uint8_t* Pixel(const SpriteRect& r, int x, int y) {
        return &page.pixels[(static_cast<size_t>(r.y + y) * page.width + r.x + x) * 4];
    }

    static inline nlohmann::json sheet;
    static inline engine::Image page;
    static inline std::map<std::string, SpriteRect> rects;
};

TEST_F(MainUiAtlas, NamesEverySpriteTheCodeAsksFor) {
    ASSERT_FALSE(page.Empty());
    EXPECT_EQ(rects.size(), sheet.at("sprites").size()) << "a sprite name is used twice";
    for (const char* name : GameAtlas::ALL_SPRITES) EXPECT_TRUE(rects.count(name)) << name;
    for (const char* name : {"frm07", "btn13", "btn14", "icn01"}) EXPECT_TRUE(rects.count(name)) << name;
}

TEST_F(MainUiAtlas, RectanglesLieOnThePageApart) {
    for (const auto& [name, r] : rects) {
        EXPECT_GE(r.x, 1) << name;
        EXPECT_GE(r.y, 1) << name;
        // One free pixel stays at the far edges too: on a page 512 wide, a sprite 100 wide may
        // start at 411 at the latest.
        EXPECT_LE(r.x + r.w + 1, page.width) << name;
        EXPECT_LE(r.y + r.h + 1, page.height) << name;
        if (r.NineSlice()) {
            EXPECT_LT(r.left + r.right, r.w) << name << ": no middle left to stretch";
            EXPECT_LT(r.top + r.bottom, r.h) << name << ": no middle left to stretch";
        }
    }
    // At least two pixels between neighbours, so bilinear filtering never mixes two sprites.
    for (auto a = rects.begin(); a != rects.end(); ++a) {
        // Starting after a visits each pair once and never compares a sprite with itself.
        for (auto b = std::next(a); b != rects.end(); ++b) {
            const SpriteRect &p = a->second, &q = b->second;
            // A gap along one axis is enough. A sprite at x = 1 with width 10 ends in column 10,
            // so its neighbour may start at 13, leaving columns 11 and 12 free.
            bool apart = p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y || q.y + q.h + 2 <= p.y;
            EXPECT_TRUE(apart) << a->first << " and " << b->first << " overlap or touch";
        }
    }
}

TEST_F(MainUiAtlas, SpritesAreShadedArtWithSmoothEdges) {
    for (const auto& [name, r] : rects) {
        std::set<uint32_t> colours;
        int partial = 0, solid = 0;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                const uint8_t* p = Pixel(r, x, y);
                // Alpha 160 and up is solid, 32 to 159 is partial, and anything fainter counts as
                // neither.
                if (p[3] >= 160) ++solid;  // translucent plates (toast, HUD) count as solid here
                if (p[3] >= 32 && p[3] < 160) ++partial;
                // Fully transparent pixels are left out, since their colour never shows and could
                // inflate the count. Alpha is not part of the key, so one colour at two opacities
                // counts once.
                if (p[3] > 0) colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            }
        }
        EXPECT_GT(solid, r.w * r.h / 4) << name << " is mostly empty";
        // Rounded, anti-aliased outlines leave partly covered pixels at least round the corners.
        EXPECT_GT(partial, 16) << name << " has hard edges";
        if (name != GameAtlas::FRM_WHITE) {
            EXPECT_GT(colours.size(), 40u) << name << " looks like a flat box";
        }
        if (!r.NineSlice()) {
            // A drawing that runs off its rectangle would show a straight cut on screen.
            int worst = 0;
            // Takes the highest alpha on the outermost rows and, below, columns; a faint fringe of
            // up to 24 out of 255 is accepted.
            for (int x = 0; x < r.w; ++x) worst = std::max({worst, int(Pixel(r, x, 0)[3]), int(Pixel(r, x, r.h - 1)[3])});
            for (int y = 0; y < r.h; ++y) worst = std::max({worst, int(Pixel(r, 0, y)[3]), int(Pixel(r, r.w - 1, y)[3])});
            EXPECT_LE(worst, 24) << name << " is cut at its edge";
        }
    }
}

TEST_F(MainUiAtlas, NineSliceMiddlesStretchWithoutSmearing) {
    // Stretching widens the middle columns: each row must look the same all along them.
    for (const auto& [name, r] : rects) {
        if (!r.NineSlice()) continue;
        for (int y = 0; y < r.h; ++y) {
            // Each column is compared with the first middle one, not with its neighbour. A drift
            // of 1 per column would pass between neighbours, but here it fails four columns on.
            const uint8_t* first = Pixel(r, r.left, y);
            for (int x = r.left + 1; x < r.w - r.right; ++x) {
                const uint8_t* p = Pixel(r, x, y);
                int diff = 0;
                for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(int(p[c]) - int(first[c])));
                // A fatal check ends the test at the first bad pixel instead of reporting one
                // failure for each column of a smeared row.
                ASSERT_LE(diff, 3) << name << " row " << y << " column " << x;
            }
        }
    }
}

struct ColourCase {
    const char* sprite;
    const char* look;  ///< "green", "blue", "orange", "red", "yellow" or "grey"
};

class ButtonColour : public MainUiAtlas, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ButtonColour, FaceHasItsColour) {
    const ColourCase& c = GetParam();
    // An unknown name makes at() throw and fails the case, where operator[] would quietly add an
    // empty rectangle.
    const SpriteRect& r = rects.at(c.sprite);
    // The middle of the face, below the gloss.
    double sum[3] = {0, 0, 0};
    int n = 0;
    // Averages a patch of 20 by 8 pixels, so n ends at 160. The sprite has to be at least 20 wide
    // for the patch to stay inside it.
    for (int y = r.h / 2; y < r.h / 2 + 8; ++y)
        for (int x = r.w / 2 - 10; x < r.w / 2 + 10; ++x, ++n)
            for (int k = 0; k < 3; ++k) sum[k] += Pixel(r, x, y)[k];
    double red = sum[0] / n, green = sum[1] / n, blue = sum[2] / n;
    // The gap between the strongest and weakest channel tells grey from colour. A spread from 30
    // to 80 passes as neither.
    double spread = std::max({red, green, blue}) - std::min({red, green, blue});
    std::string look = c.look;
    if (look == "grey") {
        EXPECT_LT(spread, 30) << c.sprite;
    } else {
        EXPECT_GT(spread, 80) << c.sprite << " is washed out";
        // Stays false for a look that none of the lines below knows, so a misspelt word in the
        // table fails.
        bool matches = false;
        if (look == "green") matches = green > red && green > blue;
        if (look == "blue") matches = blue > red && blue > green;
        if (look == "red") matches = red > 1.8 * green && red > 1.8 * blue;
        // An average of 200, 120, 40 is orange: 120 > 60 and 200 < 312. It is not red, as 200 <
        // 216, nor yellow, as 120 < 130. With green at 140 it would pass as both orange and
        // yellow.
        if (look == "orange") matches = red > green && green > 1.5 * blue && red < 2.6 * green;
        if (look == "yellow") matches = red > blue && green > 0.65 * red && green > 1.5 * blue;
        EXPECT_TRUE(matches) << c.sprite << " does not look " << look << ": " << red << ", " << green << ", " << blue;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonColour, ::testing::Values(
    ColourCase{"btn01", "green"}, ColourCase{"btn02", "blue"}, ColourCase{"btn03", "orange"},
    ColourCase{"btn04", "red"}, ColourCase{"btn05", "grey"}, ColourCase{"btn13", "yellow"},
    ColourCase{"btn14", "blue"}, ColourCase{"frm07", "grey"}));

}  // namespace
