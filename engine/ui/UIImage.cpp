/*
 * Draws a sprite, or a plain coloured rectangle when there is none, as quads in a UI draw list.
 * Draw works out the local rectangle and texture region, then emits one quad, trims it for a
 * filled image, or hands over to DrawSliced for up to nine. All quads go through QuadSink, which
 * transforms the corners to screen space. Local y grows upwards while v grows downwards, so top
 * and bottom are paired with care throughout.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// Holds the context by reference and the texture and material as bare pointers, so it must not
// outlive the draw call that made it.
struct QuadSink {
    const UIDrawContext& context;
    Color color;
    const Texture* texture;
    const Material* material;

    // A local rectangle with the texture region given by its left/right u and bottom/top v.
    void Emit(float x0, float y0, float x1, float y1, float u0, float vBottom, float u1, float vTop) const {
        // Drops empty or inverted pieces, such as the cells of a border that is zero wide.
        if (x1 <= x0 || y1 <= y0) return;
        const Mat4& m = context.toScreen;
        Vec3 p[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                     m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
        // Corners run bottom left, bottom right, top right, top left; the texture coordinates must
        // keep the same order.
        const Vec2 corners[4] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
        const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        context.list->AddQuad(corners, uvs, color, texture, material);
    }
};

}  // namespace

void UIImage::Register(ComponentRegistry& registry) {
    registry.Add<UIImage>("UIImage")
        .Inherit<Graphic>()
        .Field("sprite", &UIImage::_sprite)
        .Field("imageType", &UIImage::_type)
        .Field("fillMethod", &UIImage::_fillMethod)
        .Field("fillOrigin", &UIImage::_fillOrigin)
        .Field("fillAmount", &UIImage::_fillAmount)
        .Field("fillCenter", &UIImage::_fillCenter);
}

void UIImage::SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

void UIImage::SetNativeSize() {
    UIRect* rect = GetRect();
    const std::shared_ptr<Sprite>& sprite = GetActiveSprite();
    // Without a rectangle or a sprite the size is left as it was.
    if (!rect || !sprite) return;
    Vec2 size = sprite->Size();
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

void UIImage::Draw(const UIDrawContext& context) {
    const UIRect* rect = GetRect();
    if (!rect) return;
    Color color = DrawColor(context.alpha);
    if (color.a <= 0) return;
    const Sprite* sprite = GetActiveSprite().get();
    QuadSink sink{context, color, sprite ? sprite->texture.get() : nullptr, _material.get()};
    Rect r = rect->GetRect();
    Vec2 uvMin = sprite ? sprite->UVMin() : Vec2{0, 0};
    Vec2 uvMax = sprite ? sprite->UVMax() : Vec2{1, 1};
    float x0 = r.XMin(), y0 = r.YMin(), x1 = r.XMax(), y1 = r.YMax();
    // The sprite's smaller v is its upper edge, hence vTop comes from uvMin.
    float u0 = uvMin.x, u1 = uvMax.x, vTop = uvMin.y, vBottom = uvMax.y;

    // A sliced image with no border or no texture falls through to the single quad.
    if (_type == Type::Sliced && sprite && sprite->texture &&
        (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0)) {
        DrawSliced(context, *sprite, color);
        return;
    }
    if (_type == Type::Filled) {
        // Clamped again because content can set the field without going through SetFillAmount.
        float fill = Clamp01(_fillAmount);
        if (fill <= 0) return;
        if (_fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same fraction, so the picture is cropped, not
            // squeezed. For x 0 to 100 at 0.25, origin 0 keeps 0 to 25 and any other origin keeps
            // 75 to 100.
            if (_fillOrigin == 0) {
                x1 = x0 + (x1 - x0) * fill;
                u1 = u0 + (u1 - u0) * fill;
            } else {
                x0 = x1 - (x1 - x0) * fill;
                u0 = u1 - (u1 - u0) * fill;
            }
        } else if (_fillOrigin == 0) {
            // Origin 0 grows from the bottom: with v from 0 at the top to 1 at the bottom, a fill
            // of 0.25 moves vTop to 0.75.
            y1 = y0 + (y1 - y0) * fill;
            vTop = vBottom - (vBottom - vTop) * fill;
        } else {
            y0 = y1 - (y1 - y0) * fill;
            vBottom = vTop + (vBottom - vTop) * fill;
        }
    }
    sink.Emit(x0, y0, x1, y1, u0, vBottom, u1, vTop);
}

// Draw has already checked that the rectangle and the texture exist; both are used here unchecked.
void UIImage::DrawSliced(const UIDrawContext& context, const Sprite& sprite, Color color) {
    QuadSink sink{context, color, sprite.texture.get(), _material.get()};
    Rect r = GetRect()->GetRect();
    Vec4 b = sprite.border;  // left, bottom, right, top: pixels are canvas units
    float w = std::fabs(r.width), h = std::fabs(r.height);
    // A rectangle smaller than its borders shrinks them in proportion rather than overlapping.
    float sx = (b.x + b.z) > w && (b.x + b.z) > 0 ? w / (b.x + b.z) : 1.0f;
    float sy = (b.y + b.w) > h && (b.y + b.w) > 0 ? h / (b.y + b.w) : 1.0f;
    float xs[4] = {r.XMin(), r.XMin() + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
    float ys[4] = {r.YMin(), r.YMin() + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
    Vec2 uvMin = sprite.UVMin(), uvMax = sprite.UVMax();
    float tw = static_cast<float>(sprite.texture->Width()), th = static_cast<float>(sprite.texture->Height());
    // The texture cuts keep the full border size, so a shrunken border still shows its whole
    // artwork, only smaller.
    float us[4] = {uvMin.x, uvMin.x + b.x / tw, uvMax.x - b.z / tw, uvMax.x};
    float vs[4] = {uvMax.y, uvMax.y - b.y / th, uvMin.y + b.w / th, uvMin.y};  // bottom to top
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Leaving out the middle cell draws just the frame.
            if (row == 1 && col == 1 && !_fillCenter) continue;
            sink.Emit(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1]);
        }
    }
}

}  // namespace engine
