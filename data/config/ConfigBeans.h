#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "data/serialize/SerialType.h"

/// Marker of the configuration record types (no state, no virtual calls).
class IConfigBean {
public:
    bool operator==(const IConfigBean&) const = default;

protected:
    ~IConfigBean() = default;
};

/// One location; the row at position n is location n.
class MapBean : public IConfigBean {
public:
    std::int32_t ID = 0;          ///< the location id, equal to the row's position
    std::int32_t MapID = 0;       ///< the map; progression stays within one map
    std::int32_t SceneID = 0;     ///< level scene number ("SceneLv/Lv{0}")
    std::string GoldNum;          ///< settlement reward, decimal digits
    std::string HP;               ///< hit points of every fragment of the building, decimal digits
    std::string Price;            ///< gold paid per fallen fragment, decimal digits
    std::int32_t CollectNum = 0;  ///< fallen fragments that fill the bomb gauge

    MapBean() = default;
    MapBean(std::int32_t id, std::int32_t mapID, std::int32_t sceneID, std::string goldNum, std::string hp,
            std::string price, std::int32_t collectNum)
        : ID(id), MapID(mapID), SceneID(sceneID), GoldNum(std::move(goldNum)), HP(std::move(hp)),
          Price(std::move(price)), CollectNum(collectNum) {}
    bool operator==(const MapBean&) const = default;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<MapBean>& c) {
        c.Name("MapBean")
            .Field("ID", &MapBean::ID)
            .Field("MapID", &MapBean::MapID)
            .Field("SceneID", &MapBean::SceneID)
            .Field("GoldNum", &MapBean::GoldNum)
            .Field("HP", &MapBean::HP)
            .Field("Price", &MapBean::Price)
            .Field("CollectNum", &MapBean::CollectNum);
    }
};

/// Attack power ladder; row n is attack-power level n.
class AtkPowerBean : public IConfigBean {
public:
    std::int32_t ID = 0;   ///< row identifier (not read by the game)
    std::string Price;     ///< gold to go from this level to the next, decimal digits
    std::string PowerVal;  ///< attack power of one bomb at this level, decimal digits

    AtkPowerBean() = default;
    AtkPowerBean(std::int32_t id, std::string price, std::string powerVal)
        : ID(id), Price(std::move(price)), PowerVal(std::move(powerVal)) {}
    bool operator==(const AtkPowerBean&) const = default;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AtkPowerBean>& c) {
        c.Name("AtkPowerBean")
            .Field("ID", &AtkPowerBean::ID)
            .Field("Price", &AtkPowerBean::Price)
            .Field("PowerVal", &AtkPowerBean::PowerVal);
    }
};

/// Attack speed ladder; row n is attack-speed level n.
class AtkSpdBean : public IConfigBean {
public:
    std::int32_t ID = 0;        ///< row identifier (not read by the game)
    std::string Price;          ///< gold to go from this level to the next, decimal digits
    float SpdIntervalTime = 0;  ///< seconds between two volleys at this level

    AtkSpdBean() = default;
    AtkSpdBean(std::int32_t id, std::string price, float spdIntervalTime)
        : ID(id), Price(std::move(price)), SpdIntervalTime(spdIntervalTime) {}
    bool operator==(const AtkSpdBean&) const = default;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AtkSpdBean>& c) {
        c.Name("AtkSpdBean")
            .Field("ID", &AtkSpdBean::ID)
            .Field("Price", &AtkSpdBean::Price)
            .Field("SpdIntervalTime", &AtkSpdBean::SpdIntervalTime);
    }
};

/// Catapult count ladder; row n is catapult-count level n.
class AtkNumBean : public IConfigBean {
public:
    std::int32_t ID = 0;     ///< row identifier (not read by the game)
    std::string Price;       ///< gold to go from this level to the next, decimal digits
    std::int32_t NumVal = 0; ///< number of catapults at this level

    AtkNumBean() = default;
    AtkNumBean(std::int32_t id, std::string price, std::int32_t numVal)
        : ID(id), Price(std::move(price)), NumVal(numVal) {}
    bool operator==(const AtkNumBean&) const = default;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AtkNumBean>& c) {
        c.Name("AtkNumBean").Field("ID", &AtkNumBean::ID).Field("Price", &AtkNumBean::Price).Field("NumVal", &AtkNumBean::NumVal);
    }
};
