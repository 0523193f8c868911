#pragma once
#include <memory>

#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

/// A sprite (or, without one, a plain colour) drawn over the object's rectangle: stretched,
/// 9-sliced by the sprite's border, or filled part way along one axis.
///
/// Content: the graphic's fields and "sprite" ("Atlas/Path:name" or a picture path), "imageType"
/// ("Simple", "Sliced", "Filled"), "fillMethod" ("Horizontal", "Vertical"), "fillOrigin"
/// (0: from the left or bottom, 1: from the right or top), "fillAmount" (0..1), "fillCenter".
class UIImage : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical };

    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    /// The image's own sprite (null: a plain colour).
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    /// Shown instead of the sprite while set (a button's sprite swap); the sprite stays as it is.
    const std::shared_ptr<Sprite>& GetOverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { _overrideSprite = std::move(sprite); }
    /// The sprite drawn: the override, else the sprite (may be null).
    const std::shared_ptr<Sprite>& GetActiveSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }

    /// Simple (stretched), Sliced (9-sliced by the sprite's border) or Filled.
    Type GetImageType() const { return _type; }
    void SetImageType(Type t) { _type = t; }
    /// For Filled: along which axis, from which end (0 left/bottom, 1 right/top), how far.
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float GetFillAmount() const { return _fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    /// For Sliced: whether the middle piece is drawn.
    bool GetFillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on) { _fillCenter = on; }

    /// Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    void Draw(const UIDrawContext& context) override;  ///< one quad, or nine when sliced

private:
    void DrawSliced(const UIDrawContext& context, const Sprite& sprite, Color color);

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _overrideSprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillCenter = true;
};

template <>
struct EnumNames<UIImage::Type> {
    static constexpr std::pair<const char*, UIImage::Type> NAMES[] = {
        {"Simple", UIImage::Type::Simple}, {"Sliced", UIImage::Type::Sliced}, {"Filled", UIImage::Type::Filled}};
};
template <>
struct EnumNames<UIImage::FillMethod> {
    static constexpr std::pair<const char*, UIImage::FillMethod> NAMES[] = {
        {"Horizontal", UIImage::FillMethod::Horizontal}, {"Vertical", UIImage::FillMethod::Vertical}};
};
template <>
struct FieldCodec<UIImage::Type> : NamedEnumCodec<UIImage::Type> {};
template <>
struct FieldCodec<UIImage::FillMethod> : NamedEnumCodec<UIImage::FillMethod> {};

}  // namespace engine
