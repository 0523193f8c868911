/*
 * Draws a fixed set of interface sprites in code, with one function for each picture except the
 * buttons, which share one function and differ by colours. Each function creates its own Canvas,
 * describes shapes as Sdf values and paints them from back to front, usually shadow, outline, body
 * and then highlights. Finish resolves the canvas and attaches the name and nine-slice border.
 * Since later fills cover earlier ones, the order of calls inside a function is part of the
 * picture, while the functions themselves share only constants and can run in any order.
 */
#include "Sprites.h"

#include <string>

namespace atlas {
namespace {

const Color WHITE{1, 1, 1, 1};
const Color BLACK{0, 0, 0, 1};

Color White(float alpha) { return {1, 1, 1, alpha}; }
Color Black(float alpha) { return {0, 0, 0, alpha}; }

/// Top-to-bottom gradient over [top, bottom].
Paint Vertical(float top, float bottom, std::vector<Stop> stops) {
    // Both ends have x = 0, so the colour depends on y alone and the same paint fits a shape of
    // any width.
    return Linear({0, top}, {0, bottom}, std::move(stops));
}

/// The thin light crescent along the top of a shape: the shape minus itself moved down.
void TopRim(Canvas& c, const Sdf& shape, float thickness, Color color) {
    // The copy moves straight down, so the rim is as thick as asked where the edge is level, thins
    // out round the corners and vanishes on vertical sides. The move is in canvas space, so a
    // turned shape is still lit from above.
    c.FillClipped(shape, Invert(Shift(shape, {0, thickness})), Solid(color));
}

/// A soft darkening that falls from the shape's top edge inwards (a recessed look).
void InnerShadowTop(Canvas& c, const Sdf& shape, float depth, Color color) {
    // The same crescent as in TopRim, with fill and clip trading places: the area outside the
    // lowered copy is filled and the shape itself is the clip. The last argument follows the
    // depth, so a depth of 5 passes 8.
    c.FillClipped(Invert(Shift(shape, {0, depth})), shape, Solid(color), depth * 1.6f);
}

// Sprites that pass no border get all zeros, which makes DescribeJson leave the border key out.
SpriteImage Finish(std::string name, const Canvas& canvas, Border border = {}) {
    return SpriteImage{std::move(name), canvas.Resolve(), border};
}

// ------------------------------------------------------------------------------------------
// Buttons

struct ButtonColors {
    Color light;    ///< top of the face
    Color base;     ///< bottom of the face
    Color lip;      ///< the thick edge under the face
    Color outline;  ///< the dark rim around everything
};

constexpr int BUTTON_W = 160, BUTTON_H = 100;
constexpr float BUTTON_RADIUS = 26;
// Every button shares one geometry, so swapping sprites (normal, pressed, disabled) never moves
// anything; the nine-slice margins keep the corners, lip and shadow at their drawn size.
const Border BUTTON_BORDER{40, 44, 40, 36};

SpriteImage Button(std::string name, const ButtonColors& col, bool flat = false) {
    Canvas c(BUTTON_W, BUTTON_H);
    // The body spans rows 3 to 91 of 100; the larger gap below gives the shadow room, as it is
    // offset downwards.
    const float left = 5, right = BUTTON_W - 5, top = 3, bottom = BUTTON_H - 9;
    // Only the face's lower edge depends on this: it ends at row 80 normally and at 84 when flat,
    // while the outline stays the same.
    const float lip = flat ? 4 : 8;
    Sdf body = RoundRect(left, top, right, bottom, BUTTON_RADIUS);
    c.Shadow(body, {0, 4}, 9, Black(flat ? 0.18f : 0.38f));
    c.Fill(body, Solid(col.outline));
    Sdf inner = Grow(body, -3);
    // The gradient runs over the whole body, but the face painted later hides most of it. In a
    // normal button only rows 80 to 88 remain visible, roughly the last eighth of the ramp.
    c.Fill(inner, Vertical(top, bottom, {{0, Shade(col.lip, 0.15f)}, {1, Shade(col.lip, -0.2f)}}));
    // The inset of 3 matches the outline's width, and the radius shrinks by the same 3, so both
    // curves share their corner centres and the dark rim keeps an even width round the upper
    // corners.
    Sdf face = RoundRect(left + 3, top + 3, right - 3, bottom - 3 - lip, BUTTON_RADIUS - 3);
    const float faceTop = top + 3, faceBottom = bottom - 3 - lip;
    // The flat look stops after a faint rim, without the pillow band, gloss and glints below.
    if (flat) {
        c.Fill(face, Vertical(faceTop, faceBottom, {{0, col.light}, {1, col.base}}));
        TopRim(c, face, 1.5f, White(0.25f));
        return Finish(std::move(name), c, BUTTON_BORDER);
    }
    c.Fill(face, Vertical(faceTop, faceBottom, {{0, col.light}, {0.55f, col.base}, {1, Shade(col.base, -0.06f)}}));
    // A darker band hugging the face's lower edge rounds it off like a pillow.
    c.FillClipped(Invert(Shift(face, {0, -5})), face, Solid(WithAlpha(Shade(col.base, -0.35f), 0.45f)), 6);
    TopRim(c, face, 2.0f, White(0.55f));
    Sdf gloss = RoundRect(left + 12, faceTop + 4, right - 12, faceTop + (faceBottom - faceTop) * 0.46f, 14);
    // The gradient repeats the gloss shape's own top and bottom, so changing one means changing
    // the other, or the fade no longer ends at the shape's edge.
    c.FillClipped(gloss, face, Vertical(faceTop + 4, faceTop + (faceBottom - faceTop) * 0.46f, {{0, White(0.55f)}, {1, White(0.08f)}}));
    // Two glints at the top-left corner (the light source the whole atlas agrees on), kept
    // inside the left margin so stretching never smears them.
    c.Fill(Capsule({left + 15, faceTop + 9}, {left + 26, faceTop + 6}, 2.6f), Solid(White(0.85f)));
    // The right edge of this glint is 5 + 32 + 2.2 = 39.2, just short of the 40-pixel margin, so
    // it has no room to move right.
    c.Fill(Circle({left + 32, faceTop + 5.5f}, 2.2f), Solid(White(0.8f)));
    return Finish(std::move(name), c, BUTTON_BORDER);
}

SpriteImage CloseButton() {
    Canvas c(84, 84);
    Vec2 centre{42, 40};
    Sdf body = Circle(centre, 35);
    c.Shadow(body, {0, 4}, 8, Black(0.4f));
    c.Fill(body, Solid(Hex(0x7a140c)));
    c.Fill(Circle(centre, 32), Solid(Hex(0xb0241a)));
    // Smaller and 2.5 pixels higher than the red disc beneath, the face touches it at the top, row
    // 8, and ends at row 67 where the disc ends at 72. The 5 rows left over form the lip.
    Sdf face = Circle({centre.x, centre.y - 2.5f}, 29.5f);
    c.Fill(face, Vertical(centre.y - 32, centre.y + 28, {{0, Hex(0xff8b74)}, {0.5f, Hex(0xf2493a)}, {1, Hex(0xd22d20)}}));
    TopRim(c, face, 2.0f, White(0.5f));
    c.FillClipped(Ellipse({centre.x, centre.y - 16}, 20, 10), face,
                  Vertical(centre.y - 28, centre.y - 6, {{0, White(0.55f)}, {1, White(0.05f)}}));
    // The cross: two bars, with a dark backing so it reads on the red.
    Vec2 a{centre.x - 11, centre.y - 13.5f}, b{centre.x + 11, centre.y + 8.5f};
    Vec2 d{centre.x + 11, centre.y - 13.5f}, e{centre.x - 11, centre.y + 8.5f};
    Sdf cross = Union(Capsule(a, b, 5.5f), Capsule(d, e, 5.5f));
    c.Fill(Shift(Grow(cross, 1.5f), {0, 2}), Solid(WithAlpha(Hex(0x7a140c), 0.7f)), 1.5f);
    c.Fill(cross, Vertical(centre.y - 18, centre.y + 14, {{0, WHITE}, {1, Hex(0xffe4de)}}));
    return Finish("btn06", c);
}

// ------------------------------------------------------------------------------------------
// Panels, frames and bars

SpriteImage DialogPanel() {
    Canvas c(200, 200);
    Sdf outer = RoundRect(6, 4, 194, 190, 40);
    c.Shadow(outer, {0, 6}, 14, Black(0.42f));
    c.Fill(outer, Solid(Hex(0x1b2f66)));
    // Shrinking the outer shape leaves 3.5 pixels of the dark fill showing all round as the
    // outline.
    Sdf frame = Grow(outer, -3.5f);
    c.Fill(frame, Vertical(4, 190, {{0, Hex(0x7cc2ff)}, {0.45f, Hex(0x3f86ea)}, {1, Hex(0x2759c2)}}));
    TopRim(c, frame, 2.5f, White(0.6f));
    Sdf inner = RoundRect(20, 20, 180, 174, 26);
    // A dark seam around the inner panel so the two parts read as separate pieces.
    c.Fill(Grow(inner, 2.5f), Solid(Hex(0x1d4aa3)));
    c.Fill(inner, Vertical(20, 174, {{0, Hex(0xfffcf2)}, {1, Hex(0xf5e4c3)}}));
    InnerShadowTop(c, inner, 5, WithAlpha(Hex(0xa8783c), 0.35f));
    // Both rounded rectangles have their corners within these margins: the outer and inner left
    // corners end at column 46, inside 60, and the inner lower corners begin 52 rows from the
    // bottom, inside 64.
    return Finish("frm01", c, {60, 64, 60, 60});
}

SpriteImage InsetPanel() {
    Canvas c(96, 96);
    Sdf panel = RoundRect(2, 2, 94, 94, 20);
    c.Fill(panel, Vertical(2, 94, {{0, Hex(0xe2c99a)}, {1, Hex(0xecd9b2)}}));
    // Shadow at the top and light at the bottom reverse the shading of the raised sprites, which
    // makes this panel look sunk.
    InnerShadowTop(c, panel, 5, WithAlpha(Hex(0x8a6530), 0.5f));
    // Light catches the lower lip of a recess.
    c.FillClipped(panel, Invert(Shift(panel, {0, -2})), Solid(White(0.7f)));
    return Finish("frm02", c, {28, 28, 28, 28});
}

SpriteImage HudPlate() {
    Canvas c(96, 96);
    Sdf plate = RoundRect(2, 2, 94, 94, 22);
    c.Fill(plate, Vertical(2, 94, {{0, Hex(0x1d2b4f, 0.72f)}, {1, Hex(0x0e1530, 0.78f)}}));
    // Ring straddles the edge, so this line is 1.6 pixels wide with half of it outside the plate.
    c.Fill(Ring(plate, 0.8f), Solid(White(0.22f)));
    // The ring reaches 0.8 pixels inwards; starting the rim 1.5 pixels inside keeps the two
    // translucent whites from adding up.
    TopRim(c, Grow(plate, -1.5f), 2.0f, White(0.18f));
    return Finish("frm08", c, {30, 30, 30, 30});
}

SpriteImage WhitePanel() {
    Canvas c(64, 64);
    c.Fill(RoundRect(2, 2, 62, 62, 18), Solid(WHITE));
    return Finish("frm09", c, {24, 24, 24, 24});
}

SpriteImage BarFrame() {
    Canvas c(120, 44);
    // The radius of 20 is half the shape's height, so the ends are full half circles, finished at
    // column 22, where the side margins end. The top and bottom margins take 42 of the 44 rows,
    // leaving two to stretch.
    Sdf outer = RoundRect(2, 2, 118, 42, 20);
    c.Fill(outer, Solid(Hex(0x141a30)));
    Sdf trough = Grow(outer, -3);
    c.Fill(trough, Vertical(5, 39, {{0, Hex(0x1f2744)}, {1, Hex(0x3b4773)}}));
    InnerShadowTop(c, trough, 4, Black(0.5f));
    // A copy moved up leaves a light line along the bottom edge, the counterpart of the shadow at
    // the top of the trough.
    c.FillClipped(outer, Invert(Shift(outer, {0, -1.5f})), Solid(White(0.3f)));
    return Finish("frm03", c, {22, 21, 22, 21});
}

SpriteImage BarFill() {
    Canvas c(80, 32);
    // A pill again: the radius of 14 is half of the 28 rows, and the round ends finish at column
    // 16, exactly the side margin.
    Sdf fill = RoundRect(2, 2, 78, 30, 14);
    c.Fill(fill, Vertical(1, 31, {{0, Hex(0xe4ff7a)}, {0.5f, Hex(0x8fdc2a)}, {1, Hex(0x4aa616)}}));
    c.FillClipped(Invert(Shift(fill, {0, -3})), fill, Solid(WithAlpha(Hex(0x2e7a0c), 0.5f)), 4);
    c.FillClipped(RoundRect(8, 4, 72, 13, 5), fill, Vertical(4, 13, {{0, White(0.75f)}, {1, White(0.12f)}}));
    // The edge line comes last so that it also covers the ends of the lower band and stays even
    // all the way round.
    c.Fill(Ring(fill, 0.7f), Solid(WithAlpha(Hex(0x2f7a0e), 0.8f)));
    return Finish("frm04", c, {16, 15, 16, 15});
}

SpriteImage ToastBackground() {
    Canvas c(160, 72);
    Sdf pill = RoundRect(4, 3, 156, 66, 31);
    c.Shadow(pill, {0, 3}, 6, Black(0.25f));
    c.Fill(pill, Vertical(3, 66, {{0, Hex(0x2a2f3a, 0.82f)}, {1, Hex(0x0c0e13, 0.86f)}}));
    c.Fill(Ring(pill, 0.8f), Solid(White(0.2f)));
    TopRim(c, Grow(pill, -1.5f), 2.0f, White(0.16f));
    return Finish("frm05", c, {36, 35, 36, 35});
}

// A complete sprite, unlike the overload further down with the same name, which paints a backing
// disc on an existing canvas; the arguments decide which one is called.
SpriteImage Badge() {
    Canvas c(56, 56);
    Vec2 centre{28, 27};
    c.Shadow(Circle(centre, 24), {0, 2}, 5, Black(0.35f));
    c.Fill(Circle(centre, 24), Solid(WHITE));
    // The face's radius is 3.5 less than the white disc's, and the difference is the white border.
    Sdf face = Circle(centre, 20.5f);
    c.Fill(face, Vertical(6, 48, {{0, Hex(0xff8170)}, {0.55f, Hex(0xf0392b)}, {1, Hex(0xc81f14)}}));
    c.FillClipped(Ellipse({centre.x, centre.y - 10}, 14, 7.5f), face, Vertical(9, 22, {{0, White(0.6f)}, {1, White(0.05f)}}));
    return Finish("frm06", c);
}

// ------------------------------------------------------------------------------------------
// Icons

SpriteImage Coin() {
    Canvas c(128, 128);
    Vec2 centre{64, 62};
    c.Shadow(Circle(centre, 54), {0, 5}, 9, Black(0.35f));
    c.Fill(Circle(centre, 56), Solid(Hex(0x8a4700)));
    // The coin's edge, seen a little from above: a darker band showing below the face.
    c.Fill(Circle({centre.x, centre.y + 1.5f}, 53), Solid(Hex(0xc46f00)));
    // The rim sits 3 pixels higher than the edge disc and is slightly smaller. It covers that disc
    // at the top, row 9 against 10.5, and leaves 4.5 rows of it visible at the bottom, 112 to
    // 116.5.
    Sdf rim = Circle({centre.x, centre.y - 1.5f}, 51.5f);
    c.Fill(rim, Vertical(10, 112, {{0, Hex(0xfff08a)}, {0.45f, Hex(0xffc21f)}, {1, Hex(0xe88d00)}}));
    Sdf face = Circle(centre, 40);
    c.Fill(Grow(face, 2.5f), Solid(WithAlpha(Hex(0xb86a00), 0.85f)));
    // The face sits lower than the rim: its gradient runs the other way.
    c.Fill(face, Vertical(22, 102, {{0, Hex(0xf2a500)}, {1, Hex(0xffd84a)}}));
    InnerShadowTop(c, face, 4, WithAlpha(Hex(0x9a5400), 0.45f));
    // A five-pointed star reaches 27 above its centre but only about 22 below, so moving it down 2
    // pixels puts its outline near the middle of the coin.
    Sdf star = Star({centre.x, centre.y + 2}, 27, 12, 5);
    c.Fill(Shift(Grow(star, 2.2f), {0, 1.5f}), Solid(WithAlpha(Hex(0xa35a00), 0.8f)));
    c.Fill(star, Vertical(34, 90, {{0, Hex(0xfffbe0)}, {1, Hex(0xffcf33)}}));
    // The tilted highlight is clipped to the rim, not the face, so it crosses both and ties them
    // together under one light.
    c.FillClipped(Rotate(Ellipse({42, 36}, 30, 14), {42, 36}, -0.65f), rim,
                  Radial({40, 34}, 34, {{0, White(0.7f)}, {1, White(0.0f)}}));
    // Two slim diamonds, each 24 by 6 pixels, cross at (100, 26), the centre of the glow painted
    // before them.
    Sdf sparkle = Union(Polygon({{100, 14}, {103, 26}, {100, 38}, {97, 26}}), Polygon({{88, 26}, {100, 23}, {112, 26}, {100, 29}}));
    c.Fill(Circle({100, 26}, 9), Radial({100, 26}, 9, {{0, White(0.7f)}, {1, White(0)}}));
    c.Fill(sparkle, Solid(WHITE));
    return Finish("icn01", c);
}

SpriteImage Hammer() {
    Canvas c(128, 128);
    const Vec2 pivot{64, 64};
    const float turn = 0.62f;  // the mallet leans right, head up
    // Drawn upright about the sprite's centre, then turned as a whole: shapes and paints share
    // the turn.
    auto up = [&](Sdf s) { return Rotate(std::move(s), pivot, turn); };
    auto upPaint = [&](Paint p) { return Turn(std::move(p), pivot, turn); };
    Sdf handle = up(RoundRect(57, 46, 71, 120, 6.5f));
    Sdf head = up(RoundRect(32, 20, 96, 52, 11));
    Sdf capL = up(RoundRect(26, 16, 40, 56, 6.5f));
    Sdf capR = up(RoundRect(88, 16, 102, 56, 6.5f));
    // Shadow and outline are made from the union, so no dark line or doubled shadow appears where
    // the parts meet.
    Sdf whole = Union(Union(handle, head), Union(capL, capR));
    c.Shadow(whole, {2, 5}, 8, Black(0.35f));
    c.Fill(Grow(whole, 3.5f), Solid(Hex(0x2b2420)));
    c.Fill(handle, upPaint(Linear({57, 0}, {71, 0}, {{0, Hex(0xf0b46e)}, {0.45f, Hex(0xc7803f)}, {1, Hex(0x8a4f22)}})));
    // Leather grip bands on the lower handle.
    for (float y : {94.0f, 104.0f}) {
        // The bands are drawn wider than the handle, 52 to 76 against 57 to 71, and the clip trims
        // them to its exact sides.
        c.FillClipped(up(RoundRect(52, y, 76, y + 5, 2)), handle, Solid(WithAlpha(Hex(0x5a2e12), 0.75f)));
    }
    Paint steel = upPaint(Vertical(20, 52, {{0, Hex(0xf7f9fb)}, {0.45f, Hex(0xc2cad3)}, {1, Hex(0x7d8895)}}));
    c.Fill(head, steel);
    c.FillClipped(up(RoundRect(36, 23, 92, 31, 4)), head, upPaint(Vertical(23, 31, {{0, White(0.8f)}, {1, White(0.1f)}})));
    Paint darkSteel = upPaint(Vertical(16, 56, {{0, Hex(0xd7dde4)}, {0.5f, Hex(0x8e99a6)}, {1, Hex(0x5c6673)}}));
    for (const Sdf& cap : {capL, capR}) {
        // The common outline surrounds only the silhouette, so each cap needs its own to stand out
        // from the head painted beneath it.
        c.Fill(Grow(cap, 1.5f), Solid(Hex(0x2b2420)));
        c.Fill(cap, darkSteel);
        TopRim(c, cap, 2.0f, White(0.5f));
    }
    // This collar covers rows 50 to 58 before the turn, across the head's lower edge at 52, and so
    // hides the joint with the handle. It must come after both.
    c.Fill(up(RoundRect(55, 50, 73, 58, 3)), upPaint(Vertical(50, 58, {{0, Hex(0xb9c2cc)}, {1, Hex(0x6b7583)}})));
    return Finish("icn02", c);
}

SpriteImage Bomb() {
    Canvas c(128, 128);
    Vec2 centre{56, 78};
    Sdf body = Circle(centre, 40);
    // The cap turns about its own centre, so it stays across the body's edge while its axis leans
    // up and to the right by about 45 degrees.
    Sdf cap = Rotate(RoundBox({84, 46}, {11, 9}, 3), {84, 46}, 0.78f);
    Sdf fuse = Curve({88, 41}, {96, 18}, {106, 24}, 3.6f, 3.0f);
    c.Shadow(Union(body, cap), {2, 5}, 9, Black(0.35f));
    c.Fill(Grow(fuse, 2.2f), Solid(Hex(0x3a220e)));
    c.Fill(fuse, Solid(Hex(0xd79a55)));
    c.Fill(Ring(Shift(fuse, {-0.8f, -0.8f}), 0.6f), Solid(WithAlpha(Hex(0xffe0b0), 0.4f)));
    // The order hides the joins: this outline and the cap cover the start of the fuse, and the
    // body then covers the cap's lower end.
    c.Fill(Grow(Union(body, cap), 3), Solid(Hex(0x0a0b0f)));
    c.Fill(cap, Turn(Linear({73, 0}, {95, 0}, {{0, Hex(0xdfe5ec)}, {0.5f, Hex(0x9aa4b0)}, {1, Hex(0x5a636f)}}), {84, 46}, 0.78f));
    // The light's centre lies about 21 pixels up and left of the body's. The farthest point of the
    // body is then about 61 away, so the radius of 64 takes the ramp almost to its darkest stop.
    c.Fill(body, Radial({42, 62}, 64, {{0, Hex(0x738099)}, {0.35f, Hex(0x353c4d)}, {1, Hex(0x0f1116)}}));
    // Reflected light along the lower right edge keeps the sphere from looking flat.
    c.FillClipped(Invert(Shift(body, {-5, -5})), body, Solid(WithAlpha(Hex(0x5d7fb8), 0.55f)), 5);
    c.Fill(Rotate(Ellipse({40, 60}, 14, 8), {40, 60}, -0.7f), Radial({40, 60}, 14, {{0, White(0.85f)}, {1, White(0.0f)}}));
    c.Fill(Circle({31, 77}, 3.2f), Solid(White(0.45f)));
    // The spark at the fuse's end.
    Vec2 spark{106, 23};
    // The paint reaches zero alpha at 17, the disc's own radius, so the glow fades out without a
    // visible edge.
    c.Fill(Circle(spark, 17), Radial(spark, 17, {{0, Hex(0xffe566, 0.8f)}, {1, Hex(0xff8a00, 0.0f)}}));
    Sdf burst = Star(spark, 14, 5.5f, 8, 0.2f);
    c.Fill(Grow(burst, 1.2f), Solid(Hex(0xff7a00)));
    c.Fill(burst, Radial(spark, 14, {{0, WHITE}, {0.35f, Hex(0xfff07a)}, {1, Hex(0xffa31a)}}));
    return Finish("icn03", c);
}

SpriteImage Lightning() {
    Canvas c(128, 128);
    Sdf bolt = Polygon({{70, 10}, {30, 70}, {58, 70}, {47, 116}, {100, 52}, {70, 52}, {90, 10}});
    // Growing a polygon rounds its outward corners, here by 1.5 pixels. The outline grows the same
    // bolt by 5, leaving a rim 3.5 pixels wide.
    Sdf rounded = Grow(bolt, 1.5f);
    c.Shadow(rounded, {2, 5}, 8, Black(0.35f));
    c.Fill(Grow(bolt, 5), Solid(Hex(0xa53f00)));
    c.Fill(rounded, Vertical(10, 116, {{0, Hex(0xfff9b0)}, {0.45f, Hex(0xffd21f)}, {1, Hex(0xff8f00)}}));
    // The left facets face the light.
    c.FillClipped(Polygon({{70, 10}, {30, 70}, {58, 70}, {62, 57}, {47, 61}, {80, 13}}), rounded, Solid(White(0.35f)));
    // The copy moves up and left, so the darkening gathers on the edges that face down and right,
    // away from the light.
    c.FillClipped(Invert(Shift(rounded, {-3, -3})), rounded, Solid(WithAlpha(Hex(0xd45a00), 0.5f)), 3);
    TopRim(c, rounded, 2.0f, White(0.7f));
    return Finish("icn04", c);
}

SpriteImage Finger() {
    // A hand pointing down at what the guide wants touched; the fingertip is the sprite's
    // bottom centre-left, so layouts put the pivot there.
    Canvas c(120, 160);
    Sdf palm = RoundRect(28, 30, 100, 92, 22);
    // The rounded end reaches 138 + 11.5 = 149.5, and the outline about row 153. Moving this end
    // moves the point that layouts rely on.
    Sdf index = TaperedCapsule({47, 82}, {47, 138}, 12.5f, 11.5f);
    Sdf knuckle1 = Circle({67, 88}, 11);
    Sdf knuckle2 = Circle({84, 86}, 10.5f);
    Sdf knuckle3 = Circle({97, 78}, 9);
    Sdf thumb = Capsule({33, 50}, {56, 70}, 9.5f);
    // Blended joints make palm, finger and knuckles one skin surface. The thumb stays out of it on
    // purpose: it is painted later as a separate piece, over the hand.
    Sdf hand = SmoothUnion(SmoothUnion(palm, index, 5), SmoothUnion(Union(knuckle1, knuckle2), knuckle3, 3), 4);
    Sdf cuff = RoundRect(26, 8, 102, 38, 10);
    Sdf whole = Union(Union(hand, thumb), cuff);
    c.Shadow(whole, {3, 5}, 8, Black(0.3f));
    c.Fill(Grow(whole, 3.5f), Solid(Hex(0x5a2f17)));
    c.Fill(hand, Linear({24, 0}, {104, 0}, {{0, Hex(0xffe6cc)}, {0.55f, Hex(0xffc89a)}, {1, Hex(0xeda173)}}));
    // Short creases part the curled fingers; the thumb lies over the palm with its own edge.
    Color crease = WithAlpha(Hex(0xa85a30), 0.95f);
    // The creases lie about midway between neighbours: near x = 76 between the knuckles at 67 and
    // 84, near 91 before the one at 97, and near 59 beside the pointing finger.
    c.FillClipped(Capsule({76.5f, 83}, {75.5f, 95}, 1.1f), hand, Solid(crease));
    c.FillClipped(Capsule({91.5f, 78}, {90.5f, 89}, 1.1f), hand, Solid(crease));
    c.FillClipped(Capsule({58, 86}, {60, 95}, 1.1f), hand, Solid(crease));
    c.Fill(Grow(thumb, 1.6f), Solid(crease));
    c.Fill(thumb, Linear({30, 0}, {66, 0}, {{0, Hex(0xffe9d2)}, {1, Hex(0xffc496)}}));
    c.FillClipped(Ellipse({40, 55}, 7, 3.5f), thumb, Solid(White(0.4f)), 3);
    // The nail on the fingertip, and a soft highlight on the back of the hand.
    Sdf nail = RoundRect(41, 122, 53, 139, 5.5f);
    c.Fill(Grow(nail, 1.0f), Solid(WithAlpha(Hex(0xc97d52), 0.8f)));
    c.Fill(nail, Vertical(122, 139, {{0, Hex(0xffeee6)}, {1, Hex(0xffd3c2)}}));
    c.FillClipped(Ellipse({56, 48}, 20, 10), hand, Radial({56, 48}, 20, {{0, White(0.45f)}, {1, White(0.0f)}}));
    c.FillClipped(Ellipse({44, 104}, 4, 14), index, Solid(White(0.3f)), 3);
    // The sleeve cuff.
    c.Fill(cuff, Vertical(8, 38, {{0, Hex(0x6ec0ff)}, {1, Hex(0x2e7ae0)}}));
    TopRim(c, cuff, 2.0f, White(0.55f));
    c.FillClipped(Invert(Shift(cuff, {0, -4})), cuff, Solid(WithAlpha(Hex(0x164a9a), 0.5f)), 4);
    return Finish("icn05", c);
}

SpriteImage Settings() {
    Canvas c(128, 128);
    Vec2 centre{64, 62};
    // The hole is cut before anything is painted, so shadow, outline and body all take it into
    // account. Growing the gear for the outline narrows the hole from 16 to 12.5.
    Sdf gear = Subtract(Gear(centre, 40, 55, 8, 10), Circle(centre, 16));
    c.Shadow(gear, {2, 5}, 8, Black(0.35f));
    c.Fill(Grow(gear, 3.5f), Solid(Hex(0x323b4a)));
    c.Fill(gear, Vertical(8, 118, {{0, Hex(0xf4f7fb)}, {0.5f, Hex(0xbac5d2)}, {1, Hex(0x7a8898)}}));
    TopRim(c, gear, 2.0f, White(0.8f));
    // A raised ring around the hole.
    Sdf ring = Subtract(Circle(centre, 28), Circle(centre, 16));
    // The ring's gradient goes from dark to light, against the gear's light to dark, which
    // separates two surfaces of similar grey.
    c.Fill(ring, Vertical(34, 90, {{0, Hex(0x8c99a8)}, {1, Hex(0xdde4ec)}}));
    c.Fill(Ring(Circle(centre, 28), 0.9f), Solid(WithAlpha(Hex(0x323b4a), 0.6f)));
    InnerShadowTop(c, Circle(centre, 16), 3, Black(0.0f));
    c.Fill(Ring(Circle(centre, 16), 1.4f), Solid(Hex(0x323b4a)));
    return Finish("icn06", c);
}

SpriteImage NoAds() {
    Canvas c(128, 128);
    Vec2 centre{64, 64};
    Sdf screen = RoundRect(28, 40, 100, 88, 11);
    c.Fill(Grow(screen, 2.5f), Solid(Hex(0x1b2f66)));
    c.Fill(screen, Vertical(40, 88, {{0, Hex(0x7cc2ff)}, {1, Hex(0x2f6fd8)}}));
    TopRim(c, screen, 2.0f, White(0.6f));
    // "AD" in bold strokes.
    Sdf letterA = Union(Union(Capsule({38, 79}, {47.5f, 50}, 3.8f), Capsule({57, 79}, {47.5f, 50}, 3.8f)),
                        Capsule({42, 70}, {53, 70}, 3.0f));
    // The bowl of the D is a band around a rounded rectangle, cut off at x = 67. The upright
    // stroke is centred on that line and covers the cut.
    Sdf letterD = Union(Capsule({67, 50}, {67, 79}, 3.8f),
                        Intersect(Ring(RoundRect(67, 50, 89, 79, 13), 3.8f), RoundRect(67, 40, 100, 90, 0)));
    Sdf letters = Union(letterA, letterD);
    c.Fill(Shift(letters, {0, 2}), Solid(WithAlpha(Hex(0x123b78), 0.7f)), 2);
    c.Fill(letters, Solid(WHITE));
    // The prohibition sign over it, white-edged so it stays clear on any background.
    Sdf ring = Subtract(Circle(centre, 55), Circle(centre, 45));
    // The bar's round ends would reach about 56 from the centre, beyond the ring's outer radius of
    // 55. Cutting at 48 keeps them inside the band from 45 to 55, so they join it without sticking
    // out.
    Sdf slash = Intersect(Capsule({28, 28}, {100, 100}, 5.5f), Circle(centre, 48));
    Sdf sign = Union(ring, slash);
    c.Shadow(sign, {2, 4}, 7, Black(0.3f));
    c.Fill(Grow(sign, 2.5f), Solid(WHITE));
    c.Fill(sign, Vertical(8, 120, {{0, Hex(0xff6b5a)}, {1, Hex(0xd0261a)}}));
    // Only the ring gets the rim, so the slash stays plain. The ring's hole counts as an edge too,
    // which also lights the upper side of the lower arc.
    TopRim(c, ring, 2.0f, White(0.45f));
    return Finish("icn07", c);
}

SpriteImage Catapult() {
    Canvas c(128, 128);
    Sdf beam = RoundRect(12, 84, 116, 98, 6);
    Sdf legs = Union(Capsule({50, 88}, {64, 50}, 5.5f), Capsule({78, 88}, {64, 50}, 5.5f));
    Sdf arm = Capsule({30, 84}, {94, 30}, 5.0f);
    // Cutting a higher, slightly smaller disc from the cup leaves a bowl open at the top. The
    // stone has radius 10 and lies about 1.4 from that disc's centre, so it fits in the hollow of
    // 12.
    Sdf cup = Subtract(Circle({99, 27}, 14), Circle({101, 17}, 12));
    Sdf wood = Union(Union(beam, legs), Union(arm, cup));
    Sdf wheelL = Circle({32, 100}, 15), wheelR = Circle({96, 100}, 15);
    Sdf stone = Circle({102, 16}, 10);
    Sdf whole = Union(Union(wood, Union(wheelL, wheelR)), stone);
    c.Shadow(whole, {2, 5}, 8, Black(0.35f));
    c.Fill(Grow(whole, 3.5f), Solid(Hex(0x3a2410)));
    // One gradient in canvas coordinates serves legs and arm, so both have the same tone at the
    // same height.
    Paint woodPaint = Vertical(10, 100, {{0, Hex(0xf0b46e)}, {0.6f, Hex(0xc47d3d)}, {1, Hex(0x8a4f22)}});
    c.Fill(legs, woodPaint);
    c.Fill(Grow(arm, 1.5f), Solid(Hex(0x3a2410)));
    c.Fill(arm, woodPaint);
    c.Fill(cup, Vertical(12, 42, {{0, Hex(0xc9d0d8)}, {1, Hex(0x66707c)}}));
    // Parts are stacked from back to front, and those that cross get their own thin outline,
    // because the common one follows only the outer silhouette.
    c.Fill(Grow(beam, 1.5f), Solid(Hex(0x3a2410)));
    c.Fill(beam, Vertical(84, 98, {{0, Hex(0xe8a862)}, {1, Hex(0x9a5a28)}}));
    TopRim(c, beam, 1.5f, White(0.5f));
    c.Fill(Circle({64, 52}, 6), Vertical(46, 58, {{0, Hex(0xe0e6ec)}, {1, Hex(0x6b7583)}}));
    for (const Sdf& wheel : {wheelL, wheelR}) {
        c.Fill(Grow(wheel, 1.5f), Solid(Hex(0x3a2410)));
        c.Fill(wheel, Vertical(85, 115, {{0, Hex(0xb06a30)}, {1, Hex(0x6e3a16)}}));
        // Shrinking the wheel by 5 gives a circle of radius 10, and the ring draws a 2.4-pixel
        // groove along it.
        c.Fill(Ring(Grow(wheel, -5), 1.2f), Solid(WithAlpha(Hex(0x3a2410), 0.7f)));
    }
    c.Fill(Circle({32, 100}, 4.5f), Solid(Hex(0x9aa4b0)));
    c.Fill(Circle({96, 100}, 4.5f), Solid(Hex(0x9aa4b0)));
    c.Fill(stone, Radial({98, 12}, 14, {{0, Hex(0xd5d9de)}, {0.6f, Hex(0x8d949d)}, {1, Hex(0x5d646e)}}));
    return Finish("icn08", c);
}

SpriteImage UpArrow() {
    Canvas c(128, 128);
    // The points mirror each other about x = 64, and growing by 3 rounds the outward corners, so
    // the arrow tip ends near row 9.
    Sdf arrow = Grow(Polygon({{64, 12}, {110, 60}, {82, 60}, {82, 112}, {46, 112}, {46, 60}, {18, 60}}), 3);
    c.Shadow(arrow, {2, 5}, 8, Black(0.35f));
    c.Fill(Grow(arrow, 3.5f), Solid(Hex(0x1c5e12)));
    c.Fill(arrow, Vertical(10, 116, {{0, Hex(0xc6ff73)}, {0.5f, Hex(0x5fce2e)}, {1, Hex(0x2f9a1a)}}));
    c.FillClipped(Polygon({{64, 14}, {108, 60}, {64, 60}}), arrow, Solid(White(0.22f)));
    TopRim(c, arrow, 2.5f, White(0.7f));
    return Finish("icn09", c);
}


// ------------------------------------------------------------------------------------------
// The settings' row badges: a round coloured badge with a white glyph, one per setting.

/// The badge under a glyph: a shadowed disc with a glossy gradient and a dark rim.
void Badge(Canvas& c, Color light, Color dark) {
    // Call this before Glyph, since it paints over the middle of the canvas. The 42 and 39.5 radii
    // leave a dark rim of 2.5 pixels.
    const Vec2 centre{48, 47};
    c.Shadow(Circle(centre, 40), {0, 3}, 6, Black(0.3f));
    c.Fill(Circle(centre, 42), Solid(Shade(dark, -0.35f)));
    c.Fill(Circle(centre, 39.5f), Vertical(8, 88, {{0, light}, {1, dark}}));
    c.FillClipped(Ellipse({48, 26}, 30, 15), Circle(centre, 39.5f), Vertical(11, 41, {{0, White(0.45f)}, {1, White(0.05f)}}));
}

/// The glyph in white over a soft dark drop.
void Glyph(Canvas& c, const Sdf& glyph) {
    // The dark copy goes first and 2 pixels lower, so the white glyph covers all of it except the
    // lower edge.
    c.Fill(Shift(glyph, {0, 2}), Solid(Black(0.3f)), 1.5f);
    c.Fill(glyph, Solid(WHITE));
}

SpriteImage MusicBadge() {
    Canvas c(96, 96);
    Badge(c, Hex(0xd59bff), Hex(0x7a3fc8));
    Sdf head = Rotate(Ellipse({39, 63}, 11, 8), {39, 63}, -0.45f);
    // The stem starts inside the right edge of the tilted note head, which reaches about x = 49,
    // and ends where the flag begins, so the union shows no gaps.
    Sdf stem = Capsule({48, 61}, {48, 24}, 3.2f);
    Sdf flag = Curve({48, 25}, {63, 30}, {62, 46}, 3.6f, 2.4f);
    Glyph(c, Union(Union(head, stem), flag));
    return Finish("icn10", c);
}

SpriteImage SoundBadge() {
    Canvas c(96, 96);
    Badge(c, Hex(0x7ee8d8), Hex(0x16998a));
    Sdf body = Union(RoundRect(24, 39, 38, 57, 2.5f), Polygon({{34, 40}, {52, 27}, {52, 69}, {34, 56}}));
    // This box keeps only what lies right of x = 56 and turns the two rings into arcs. For the
    // radius of 12 centred at 50 that is about 60 degrees above and below the horizontal.
    Sdf right = RoundRect(56, 0, 96, 96, 0);
    Sdf waves = Union(Intersect(Ring(Circle({50, 48}, 12), 2.8f), right), Intersect(Ring(Circle({50, 48}, 22), 2.8f), right));
    Glyph(c, Union(body, waves));
    return Finish("icn11", c);
}

SpriteImage NumbersBadge() {
    Canvas c(96, 96);
    Badge(c, Hex(0xffc66b), Hex(0xe0700f));
    Sdf hash = Union(Union(Capsule({42, 26}, {36, 70}, 3.4f), Capsule({60, 26}, {54, 70}, 3.4f)),
                     Union(Capsule({28, 40}, {68, 40}, 3.4f), Capsule({26, 56}, {66, 56}, 3.4f)));
    Glyph(c, hash);
    return Finish("icn12", c);
}

SpriteImage MotionBadge() {
    Canvas c(96, 96);
    Badge(c, Hex(0xa8f07a), Hex(0x3a9e26));
    // A wave calmed to a line: the motion the setting takes away.
    Sdf wave = Union(Curve({24, 40}, {36, 26}, {48, 40}, 3.4f, 3.4f), Curve({48, 40}, {60, 54}, {72, 40}, 3.4f, 3.4f));
    Sdf line = Capsule({26, 60}, {70, 60}, 3.4f);
    Glyph(c, Union(wave, line));
    return Finish("icn13", c);
}

SpriteImage ScaleBadge() {
    Canvas c(96, 96);
    Badge(c, Hex(0x8fd0ff), Hex(0x2f6fd8));
    const Vec2 lens{43, 43};
    Sdf glass = Ring(Circle(lens, 15), 3.4f);
    // The handle's round end reaches 11.5 from the lens centre, level with the glass band's inner
    // edge at 11.6, so it joins the band without showing in the lens.
    Sdf handle = Capsule({55, 55}, {69, 69}, 5.5f);
    Sdf plus = Union(Capsule({36, 43}, {50, 43}, 2.6f), Capsule({43, 36}, {43, 50}, 2.6f));
    Glyph(c, Union(Union(glass, handle), plus));
    return Finish("icn14", c);
}

SpriteImage AutosaveBadge() {
    Canvas c(96, 96);
    Badge(c, Hex(0xfff08a), Hex(0xd98200));
    const Vec2 centre{48, 47};
    Sdf face = Ring(Circle(centre, 22), 3.4f);
    // Each hand ends about 18 from the centre, stroke included, just inside the ring's inner edge
    // at 18.6.
    Sdf hands = Union(Capsule(centre, {48, 32}, 3.0f), Capsule(centre, {59, 53}, 3.0f));
    Glyph(c, Union(face, hands));
    return Finish("icn15", c);
}
}  // namespace

// The order here is the order of the placements and JSON entries once the list goes through the
// packer, and it also settles ties between sprites of equal height.
std::vector<SpriteImage> DrawMainUiSprites() {
    std::vector<SpriteImage> sprites;
    // The four colours are positional: light, base, lip, outline.
    sprites.push_back(Button("btn01", {Hex(0xa8f05f), Hex(0x43b82a), Hex(0x2b8a1c), Hex(0x175010)}));
    sprites.push_back(Button("btn02", {Hex(0x8fd6ff), Hex(0x2f8ae8), Hex(0x1f63b8), Hex(0x123b78)}));
    sprites.push_back(Button("btn03", {Hex(0xffd36a), Hex(0xff8d1f), Hex(0xd0620a), Hex(0x7f3600)}));
    sprites.push_back(Button("btn04", {Hex(0xff9a86), Hex(0xe8412f), Hex(0xb3281a), Hex(0x6e150c)}));
    sprites.push_back(Button("btn05", {Hex(0xeef1f5), Hex(0xaab3bf), Hex(0x7f8996), Hex(0x4a525e)}));
    sprites.push_back(CloseButton());
    sprites.push_back(Button("btn13", {Hex(0xfff08a), Hex(0xffbb1f), Hex(0xd98200), Hex(0x7a4500)}));
    sprites.push_back(Button("btn14", {Hex(0x86a6f0), Hex(0x4a68c8), Hex(0x34489a), Hex(0x1c2658)}));
    sprites.push_back(DialogPanel());
    sprites.push_back(InsetPanel());
    sprites.push_back(BarFrame());
    sprites.push_back(BarFill());
    sprites.push_back(ToastBackground());
    sprites.push_back(Badge());
    // The only flat button; its true turns on the thin lip and the weaker shadow.
    sprites.push_back(Button("frm07", {Hex(0xc4c9cf), Hex(0xb3b8bf), Hex(0x9197a0), Hex(0x757b84)}, true));
    sprites.push_back(HudPlate());
    sprites.push_back(WhitePanel());
    sprites.push_back(Coin());
    sprites.push_back(Hammer());
    sprites.push_back(Bomb());
    sprites.push_back(Lightning());
    sprites.push_back(Finger());
    sprites.push_back(Settings());
    sprites.push_back(NoAds());
    sprites.push_back(Catapult());
    sprites.push_back(UpArrow());
    // The badge functions share one signature, so a list of function pointers can call them in
    // turn.
    for (auto draw : {MusicBadge, SoundBadge, NumbersBadge, MotionBadge, ScaleBadge, AutosaveBadge}) sprites.push_back(draw());
    return sprites;
}

}  // namespace atlas
