#pragma once
#include <string>

namespace engine {

/// Facts about the device: the graphics chip while a renderer exists, the operating system
/// and the processor.
class SystemInfo {
public:
    /// The GL renderer's name; empty while no renderer exists.
    static const std::string& graphicsDeviceName();
    /// Video memory in MB as the driver reports it; 0 when it does not say (or no renderer).
    static int graphicsMemorySize();
    /// Set by the window once its GL context is current; cleared with empty name and 0.
    static void SetGraphicsDevice(std::string name, int memoryMegabytes);

    /// Operating system name, release and machine ("Linux 6.1.0-18-amd64 x86_64").
    static std::string operatingSystem();
    /// The processor's model name (empty when the system does not say).
    static std::string processorType();
};

}  // namespace engine
