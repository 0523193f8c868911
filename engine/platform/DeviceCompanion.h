#pragma once
#include <string>

#include "engine/platform/NativeBridge.h"

namespace engine {

/// The desktop's native companion of the game's device bridge. Methods: "setContext"
/// (the activity), "getVersionCode" (the build number), "getUUID" (a random UUID kept in the
/// data folder), "getIMEI" and "getAndroidId" (empty: a desktop has neither), "getMac" (the
/// first non-loopback interface's hardware address, "aa:bb:..."), "getDeviceInfo" (OS, CPU and
/// the GL renderer when one exists) and "requestPermission" (nothing to ask for). Logs nothing.
class DeviceCompanion final : public NativeObject {
public:
    static constexpr const char* CLASS_NAME = "com.android.util.AndroidNative";
    /// The file in the data folder that keeps the UUID.
    static constexpr const char* UUID_FILE = "device-uuid";

    DeviceCompanion();

    std::string GetUuid();
    static std::string GetMac();
    static std::string GetDeviceInfo();

private:
    NativeObject* _context = nullptr;
    std::string _uuid;  // kept for the run when there is no data folder
};

}  // namespace engine
