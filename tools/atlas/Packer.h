#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

namespace atlas {

/// Nine-slice margins in pixels: the parts that keep their size when the sprite is stretched.
struct Border {
    int left = 0, bottom = 0, right = 0, top = 0;
};

/// One drawn sprite waiting for a place on the page.
struct SpriteImage {
    std::string name;
    Bitmap bitmap;
    Border border;
};

/// Where a sprite landed on the page (pixels, origin at the page's top-left).
struct Placement {
    int x = 0, y = 0;
};

/// A packed page: the picture and each sprite's place, in the order the sprites were given.
struct Page {
    Bitmap bitmap;
    std::vector<Placement> placements;
};

/// Packs the sprites on shelves of a page `width` wide, tallest first, `padding` pixels apart;
/// each sprite's outermost pixels are repeated into its padding so filtering never reads a
/// neighbour. The page height is rounded up to a multiple of 4.
Page Pack(const std::vector<SpriteImage>& sprites, int width, int padding);

/// The page's description: the picture's file name and, per sprite, its rectangle and border.
std::string DescribeJson(const std::string& imageFile, const std::vector<SpriteImage>& sprites, const Page& page);

}  // namespace atlas
