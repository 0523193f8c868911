// The sample graphs, value for value the same as the C++ test's (SerialGraphs.h). Texts that are
// computed are interned, so that equal texts are one object, as they are in the C++ writer.
using System;
using System.Collections.Generic;

public static class Graphs {
    public static readonly string[] Names = {
        "CounterInfo", "CounterInfoDefault", "UserInfo", "SettingInfo", "TimeInfo", "DeviceInfo", "VersionInfo",
        "AccountInfo", "BigInt", "BigIntNull", "BuildingSerialData", "Vector3Serializer", "Vector3SerializerNull",
        "QuaternionSerializer", "MapBean", "AtkPowerBean", "AtkSpdBean", "AtkNumBean", "MapBeanList",
        "MapBeanListEmpty", "AtkPowerBeanList", "AtkSpdBeanList", "AtkNumBeanList", "SerialProbe",
        "DeviceInfoBrokenText",
    };

    static string S(string text) { return string.Intern(text); }

    public static CounterInfo Counter() {
        var c = new CounterInfo();
        c.locationID = 4;
        c.atkPower = new BigInt("0012345678901234567890", true);
        c.atkPowerLevel = 3;
        c.atkSpd = 0.85f;
        c.atkSpeedLevel = 2;
        c.atkNum = 3;
        c.atkNumLevel = 2;
        c.guideStep = 5;
        c.removedAD = true;
        c.leaveTime = 63871234567L;
        c.Key = "BePVID_CounterInfo";
        return c;
    }

    public static List<MapBean> MapRows(int count) {
        var rows = new List<MapBean>();
        for (int i = 0; i < count; i++) {
            rows.Add(new MapBean(i, i / 10, i % 5 + 1, S((100 + 50 * i).ToString()), S((10 * (i + 1)).ToString()),
                                 S((i % 7 + 1).ToString()), 20 + i % 3));
        }
        return rows;
    }

    public static List<AtkNumBean> NumRows() {
        var rows = new List<AtkNumBean>();
        for (int i = 0; i < 5; i++) rows.Add(new AtkNumBean(i, S((1000 * (i + 1) * (i + 1)).ToString()), i + 1));
        return rows;
    }

    public static object Build(string name) {
        switch (name) {
            case "CounterInfo": return Counter();
            case "CounterInfoDefault": { var c = new CounterInfo(); c.Key = "BePVID_CounterInfo"; return c; }
            case "UserInfo": { var u = new UserInfo(); u.Gold = new BigInt("007", false); u.CollectedNum = 17; u.Key = "BePVID_UserInfo"; return u; }
            case "SettingInfo": { var s = new SettingInfo(); s.isSoundOn = false; s.Key = "BePVID_SettingInfo"; return s; }
            case "TimeInfo": {
                var t = new TimeInfo();
                t.lastLoginTime = new DateTime(638400000000000000L, DateTimeKind.Utc);
                t.lastSignTime = new DateTime(630000000000000000L, DateTimeKind.Unspecified);
                t.Key = "BePVID_TimeInfo";
                return t;
            }
            case "DeviceInfo": {
                var d = new DeviceInfo();
                d.udid = "a1b2c3";
                d.mac = "00:11:22:33:44:55";
                d.android_id = "\u00e9\u6f22\u5b57-id";
                d.Key = "BePVID_DeviceInfo";
                return d;
            }
            case "DeviceInfoBrokenText": {
                var d = new DeviceInfo();
                d.udid = "ab\uFFFD";
                d.af_id = "\uFFFD\uFFFD\uFFFDx";
                d.idfa = "ab\uFFFD";
                d.mac = "\uFFFD\uFFFD/\uFFFD\uFFFD\uFFFD\uFFFD";
                d.imei = "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd";
                d.android_id = "\u00e9\u6f22\u5b57-id\uFFFD";
                d.Key = "BePVID_DeviceInfo";
                return d;
            }
            case "VersionInfo": {
                var v = new VersionInfo();
                v.firstVersionName = "1.0.3"; v.firstVersionCode = 103; v.versionName = "1.0.3"; v.versionCode = 103;
                v.Key = "BePVID_VersionInfo";
                return v;
            }
            case "AccountInfo": { var a = new AccountInfo(); a.nickname = "Player_4821"; a.Key = "BePVID_AccountInfo"; return a; }
            case "BigInt": return new BigInt("999999999999999999999999", true);
            case "BigIntNull": { var b = new BigInt(); b.isNull = true; return b; }
            case "BuildingSerialData": { var b = new BuildingSerialData(); b.targetPartIdx = 2; b.targetNodeIdx = 7; return b; }
            case "Vector3Serializer": { var v = new BaseFramework.Vector3Serializer(); v.x = 1.5f; v.y = -2.25f; v.z = 0.001f; return v; }
            case "Vector3SerializerNull": { var v = new BaseFramework.Vector3Serializer(); v.isNull = true; return v; }
            case "QuaternionSerializer": { var q = new BaseFramework.QuaternionSerializer(); q.x = 0.1f; q.y = 0.2f; q.z = 0.3f; q.w = 0.927f; return q; }
            case "MapBean": return new MapBean(3, 1, 2, "1500", "250", "12", 30);
            case "AtkPowerBean": return new AtkPowerBean(0, "100", "5");
            case "AtkSpdBean": return new AtkSpdBean(0, "200", 1.0f);
            case "AtkNumBean": return new AtkNumBean(0, "300", 1);
            case "MapBeanList": return MapRows(100);
            case "MapBeanListEmpty": return new List<MapBean>();
            case "AtkPowerBeanList": {
                var rows = new List<AtkPowerBean>();
                for (int i = 0; i < 12; i++) rows.Add(new AtkPowerBean(i, S((100 * (i + 1) * (i + 1)).ToString()), S((5 * (i + 1)).ToString())));
                return rows;
            }
            case "AtkSpdBeanList": {
                float[] times = { 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f };
                var rows = new List<AtkSpdBean>();
                for (int i = 0; i < times.Length; i++) rows.Add(new AtkSpdBean(i, S((200 * (i + 1)).ToString()), times[i]));
                return rows;
            }
            case "AtkNumBeanList": return NumRows();
            case "SerialProbe": {
                var p = new SerialProbe();
                p.ratio = -1234.5678125;
                p.stamp = new DateTime(637000000000000123L, DateTimeKind.Utc);
                p.big = -9000000000000000001L;
                p.nothing = null;
                p.empty = "";
                p.levels = new int[] { 1, -2, 2147483647 };
                p.names = new string[] { "a", "b", "a", "", "a" };
                p.building = new BuildingSerialData();
                p.building.targetPartIdx = 9;
                p.offset.x = 3.0f;
                p.counts = new List<int>();
                for (int i = 0; i < 5; i++) p.counts.Add(i * i);
                p.tags = new List<string>();
                p.tags.Add("b"); p.tags.Add("tag"); p.tags.Add("tag");
                p.rows = NumRows();
                p.gold = new BigInt("5", false);
                p.turn.w = 1.0f;
                p.speeds = new List<float>();
                p.speeds.Add(0.25f);
                return p;
            }
        }
        throw new ArgumentException("unknown graph " + name);
    }
}
