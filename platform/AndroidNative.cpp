/*
 * Forwards device queries to one companion object through the engine's native bridge. The
 * accessors all reach a shared Bridge, which the first call builds, so even a simple query can
 * trigger the whole setup.
 */
#include "platform/AndroidNative.h"

#include <memory>

namespace BaseFramework {
namespace {
struct Bridge {
    // A plain pointer that this struct does not delete, unlike the companion, which it owns.
    engine::NativeObject* activity = nullptr;
    std::unique_ptr<engine::NativeObject> companion;
};

Bridge& Shared() {
    // Made once: the player's activity, a new companion, then its context.
    static Bridge bridge = [] {
        Bridge b;
        b.activity = engine::NativeBridge::GetStatic(engine::NativeBridge::PLAYER_CLASS, "currentActivity");
        b.companion = engine::NativeBridge::New(AndroidNative::NATIVE_CLASS);
        // The companion gets its context before Shared returns, so no forwarded call can precede
        // it. If a step here throws, the static stays unmade and the next call starts the setup
        // again.
        b.companion->Call("setContext", b.activity);
        return b;
    }();
    return bridge;
}
}  // namespace

engine::NativeObject* AndroidNative::currentActivity() { return Shared().activity; }
engine::NativeObject& AndroidNative::nativeObj() { return *Shared().companion; }

std::int32_t AndroidNative::GetVersionCode() { return nativeObj().CallInt("getVersionCode"); }
std::string AndroidNative::GetUUID() { return nativeObj().CallString("getUUID"); }
std::string AndroidNative::GetIMEI() { return nativeObj().CallString("getIMEI"); }
std::string AndroidNative::GetAndroidId() { return nativeObj().CallString("getAndroidId"); }
std::string AndroidNative::GetMacAddress() { return nativeObj().CallString("getMac"); }
std::string AndroidNative::GetDeviceInfo() { return nativeObj().CallString("getDeviceInfo"); }
void AndroidNative::RequestPermission() { nativeObj().Call("requestPermission"); }

}  // namespace BaseFramework
