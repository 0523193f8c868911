#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "ui/ext/ImageExtension.h"

namespace engine {
class Component;
class Material;
class SceneObject;
}  // namespace engine

/// The grey-out of whole pieces of UI and the conversion of world positions to the 750 × 1334
/// reference screen (origin at its middle). Main thread only.
class UtilHelper {
public:
    /// The grey material: a copy of "Shader/Gray" with "_Factor1" 5 and "_Factor2" 0, made on
    /// first use; nullptr (with an error line, and tried again next time) when it is missing.
    static std::shared_ptr<engine::Material> GrayMat();
    /// The half-grey material: the same copy with "_Factor1" 4 and "_Factor2" 0.3.
    static std::shared_ptr<engine::Material> HalfGrayMat();

    /// 200/255 grey: the text colour of a grey-out when none is given.
    static constexpr engine::Color txtGrayColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
    /// The reference UI screen.
    static constexpr engine::Vec2 uisize{750, 1334};

    /// Greys (or restores) every active image and text in `target`'s object and below: images
    /// through ImageExtension::ImageToGray and, with `applyRaycast`, taking touches only when
    /// NORMAL; texts not tagged "NoGray" take normalTxt (NORMAL) or grayTxt, where a colour of
    /// (0, 0, 0, 0) stands for white (NORMAL, HALF_GRAY) or txtGrayColor (GRAY).
    static void UIGrayAndRayCast(engine::SceneObject* target, ImageExtension::ImageState state, bool applyRaycast,
                                 engine::Color grayTxt = {0, 0, 0, 0}, engine::Color normalTxt = {0, 0, 0, 0});
    static void UIGrayAndRayCast(engine::Component* target, ImageExtension::ImageState state, bool applyRaycast,
                                 engine::Color grayTxt = {0, 0, 0, 0}, engine::Color normalTxt = {0, 0, 0, 0});
    /// The text colour UIGrayAndRayCast gives for a state and the two colours asked for.
    static engine::Color GrayTextColor(ImageExtension::ImageState state, engine::Color grayTxt, engine::Color normalTxt);

    /// The world position `pos` as seen by the UI camera (isUI) or the main camera, as a point of
    /// the reference screen with its origin at the middle; (0, 0) with an error line when that
    /// camera does not exist.
    static engine::Vec2 GetAnchoredPos(engine::Vec3 pos, bool isUI);
    /// A screen point (pixels, origin bottom-left) of a width × height screen on the reference
    /// screen, origin at the middle.
    static engine::Vec2 ScreenToReference(engine::Vec2 screenPoint, float width, float height);

    /// Forgets the two materials (they are made again from content at the next use).
    static void ResetMaterials();
};
