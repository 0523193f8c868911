#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/UIRect.h"

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework {

/// What a fit changes on its element.
enum class FitType : int32_t { ChangeScale = 0, ChangeSize = 1, WidthScale = 2, HeightScale = 3, WidthSize = 4, HeightSize = 5 };

/// Enlarges or shrinks its UI element once, when it is created, by how far the real canvas departs
/// from the ideal one (ScreenSizeManager); the factor multiplies the scale or size the layout gave.
class ScreenFit : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    float matchWidthOrHeight = 0.5f;       ///< content "matchWidthOrHeight": 0 follows the width, 1 the height
    bool isAuto = true;                    ///< content "auto": follow the stretch type instead of the match above
    FitType fitType = FitType::ChangeScale;  ///< content "fitType": by name or number

    /// Applies the factor to the element (nothing when the screen needs no fitting).
    void Fit();
    void OnCreate() override;  ///< takes its rectangle and fits

private:
    engine::Ref<engine::UIRect> _rectTransform;
};

/// A marker for elements that the safe-area layouts treat on their own; it does nothing itself.
class ScreenFitSpecific : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace BaseFramework

namespace engine {
template <>
struct EnumNames<BaseFramework::FitType> {
    static constexpr std::pair<const char*, BaseFramework::FitType> NAMES[] = {
        {"ChangeScale", BaseFramework::FitType::ChangeScale}, {"ChangeSize", BaseFramework::FitType::ChangeSize},
        {"WidthScale", BaseFramework::FitType::WidthScale},   {"HeightScale", BaseFramework::FitType::HeightScale},
        {"WidthSize", BaseFramework::FitType::WidthSize},     {"HeightSize", BaseFramework::FitType::HeightSize}};
};
template <>
struct FieldCodec<BaseFramework::FitType> : NamedEnumCodec<BaseFramework::FitType> {};
}  // namespace engine
