/*
 * Decides on blur from the graphics device name first, and falls back to the video memory size
 * when the name yields no Adreno model number.
 */
#include "platform/SystemInfoUtil.h"

#include <charconv>
#include <string>
#include <string_view>

#include "core/log/Log.h"
#include "engine/platform/SystemInfo.h"

namespace BaseFramework {

bool SystemInfoUtil::IsGpuSupportBlur() {
    const std::string name = engine::SystemInfo::graphicsDeviceName();
    Log::I("SystemInfoUtil", "graphicsDeviceName:" + name);
    if (name.empty()) return false;
    if (name.find("Adreno") != std::string::npos) {
        std::string_view last(name);
        while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
        // "Adreno (TM) 540" leaves "540", which passes; "Adreno 418" fails. If the last word is
        // not wholly a number, the memory check below decides.
        if (auto space = last.rfind(' '); space != std::string_view::npos) last = last.substr(space + 1);
        int model = 0;
        auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), model);
        if (!last.empty() && ec == std::errc() && end == last.data() + last.size()) return model >= 500;
    }
    return engine::SystemInfo::graphicsMemorySize() >= 1024;
}

}  // namespace BaseFramework
