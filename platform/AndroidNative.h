#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/NativeBridge.h"

namespace BaseFramework {

/// The device bridge: each operation calls the named method of the native companion object
/// "com.android.util.AndroidNative". A failing call throws the bridge's engine::NativeError.
class AndroidNative {
public:
    static constexpr const char* NATIVE_CLASS = "com.android.util.AndroidNative";

    static std::int32_t GetVersionCode();  ///< "getVersionCode": the build number
    static std::string GetUUID();          ///< "getUUID"
    static std::string GetIMEI();          ///< "getIMEI"
    static std::string GetAndroidId();     ///< "getAndroidId"
    static std::string GetMacAddress();    ///< "getMac"
    static std::string GetDeviceInfo();    ///< "getDeviceInfo"
    static void RequestPermission();       ///< "requestPermission"

    /// The running application's activity, read from the engine's native player on first use.
    static engine::NativeObject* currentActivity();
    /// The companion, made on first use and given the activity with "setContext".
    static engine::NativeObject& nativeObj();
};

/// The bridge under the name the game's code uses; adds nothing.
class NativeUtil : public AndroidNative {};

}  // namespace BaseFramework
