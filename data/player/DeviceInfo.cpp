/*
 * Fills the identifiers that are still empty, asking Android first and falling back on the list of
 * network interfaces for the hardware address, then saves the record. A filled identifier is kept,
 * so a later refresh asks only for what is missing. The advertising identifier may arrive after
 * Refresh has returned, which is why its answer saves the record once more.
 */
#include "data/player/DeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NetworkInterfaces.h"
#include "engine/platform/Uuid.h"
#include "platform/AndroidNative.h"

using BaseFramework::AndroidNative;

void DeviceInfo::Refresh(std::function<void()> onFinish) {
    if (udid.empty()) udid = engine::UuidText(engine::NewUuid());
    if (mac.empty()) {
        mac = AndroidNative::GetMacAddress();
        engine::EngineLog::Plain("[DeviceInfo] android mac = " + mac);
        if (mac.empty()) mac = GetMacAddress();
    }
    if (imei.empty()) imei = AndroidNative::GetIMEI();
    if (android_id.empty()) android_id = AndroidNative::GetAndroidId();
    bool waiting = false;
    if (idfa.empty()) {
        // The answer would come later on the main thread, when this record still exists: the
        // shared record lives until the process ends.
        waiting = engine::NativeBridge::RequestAdvertisingIdentifier([this, onFinish](const std::string& identifier) {
            // An empty answer changes nothing, so the next refresh asks again.
            if (!identifier.empty()) {
                idfa = identifier;
                Save();
            }
            if (onFinish) onFinish();
        });
    }
    Save();
    // While a request is under way its callback runs onFinish; otherwise, as when idfa was already
    // known, it runs here.
    if (!waiting && onFinish) onFinish();
}

std::string DeviceInfo::GetMacAddress() {
    static const char* DIGITS = "0123456789ABCDEF";
    std::string result;
    for (const engine::NetworkInterface& item : engine::ListNetworkInterfaces()) {
        std::string text;
        bool zero = true;
        for (std::uint8_t b : item.hardwareAddress) {
            // High half first and no separators: the byte 0x3A becomes "3A", six bytes become
            // twelve digits.
            text += DIGITS[b >> 4];
            text += DIGITS[b & 0x0F];
            zero = zero && b == 0;
        }
        // An address of zeros (the loopback's) names no device.
        if (zero) text.clear();
        if (item.name == "en0") {
            // This name ends the search even when its text is empty.
            result = text;
            break;
        }
        if (!text.empty()) {
            result = text;
            break;
        }
    }
    engine::EngineLog::Plain("[DeviceInfo] mac address: " + result);
    return result;
}
