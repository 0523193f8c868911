#pragma once
#include <vector>

#include "Packer.h"

namespace atlas {

/// Every sprite of the main UI atlas, drawn at its final size, in a stable order.
std::vector<SpriteImage> DrawMainUiSprites();

}  // namespace atlas
