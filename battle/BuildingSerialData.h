#pragma once
#include <cstdint>

#include "data/serialize/SerialType.h"

/// The saved progress of a building (serialized like the player records).
class BuildingSerialData {
public:
    std::int32_t targetPartIdx = 0;  ///< current part; at or beyond the part count: the building is down
    std::int32_t targetNodeIdx = 0;  ///< target fragment within the current part

    bool operator==(const BuildingSerialData&) const = default;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<BuildingSerialData>& c) {
        c.Name("BuildingSerialData")
            .Field("targetPartIdx", &BuildingSerialData::targetPartIdx)
            .Field("targetNodeIdx", &BuildingSerialData::targetNodeIdx);
    }
};
