#pragma once
#include <functional>
#include <string>

#include "data/player/PlayerDataInfo.h"

/// Device identifiers, all empty until the device refresh fills them.
class DeviceInfo final : public PlayerDataInfoOf<DeviceInfo> {
public:
    std::string udid;
    std::string af_id;
    std::string idfa;
    std::string mac;
    std::string imei;
    std::string android_id;

    /// Fills the identifiers still empty (a new UUID, the hardware address, IMEI, Android id)
    /// and saves the record; onFinish runs once the advertising identifier is settled (at once
    /// on this desktop, whose platform cannot take that request).
    void Refresh(std::function<void()> onFinish);
    /// The hardware address of the first interface named "en0", else the first one that has
    /// one, as hexadecimal digits; "" when none. Logged as "[DeviceInfo] mac address: ...".
    static std::string GetMacAddress();

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<DeviceInfo>& c) {
        c.Name("DeviceInfo")
            .Field("udid", &DeviceInfo::udid)
            .Field("af_id", &DeviceInfo::af_id)
            .Field("idfa", &DeviceInfo::idfa)
            .Field("mac", &DeviceInfo::mac)
            .Field("imei", &DeviceInfo::imei)
            .Field("android_id", &DeviceInfo::android_id)
            .InheritedField("prefsKey", &DeviceInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
