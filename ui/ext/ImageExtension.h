#pragma once
#include <cstdint>

namespace engine {
class UIImage;
}

/// Turns one image grey, half grey or back to its own look.
class ImageExtension {
public:
    enum class ImageState : int32_t { NORMAL = 0, HALF_GRAY = 1, GRAY = 2 };

    /// NORMAL: no material (the image's default look); HALF_GRAY, GRAY: the half-grey or grey
    /// material, unless the image's object is tagged NO_GRAY_TAG.
    static void ImageToGray(engine::UIImage* image, ImageState state);

    /// The tag that keeps an image or a text out of the grey-out.
    static constexpr const char* NO_GRAY_TAG = "NoGray";
};
