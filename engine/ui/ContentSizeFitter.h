#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/EnumField.h"

namespace engine {

class ComponentRegistry;

/// Sizes its object's rectangle to what the object's own graphic prefers: a text's lines, an
/// image's sprite. Applied by the UI system before each ray cast and draw, so a text changed
/// this frame is fitted before it is drawn.
///
/// Content: "horizontalFit", "verticalFit" ("Unconstrained", "PreferredSize").
class ContentSizeFitter final : public Behaviour {
public:
    enum class FitMode : uint8_t { Unconstrained, PreferredSize };

    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    /// Whether the width (height) follows the preferred size.
    FitMode GetHorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode m) { _horizontalFit = m; }
    FitMode GetVerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode m) { _verticalFit = m; }

    /// Resizes the rectangle now.
    void Apply();

    void OnEnable() override { Apply(); }  ///< fitted as soon as it shows

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
    static constexpr std::pair<const char*, ContentSizeFitter::FitMode> NAMES[] = {
        {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
};
template <>
struct FieldCodec<ContentSizeFitter::FitMode> : NamedEnumCodec<ContentSizeFitter::FitMode> {};

}  // namespace engine
