/*
 * Switches an image between its default material and the cached grey ones from UtilHelper.
 */
#include "ui/ext/ImageExtension.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UIImage.h"
#include "ui/ext/UtilHelper.h"

void ImageExtension::ImageToGray(engine::UIImage* image, ImageState state) {
    if (!image) return;
    if (state == ImageState::NORMAL) {
        image->SetMaterial(nullptr);
        return;
    }
    // Tested after NORMAL, so restoring clears the material of tagged images too.
    if (image->GetSceneObject()->CompareTag(NO_GRAY_TAG)) return;
    image->SetMaterial(state == ImageState::HALF_GRAY ? UtilHelper::HalfGrayMat() : UtilHelper::GrayMat());
}
