/*
 * Lays sprite bitmaps out on one page and writes the matching JSON. Pack works in two passes: it
 * first chooses every position, then allocates the page at its final height and copies the pixels.
 * DescribeJson reads the sprite list and the page's placements side by side by index, so it needs
 * the same list in the same order that Pack was given.
 */
#include "Packer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace atlas {

Page Pack(const std::vector<SpriteImage>& sprites, int width, int padding) {
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices instead of sprites lets placements stay in the caller's order. The stable
    // sort keeps sprites of equal height in input order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sprites[a].bitmap.height > sprites[b].bitmap.height;
    });

    Page page;
    page.placements.resize(sprites.size());
    int x = padding, y = padding, shelfHeight = 0;
    for (size_t index : order) {
        const Bitmap& bmp = sprites[index].bitmap;
        if (bmp.width + 2 * padding > width) throw std::runtime_error("sprite " + sprites[index].name + " is wider than the page");
        if (x + bmp.width + padding > width) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        page.placements[index] = {x, y};
        x += bmp.width + padding;
        shelfHeight = std::max(shelfHeight, bmp.height);
    }
    // A used height of 205 becomes 208. With no sprites and padding 4 the page still gets 8 rows
    // of zeroed pixels.
    int used = y + shelfHeight + padding;
    // Rows in multiples of 4 keep block-compressing drivers happy; the GL 3.3 renderer needs no
    // power of two.
    int height = (used + 3) / 4 * 4;

    page.bitmap.width = width;
    page.bitmap.height = height;
    page.bitmap.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Bitmap& bmp = sprites[i].bitmap;
        const Placement at = page.placements[i];
        // Each sprite takes half the gap: with padding 4 it spreads two pixels out and its
        // neighbour the other two, so neither overwrites the other.
        for (int dy = -padding / 2; dy < bmp.height + padding / 2; ++dy) {
            for (int dx = -padding / 2; dx < bmp.width + padding / 2; ++dx) {
                int sx = std::clamp(dx, 0, bmp.width - 1), sy = std::clamp(dy, 0, bmp.height - 1);
                std::copy_n(bmp.At(sx, sy), 4, page.bitmap.At(at.x + dx, at.y + dy));
            }
        }
    }
    return page;
}

std::string DescribeJson(const std::string& imageFile, const std::vector<SpriteImage>& sprites, const Page& page) {
    // The engine's sprite-atlas format: rectangles [x, y, w, h] from the page's top-left corner,
    // nine-slice borders [left, bottom, right, top]. One sprite a line keeps it readable.
    std::string out = "{\n  \"texture\": " + nlohmann::json(imageFile).dump() + ",\n  \"sprites\": [\n";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteImage& s = sprites[i];
        // The ordered type writes name, rect and border as inserted; the plain json type would
        // sort the keys.
        nlohmann::ordered_json entry;
        entry["name"] = s.name;
        entry["rect"] = {page.placements[i].x, page.placements[i].y, s.bitmap.width, s.bitmap.height};
        if (s.border.left || s.border.bottom || s.border.right || s.border.top)
            entry["border"] = {s.border.left, s.border.bottom, s.border.right, s.border.top};
        out += "    " + entry.dump() + (i + 1 < sprites.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

}  // namespace atlas
