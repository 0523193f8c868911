#pragma once

namespace BaseFramework {

/// Whether the graphics chip can afford blur effects.
class SystemInfoUtil {
public:
    /// An "Adreno" chip by its model number (500 and up); any other by its video memory (1024 MB
    /// and up); false without a graphics device. Logs "graphicsDeviceName:<name>".
    static bool IsGpuSupportBlur();
};

}  // namespace BaseFramework
