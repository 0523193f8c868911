#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <mutex>

namespace engine {
namespace {
struct GraphicsState {
    std::mutex mutex;
    std::string name;
    int memory = 0;
};
GraphicsState& Graphics() {
    static GraphicsState state;
    return state;
}
}  // namespace

const std::string& SystemInfo::graphicsDeviceName() {
    // The window sets it once per context; readers are on the main thread as the window is.
    return Graphics().name;
}

int SystemInfo::graphicsMemorySize() { return Graphics().memory; }

void SystemInfo::SetGraphicsDevice(std::string name, int memoryMegabytes) {
    std::lock_guard lock(Graphics().mutex);
    Graphics().name = std::move(name);
    Graphics().memory = memoryMegabytes > 0 ? memoryMegabytes : 0;
}

std::string SystemInfo::operatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return {};
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

std::string SystemInfo::processorType() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // x86 says "model name", several ARM kernels say "Hardware" or "Processor".
        for (const char* key : {"model name", "Hardware", "Processor"}) {
            if (line.rfind(key, 0) != 0) continue;
            auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            auto start = line.find_first_not_of(" \t", colon + 1);
            if (start != std::string::npos) return line.substr(start);
        }
    }
    return {};
}

}  // namespace engine
