#pragma once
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
