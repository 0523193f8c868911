/*
 * Holds the sample types and the named sample graphs that the reader, writer and interop tests
 * share. Each type lists its stored members in DescribeSerial and has a defaulted equality.
 * MakeGraph combines such a type with a function that builds its sample into two closures, one
 * that writes the bytes and one that reads bytes back and compares them. AllGraphs collects the
 * results once, and the tests loop over that list or take it as parameters.
 */
#pragma once
// The sample graphs of the interop test, value for value the same as peer/Graphs.cs, with
// stand-ins for every shape of record the game stores: the seven player records (with the
// inherited key), BigInt, BuildingSerialData, the two vector types, the four configuration
// records and the platform's list of each, and a probe of the remaining record kinds.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/serialize/BigIntSerial.h"
#include "data/serialize/QuaternionSerializer.h"
#include "data/serialize/SerializeUtil.h"
#include "data/serialize/Vector3Serializer.h"

namespace SerialGraphs {

using BaseFramework::QuaternionSerializer;
using BaseFramework::SerialDateTime;
using BaseFramework::Vector3Serializer;
using BaseFramework::Nrbf::SerialClass;

// An aggregate: the samples fill it by position, so a member moved here changes what MapRows and
// AllGraphs store.
struct MapBean {
    std::int32_t ID = 0;
    std::int32_t MapID = 0;
    std::int32_t SceneID = 0;
    std::string GoldNum;
    std::string HP;
    std::string Price;
    std::int32_t CollectNum = 0;
    // The graph check relies on this comparison. Being defaulted, it covers a new member without
    // further work.
    bool operator==(const MapBean&) const = default;
    // The strings are the member names found in the data, so they have to match the peer's fields
    // letter for letter; the member pointers say where each value lives here.
    static void DescribeSerial(SerialClass<MapBean>& c) {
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

struct AtkPowerBean {
    std::int32_t ID = 0;
    std::string Price;
    std::string PowerVal;
    bool operator==(const AtkPowerBean&) const = default;
    static void DescribeSerial(SerialClass<AtkPowerBean>& c) {
        c.Name("AtkPowerBean").Field("ID", &AtkPowerBean::ID).Field("Price", &AtkPowerBean::Price).Field("PowerVal", &AtkPowerBean::PowerVal);
    }
};

struct AtkSpdBean {
    std::int32_t ID = 0;
    std::string Price;
    // Compared exactly by the defaulted equality, which is right here because the stored form
    // keeps every bit of a float.
    float SpdIntervalTime = 0;
    bool operator==(const AtkSpdBean&) const = default;
    static void DescribeSerial(SerialClass<AtkSpdBean>& c) {
        c.Name("AtkSpdBean")
            .Field("ID", &AtkSpdBean::ID)
            .Field("Price", &AtkSpdBean::Price)
            .Field("SpdIntervalTime", &AtkSpdBean::SpdIntervalTime);
    }
};

// The reader tests also write this record by hand: a change of its names or types must be repeated
// in their NUM_BEAN list and NumBean function.
struct AtkNumBean {
    std::int32_t ID = 0;
    std::string Price;
    std::int32_t NumVal = 0;
    bool operator==(const AtkNumBean&) const = default;
    static void DescribeSerial(SerialClass<AtkNumBean>& c) {
        c.Name("AtkNumBean").Field("ID", &AtkNumBean::ID).Field("Price", &AtkNumBean::Price).Field("NumVal", &AtkNumBean::NumVal);
    }
};

/// Base of the player records; the key is protected, as on the platform.
class PlayerDataInfo {
public:
    const std::string& Key() const { return prefsKey; }
    // Samples set the key through this overload, since the field itself is not reachable from
    // outside.
    void Key(std::string key) { prefsKey = std::move(key); }
    // Derived records compare their base too, so a key lost on the way makes the graph check fail.
    bool operator==(const PlayerDataInfo&) const = default;

protected:
    std::string prefsKey;
};

/// The generic base between PlayerDataInfo and each record ("PlayerDataInfo`1" on the platform).
template <class T>
class PlayerDataInfoOf : public PlayerDataInfo {
public:
    // Passes the comparison on to the base, which the defaulted equality of each record needs.
    bool operator==(const PlayerDataInfoOf&) const = default;
};

// The widest of the player records: it mixes a nested object, a float, a bool, 32-bit and 64-bit
// integers, private fields and the inherited key.
class CounterInfo : public PlayerDataInfoOf<CounterInfo> {
public:
    std::int32_t locationID = 0;
    BigInt atkPower;
    float atkSpd = 0;
    std::int32_t atkNum = 0;
    std::int32_t guideStep = 0;
    bool removedAD = false;
    std::int64_t leaveTime = 0;

    // The one way to set the three private levels from outside; the order is power, speed, number.
    void Levels(std::int32_t power, std::int32_t speed, std::int32_t number) {
        atkPowerLv = power;
        atkSpdLv = speed;
        atkNumLv = number;
    }
    bool operator==(const CounterInfo&) const = default;
    // A static member, so it may take pointers to the private levels. The inherited key must be
    // named through CounterInfo, because C++ forbids a derived class to form a pointer to a
    // protected member through the base's name. The two class names passed with it are the bases,
    // nearest first.
    static void DescribeSerial(SerialClass<CounterInfo>& c) {
        c.Name("CounterInfo")
            .Field("locationID", &CounterInfo::locationID)
            .Field("atkPower", &CounterInfo::atkPower)
            .Field("atkPowerLv", &CounterInfo::atkPowerLv)
            .Field("atkSpd", &CounterInfo::atkSpd)
            .Field("atkSpdLv", &CounterInfo::atkSpdLv)
            .Field("atkNum", &CounterInfo::atkNum)
            .Field("atkNumLv", &CounterInfo::atkNumLv)
            .Field("guideStep", &CounterInfo::guideStep)
            .Field("removedAD", &CounterInfo::removedAD)
            .Field("leaveTime", &CounterInfo::leaveTime)
            .InheritedField("prefsKey", &CounterInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

private:
    std::int32_t atkPowerLv = 0;
    std::int32_t atkSpdLv = 0;
    std::int32_t atkNumLv = 0;
};

class UserInfo : public PlayerDataInfoOf<UserInfo> {
public:
    BigInt Gold;
    std::int32_t CollectedNum = 0;
    bool operator==(const UserInfo&) const = default;
    static void DescribeSerial(SerialClass<UserInfo>& c) {
        c.Name("UserInfo")
            .Field("Gold", &UserInfo::Gold)
            .Field("CollectedNum", &UserInfo::CollectedNum)
            .InheritedField("prefsKey", &UserInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};

// Three flags of one type side by side, where a mix-up of fields would be easy to overlook. The
// sample turns off only the middle one, so a swap with a neighbour shows.
class SettingInfo : public PlayerDataInfoOf<SettingInfo> {
public:
    bool isSoundOn() const { return _isSoundOn; }
    // Only the sound flag has accessors; the other two keep their initial true in a record built
    // by the samples.
    void isSoundOn(bool on) { _isSoundOn = on; }
    bool operator==(const SettingInfo&) const = default;
    static void DescribeSerial(SerialClass<SettingInfo>& c) {
        c.Name("SettingInfo")
            .Field("_isMusicOn", &SettingInfo::_isMusicOn)
            .Field("_isSoundOn", &SettingInfo::_isSoundOn)
            .Field("_isVibratorOn", &SettingInfo::_isVibratorOn)
            .InheritedField("prefsKey", &SettingInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

private:
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    bool _isVibratorOn = true;
};

// Three dates in a row. The sample sets the first and the last and leaves lastQuitTime at its
// default.
class TimeInfo : public PlayerDataInfoOf<TimeInfo> {
public:
    SerialDateTime lastLoginTime;
    SerialDateTime lastQuitTime;
    SerialDateTime lastSignTime;
    bool operator==(const TimeInfo&) const = default;
    static void DescribeSerial(SerialClass<TimeInfo>& c) {
        c.Name("TimeInfo")
            .Field("lastLoginTime", &TimeInfo::lastLoginTime)
            .Field("lastQuitTime", &TimeInfo::lastQuitTime)
            .Field("lastSignTime", &TimeInfo::lastSignTime)
            .InheritedField("prefsKey", &TimeInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};

// Six texts, most of them empty in the plain sample. The broken and repaired samples use the same
// fields to hold one kind of ill-formed text each or a mixture.
class DeviceInfo : public PlayerDataInfoOf<DeviceInfo> {
public:
    std::string udid, af_id, idfa, mac, imei, android_id;
    bool operator==(const DeviceInfo&) const = default;
    static void DescribeSerial(SerialClass<DeviceInfo>& c) {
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

class VersionInfo : public PlayerDataInfoOf<VersionInfo> {
public:
    std::string firstVersionName;
    // The initial values -1 and "0.0.0" are what a read leaves in place when the data has no such
    // member.
    std::int32_t firstVersionCode = -1;
    std::string versionName = "0.0.0";
    std::int32_t versionCode = 0;
    bool operator==(const VersionInfo&) const = default;
    static void DescribeSerial(SerialClass<VersionInfo>& c) {
        c.Name("VersionInfo")
            .Field("firstVersionName", &VersionInfo::firstVersionName)
            .Field("firstVersionCode", &VersionInfo::firstVersionCode)
            .Field("versionName", &VersionInfo::versionName)
            .Field("versionCode", &VersionInfo::versionCode)
            .InheritedField("prefsKey", &VersionInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};

class AccountInfo : public PlayerDataInfoOf<AccountInfo> {
public:
    std::string nickname;
    bool operator==(const AccountInfo&) const = default;
    static void DescribeSerial(SerialClass<AccountInfo>& c) {
        c.Name("AccountInfo")
            .Field("nickname", &AccountInfo::nickname)
            .InheritedField("prefsKey", &AccountInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};

// Two plain integers and no base, which makes it the simplest class to write by hand; the reader
// tests use it for streams whose root is not a list.
struct BuildingSerialData {
    std::int32_t targetPartIdx = 0;
    std::int32_t targetNodeIdx = 0;
    bool operator==(const BuildingSerialData&) const = default;
    static void DescribeSerial(SerialClass<BuildingSerialData>& c) {
        c.Name("BuildingSerialData")
            .Field("targetPartIdx", &BuildingSerialData::targetPartIdx)
            .Field("targetNodeIdx", &BuildingSerialData::targetNodeIdx);
    }
};

// Gathers member kinds the other records lack: a double, a text that may be null, arrays, lists
// inside an object, and nested objects.
struct SerialProbe {
    double ratio = 0;
    SerialDateTime stamp;
    std::int64_t big = 0;
    // Optional because null and the empty text are different values in the data; the next member
    // holds the empty one.
    std::optional<std::string> nothing;
    std::string empty;
    // The same C++ type as counts below. The type cannot tell an array from a list, so
    // DescribeSerial chooses: ArrayField for levels and names, Field for counts, tags, rows and
    // speeds.
    std::vector<std::int32_t> levels;
    std::vector<std::string> names;
    BuildingSerialData building;
    Vector3Serializer offset;
    std::vector<std::int32_t> counts;
    std::vector<std::string> tags;
    std::vector<AtkNumBean> rows;
    BigInt gold;
    QuaternionSerializer turn;
    std::vector<float> speeds;
    bool operator==(const SerialProbe&) const = default;
    static void DescribeSerial(SerialClass<SerialProbe>& c) {
        c.Name("SerialProbe")
            .Field("ratio", &SerialProbe::ratio)
            .Field("stamp", &SerialProbe::stamp)
            .Field("big", &SerialProbe::big)
            .Field("nothing", &SerialProbe::nothing)
            .Field("empty", &SerialProbe::empty)
            .ArrayField("levels", &SerialProbe::levels)
            .ArrayField("names", &SerialProbe::names)
            .Field("building", &SerialProbe::building)
            .Field("offset", &SerialProbe::offset)
            .Field("counts", &SerialProbe::counts)
            .Field("tags", &SerialProbe::tags)
            .Field("rows", &SerialProbe::rows)
            .Field("gold", &SerialProbe::gold)
            .Field("turn", &SerialProbe::turn)
            .Field("speeds", &SerialProbe::speeds);
    }
};

// The flags are taken as given and not derived from the digits: a null number needs both no digits
// and null set to true, as BigIntNull does.
inline BigInt Big(std::optional<std::string> digits, bool negative = false, bool null = false) {
    BigInt value;
    value.value = std::move(digits);
    value.isNegative = negative;
    value.isNull = null;
    return value;
}

inline CounterInfo Counter() {
    CounterInfo c;
    c.locationID = 4;
    // Too large for a signed 64-bit integer and written with leading zeros, so it survives only if
    // the digits travel as text. The sign is kept apart from them.
    c.atkPower = Big("0012345678901234567890", true);
    c.atkSpd = 0.85f;
    c.atkNum = 3;
    c.guideStep = 5;
    c.removedAD = true;
    // Does not fit in 32 bits, so a narrowed field would show.
    c.leaveTime = 63871234567LL;
    c.Levels(3, 2, 2);
    c.Key("BePVID_CounterInfo");
    return c;
}

// Rows are computed from the index so that the peer can make the same ones. Row 23 is {23, 2, 4,
// "1250", "240", "3", 22}: 23 / 10 is 2, 23 % 5 + 1 is 4, 100 + 50 * 23 is 1250.
inline std::vector<MapBean> MapRows(int count) {
    std::vector<MapBean> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({i, i / 10, i % 5 + 1, std::to_string(100 + 50 * i), std::to_string(10 * (i + 1)),
                        std::to_string(i % 7 + 1), 20 + i % 3});
    }
    return rows;
}

inline std::vector<AtkNumBean> NumRows() {
    std::vector<AtkNumBean> rows;
    // Row 2 is {2, "9000", 3}, as 1000 * 3 * 3 is 9000. The same rows serve as a root list and as
    // a member of the probe.
    for (int i = 0; i < 5; ++i) rows.push_back({i, std::to_string(1000 * (i + 1) * (i + 1)), i + 1});
    return rows;
}

// Members not set here are part of the sample too: nothing stays without a value and is expected
// back as null, not as an empty text.
inline SerialProbe Probe() {
    SerialProbe p;
    p.ratio = -1234.5678125;
    // This number and the one in big are odd and far above 2^53, so a detour through a double
    // would change them.
    p.stamp = {637000000000000123LL, SerialDateTime::Kind::Utc};
    p.big = -9000000000000000001LL;
    p.empty = "";
    // Includes a negative number and the largest 32-bit integer.
    p.levels = {1, -2, 2147483647};
    // "a" occurs three times, with an empty text among them, and tags repeats "b" from here.
    // Repeated texts within one collection and across two must come out as the platform stores
    // them.
    p.names = {"a", "b", "a", "", "a"};
    p.building.targetPartIdx = 9;
    p.offset.x = 3.0f;
    for (int i = 0; i < 5; ++i) p.counts.push_back(i * i);
    p.tags = {"b", "tag", "tag"};
    p.rows = NumRows();
    p.gold = Big("5");
    p.turn.w = 1.0f;
    p.speeds = {0.25f};
    return p;
}

/// One sample graph: the C++ writer's bytes, and a check that reads bytes back as the sample.
struct Graph {
    // Also the file name in both exchange folders, the first word of the peer's verdict and part
    // of the test name, so it must be unique and hold no spaces.
    std::string name;
    std::function<std::vector<std::uint8_t>()> write;
    /// "" when the bytes read as the sample and write back as the same bytes; otherwise why not.
    std::function<std::string(std::span<const std::uint8_t>)> check;
};

// T needs a default constructor, an equality, and support by SerializeUtil. The build function is
// called anew for every write and every check, so it must return the same value each time.
template <class T>
Graph MakeGraph(std::string name, std::function<T()> build) {
    Graph graph;
    graph.name = std::move(name);
    // Captured by value, because the closure outlives this call.
    graph.write = [build] { return BaseFramework::SerializeUtil::SerializeToBinary(build()); };
    graph.check = [build](std::span<const std::uint8_t> bytes) -> std::string {
        // Declared outside the try block, as it is compared after it. Members the data lacks keep
        // their initial values.
        T read;
        try {
            // The catch below takes every standard exception, not just FormatError. The text after
            // "read failed: " is what lets the tests tell them apart.
            read = BaseFramework::SerializeUtil::Deserialize<T>(bytes);
        } catch (const std::exception& e) {
            return std::string("read failed: ") + e.what();
        }
        if (!(read == build())) return "the fields read differ from the sample";
        // Equal fields do not prove equal bytes: unknown members, for example, are skipped by the
        // reader. Writing the object again catches that.
        auto again = BaseFramework::SerializeUtil::SerializeToBinary(read);
        // With both end iterators given, differing lengths count as a difference too and neither
        // range is overrun.
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) return "written back, the bytes differ";
        return "";
    };
    return graph;
}

/// A device record whose texts hold ill-formed UTF-8 (cut characters, an encoded surrogate, an
/// overlong form, a value past U+10FFFF, stray continuation bytes); the platform can only hold
/// them as the repaired texts of DeviceInfoRepaired, which is what must be written.
inline DeviceInfo DeviceInfoBroken() {
    DeviceInfo d;
    // E6 opens a character of three bytes and BC continues it, but the third is absent. Such a cut
    // start is replaced as one unit, so a single U+FFFD results.
    d.udid = "ab\xE6\xBC";
    // An encoded surrogate: A0 may not follow ED, so the three bytes do not form even a valid
    // beginning and are replaced one by one.
    d.af_id = "\xED\xA0\x80x";
    d.idfa = "ab\xE6";
    // C0 can never start a character, and 90 may not follow F4, so nothing here joins up: two
    // replacements before the slash and four after it.
    d.mac = "\xC0\xAF/\xF4\x90\x80\x80";
    // Three cut characters in a row give one replacement each, and each stray continuation byte
    // one more. The literal is split because a hex escape would swallow a following b, c or d as
    // another digit.
    d.imei = "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d";
    // Valid characters of two and three bytes have to pass unchanged beside the one bad byte.
    d.android_id = "\u00e9\u6f22\u5b57-id\xFF";
    d.Key("BePVID_DeviceInfo");
    return d;
}

// The texts expected for DeviceInfoBroken, field by field. The number of replacement characters
// matters as much as their place, because the written bytes are compared; change the two functions
// together.
inline DeviceInfo DeviceInfoRepaired() {
    DeviceInfo d;
    d.udid = "ab\uFFFD";
    d.af_id = "\uFFFD\uFFFD\uFFFDx";
    d.idfa = "ab\uFFFD";
    d.mac = "\uFFFD\uFFFD/\uFFFD\uFFFD\uFFFD\uFFFD";
    d.imei = "a\uFFFD\uFFFD\uFFFD" "b\uFFFD" "c\uFFFD\uFFFD" "d";
    d.android_id = "\u00e9\u6f22\u5b57-id\uFFFD";
    d.Key("BePVID_DeviceInfo");
    return d;
}

/// Every sample graph, in the order of the peer's list.
inline const std::vector<Graph>& AllGraphs() {
    // Built on the first call and then shared. A local static also works while tests are being
    // registered, before main, where a global in another source file might not exist yet.
    static const std::vector<Graph> graphs = [] {
        std::vector<Graph> all;
        all.push_back(MakeGraph<CounterInfo>("CounterInfo", Counter));
        // Only the key is set, so this sample pins down how zeros, false and an untouched BigInt
        // are written.
        all.push_back(MakeGraph<CounterInfo>("CounterInfoDefault", [] {
            CounterInfo c;
            c.Key("BePVID_CounterInfo");
            return c;
        }));
        all.push_back(MakeGraph<UserInfo>("UserInfo", [] {
            UserInfo u;
            // The leading zeros belong to the stored text and must come back.
            u.Gold = Big("007");
            u.CollectedNum = 17;
            u.Key("BePVID_UserInfo");
            return u;
        }));
        all.push_back(MakeGraph<SettingInfo>("SettingInfo", [] {
            SettingInfo s;
            s.isSoundOn(false);
            s.Key("BePVID_SettingInfo");
            return s;
        }));
        all.push_back(MakeGraph<TimeInfo>("TimeInfo", [] {
            TimeInfo t;
            t.lastLoginTime = {638400000000000000LL, SerialDateTime::Kind::Utc};
            // Another kind than the Utc above, so the kind has to be stored along with the time.
            t.lastSignTime = {630000000000000000LL, SerialDateTime::Kind::Unspecified};
            t.Key("BePVID_TimeInfo");
            return t;
        }));
        all.push_back(MakeGraph<DeviceInfo>("DeviceInfo", [] {
            DeviceInfo d;
            d.udid = "a1b2c3";
            d.mac = "00:11:22:33:44:55";
            d.android_id = "\u00e9\u6f22\u5b57-id";
            d.Key("BePVID_DeviceInfo");
            return d;
        }));
        all.push_back(MakeGraph<VersionInfo>("VersionInfo", [] {
            VersionInfo v;
            v.firstVersionName = "1.0.3";
            v.firstVersionCode = 103;
            v.versionName = "1.0.3";
            v.versionCode = 103;
            v.Key("BePVID_VersionInfo");
            return v;
        }));
        all.push_back(MakeGraph<AccountInfo>("AccountInfo", [] {
            AccountInfo a;
            a.nickname = "Player_4821";
            a.Key("BePVID_AccountInfo");
            return a;
        }));
        all.push_back(MakeGraph<BigInt>("BigInt", [] { return Big("999999999999999999999999", true); }));
        // No digits and the null flag set: an object that is present but stands for null.
        all.push_back(MakeGraph<BigInt>("BigIntNull", [] { return Big(std::nullopt, false, true); }));
        all.push_back(MakeGraph<BuildingSerialData>("BuildingSerialData", [] { return BuildingSerialData{2, 7}; }));
        // A negative component and 0.001, which has no exact binary form, so the float's bits must
        // be kept as they are.
        all.push_back(MakeGraph<Vector3Serializer>("Vector3Serializer", [] { return Vector3Serializer(engine::Vec3(1.5f, -2.25f, 0.001f)); }));
        all.push_back(MakeGraph<Vector3Serializer>("Vector3SerializerNull", [] { return Vector3Serializer(true); }));
        all.push_back(MakeGraph<QuaternionSerializer>("QuaternionSerializer", [] {
            return QuaternionSerializer(engine::Quat(0.1f, 0.2f, 0.3f, 0.927f));
        }));
        all.push_back(MakeGraph<MapBean>("MapBean", [] { return MapBean{3, 1, 2, "1500", "250", "12", 30}; }));
        all.push_back(MakeGraph<AtkPowerBean>("AtkPowerBean", [] { return AtkPowerBean{0, "100", "5"}; }));
        all.push_back(MakeGraph<AtkSpdBean>("AtkSpdBean", [] { return AtkSpdBean{0, "200", 1.0f}; }));
        all.push_back(MakeGraph<AtkNumBean>("AtkNumBean", [] { return AtkNumBean{0, "300", 1}; }));
        all.push_back(MakeGraph<std::vector<MapBean>>("MapBeanList", [] { return MapRows(100); }));
        // An empty list is still a complete graph and must not be confused with no data.
        all.push_back(MakeGraph<std::vector<MapBean>>("MapBeanListEmpty", [] { return std::vector<MapBean>(); }));
        all.push_back(MakeGraph<std::vector<AtkPowerBean>>("AtkPowerBeanList", [] {
            std::vector<AtkPowerBean> rows;
            // Row 2 is {2, "900", "15"}: 100 * 3 * 3 and 5 * 3.
            for (int i = 0; i < 12; ++i) rows.push_back({i, std::to_string(100 * (i + 1) * (i + 1)), std::to_string(5 * (i + 1))});
            return rows;
        }));
        all.push_back(MakeGraph<std::vector<AtkSpdBean>>("AtkSpdBeanList", [] {
            // One time for each of the six rows; the loop below must not run past this table.
            const float times[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
            std::vector<AtkSpdBean> rows;
            for (int i = 0; i < 6; ++i) rows.push_back({i, std::to_string(200 * (i + 1)), times[i]});
            return rows;
        }));
        all.push_back(MakeGraph<std::vector<AtkNumBean>>("AtkNumBeanList", NumRows));
        all.push_back(MakeGraph<SerialProbe>("SerialProbe", Probe));
        // Written from the broken texts; read back (on either side) as the repaired ones.
        Graph broken = MakeGraph<DeviceInfo>("DeviceInfoBrokenText", DeviceInfoRepaired);
        // Only the writer is replaced. The check still expects the repaired record and writes that
        // back, so it passes only if the broken texts were already repaired when first written.
        broken.write = [] { return BaseFramework::SerializeUtil::SerializeToBinary(DeviceInfoBroken()); };
        all.push_back(std::move(broken));
        return all;
    }();
    return graphs;
}

}  // namespace SerialGraphs
