/*
 * Greys out whole UI subtrees and converts world positions to reference-screen points.
 * UIGrayAndRayCast collects an object's images and texts, sends the images through ImageExtension,
 * which comes back here for the two materials, and colours the texts by GrayTextColor. The
 * materials are built on first use and kept until ResetMaterials drops them. GetAnchoredPos
 * projects through a camera to pixels and leaves the scaling to ScreenToReference.
 */
#include "ui/ext/UtilHelper.h"

#include <string>
#include <vector>

#include "core/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "res/ResourceManager.h"
#include "ui/framework/DialogRoot.h"

namespace {

constexpr const char* TAG = "UtilHelper";
constexpr const char* GRAY_MATERIAL_PATH = "Shader/Gray";

// Two caches, because the grey and half-grey copies differ in their factors; each stays empty
// until its first successful load.
std::shared_ptr<engine::Material> g_grayMat;
std::shared_ptr<engine::Material> g_halfGrayMat;

// The pointer is borrowed from the asset, so the caller copies the material at once and does not
// keep it.
const engine::Material* LoadGrayMaterial() {
    auto* asset = BaseFramework::ResourceManager::LoadAsset<engine::MaterialAsset>(GRAY_MATERIAL_PATH);
    return asset ? asset->material.get() : nullptr;
}

// A copy, so that the two factors belong to these materials alone and not to the content's.
std::shared_ptr<engine::Material> MakeGray(std::shared_ptr<engine::Material>& cache, float factor1, float factor2) {
    if (cache) return cache;
    const engine::Material* source = LoadGrayMaterial();
    if (!source) {
        BaseFramework::Log::E(TAG, std::string("the grey material is missing: ") + GRAY_MATERIAL_PATH);
        return nullptr;
    }
    cache = std::make_shared<engine::Material>(*source);
    cache->SetFloat("_Factor1", factor1);
    cache->SetFloat("_Factor2", factor2);
    return cache;
}

// Transparent black is the default argument and so means that no colour was given; opaque black,
// (0, 0, 0, 1), counts as a colour.
bool IsClear(engine::Color c) { return c == engine::Color{0, 0, 0, 0}; }

}  // namespace

std::shared_ptr<engine::Material> UtilHelper::GrayMat() { return MakeGray(g_grayMat, 5.0f, 0.0f); }

std::shared_ptr<engine::Material> UtilHelper::HalfGrayMat() { return MakeGray(g_halfGrayMat, 4.0f, 0.3f); }

// Lets go of the caches' own shares only; a material still held elsewhere lives until its last
// holder releases it.
void UtilHelper::ResetMaterials() {
    g_grayMat.reset();
    g_halfGrayMat.reset();
}

engine::Color UtilHelper::GrayTextColor(ImageExtension::ImageState state, engine::Color grayTxt, engine::Color normalTxt) {
    switch (state) {
        case ImageExtension::ImageState::NORMAL: return IsClear(normalTxt) ? engine::Color::White() : normalTxt;
        case ImageExtension::ImageState::HALF_GRAY: return IsClear(grayTxt) ? engine::Color::White() : grayTxt;
        case ImageExtension::ImageState::GRAY: return IsClear(grayTxt) ? txtGrayColor : grayTxt;
    }
    // Reached only by a value outside the three enumerators, such as one cast from a number.
    return engine::Color::White();
}

void UtilHelper::UIGrayAndRayCast(engine::SceneObject* target, ImageExtension::ImageState state, bool applyRaycast,
                                  engine::Color grayTxt, engine::Color normalTxt) {
    if (!target) return;
    const engine::Color textColor = GrayTextColor(state, grayTxt, normalTxt);
    std::vector<engine::UIImage*> images;
    target->GetComponentsInChildren(images);
    for (engine::UIImage* image : images) {
        ImageExtension::ImageToGray(image, state);
        // Applies to tagged images too, since the tag is tested inside ImageToGray and concerns
        // the material alone. NORMAL turns touches on for each image found, whatever its setting
        // was before the grey-out.
        if (applyRaycast) image->SetRaycastTarget(state == ImageExtension::ImageState::NORMAL);
    }
    std::vector<engine::UIText*> texts;
    target->GetComponentsInChildren(texts);
    for (engine::UIText* text : texts)
        if (!text->GetSceneObject()->CompareTag(ImageExtension::NO_GRAY_TAG)) text->SetColor(textColor);
}

void UtilHelper::UIGrayAndRayCast(engine::Component* target, ImageExtension::ImageState state, bool applyRaycast,
                                  engine::Color grayTxt, engine::Color normalTxt) {
    UIGrayAndRayCast(target ? target->GetSceneObject() : nullptr, state, applyRaycast, grayTxt, normalTxt);
}

// Moves the origin from the corner to the middle, then scales each axis on its own. On a 1500 ×
// 2668 screen the point (1500, 1334) becomes (375, 0). Width and height are divisors and must not
// be 0.
engine::Vec2 UtilHelper::ScreenToReference(engine::Vec2 p, float width, float height) {
    return {(p.x - width * 0.5f) / width * uisize.x, (p.y - height * 0.5f) / height * uisize.y};
}

engine::Vec2 UtilHelper::GetAnchoredPos(engine::Vec3 pos, bool isUI) {
    const engine::Camera* camera = isUI ? BaseFramework::UI::DialogRoot::uiCamera.Get() : engine::Camera::Main();
    if (!camera) {
        BaseFramework::Log::E(TAG, isUI ? "GetAnchoredPos: there is no UI camera" : "GetAnchoredPos: there is no main camera");
        return {};
    }
    const engine::Vec3 p = camera->WorldToScreenPoint(pos);
    return ScreenToReference({p.x, p.y}, static_cast<float>(engine::Screen::Width()),
                             static_cast<float>(engine::Screen::Height()));
}
