// The serializable types of the game as the platform declares them, compiled into the library
// whose name the C++ side writes into its records.
using System;
using System.Collections.Generic;

[Serializable]
public struct BigInt {
    public string value;
    public bool isNegative;
    public bool isNull;
    public BigInt(string digits, bool negative) { value = digits; isNegative = negative; isNull = false; }
}

public interface IConfigBean { }

[Serializable]
public class MapBean : IConfigBean {
    public int ID; public int MapID; public int SceneID; public string GoldNum; public string HP; public string Price; public int CollectNum;
    public MapBean(int id, int mapID, int sceneID, string goldNum, string hp, string price, int collectNum) {
        ID = id; MapID = mapID; SceneID = sceneID; GoldNum = goldNum; HP = hp; Price = price; CollectNum = collectNum;
    }
}

[Serializable]
public class AtkPowerBean : IConfigBean {
    public int ID; public string Price; public string PowerVal;
    public AtkPowerBean(int id, string price, string powerVal) { ID = id; Price = price; PowerVal = powerVal; }
}

[Serializable]
public class AtkSpdBean : IConfigBean {
    public int ID; public string Price; public float SpdIntervalTime;
    public AtkSpdBean(int id, string price, float spdIntervalTime) { ID = id; Price = price; SpdIntervalTime = spdIntervalTime; }
}

[Serializable]
public class AtkNumBean : IConfigBean {
    public int ID; public string Price; public int NumVal;
    public AtkNumBean(int id, string price, int numVal) { ID = id; Price = price; NumVal = numVal; }
}

[Serializable]
public abstract class PlayerDataInfo {
    protected string prefsKey;
    public string Key { get { return prefsKey; } set { prefsKey = value; } }
}

[Serializable]
public abstract class PlayerDataInfo<T> : PlayerDataInfo where T : PlayerDataInfo<T>, new() {
    private static T _instance;
    public static T Shared { get { return _instance; } }
}

[Serializable]
public class CounterInfo : PlayerDataInfo<CounterInfo> {
    public int locationID;
    public BigInt atkPower;
    private int atkPowerLv;
    public float atkSpd;
    private int atkSpdLv;
    public int atkNum;
    private int atkNumLv;
    public int guideStep;
    public bool removedAD;
    public long leaveTime;
    public int atkPowerLevel { get { return atkPowerLv; } set { atkPowerLv = value; } }
    public int atkSpeedLevel { get { return atkSpdLv; } set { atkSpdLv = value; } }
    public int atkNumLevel { get { return atkNumLv; } set { atkNumLv = value; } }
}

[Serializable]
public class UserInfo : PlayerDataInfo<UserInfo> {
    public BigInt Gold;
    public int CollectedNum;
}

[Serializable]
public class SettingInfo : PlayerDataInfo<SettingInfo> {
    private bool _isMusicOn = true;
    private bool _isSoundOn = true;
    private bool _isVibratorOn = true;
    public bool isMusicOn { get { return _isMusicOn; } set { _isMusicOn = value; } }
    public bool isSoundOn { get { return _isSoundOn; } set { _isSoundOn = value; } }
    public bool isVibratorOn { get { return _isVibratorOn; } set { _isVibratorOn = value; } }
}

[Serializable]
public class TimeInfo : PlayerDataInfo<TimeInfo> {
    public DateTime lastLoginTime;
    public DateTime lastQuitTime;
    public DateTime lastSignTime;
}

[Serializable]
public class DeviceInfo : PlayerDataInfo<DeviceInfo> {
    public string udid = "";
    public string af_id = "";
    public string idfa = "";
    public string mac = "";
    public string imei = "";
    public string android_id = "";
}

[Serializable]
public class VersionInfo : PlayerDataInfo<VersionInfo> {
    public string firstVersionName = "";
    public int firstVersionCode = -1;
    public string versionName = "0.0.0";
    public int versionCode = 0;
}

[Serializable]
public class AccountInfo : PlayerDataInfo<AccountInfo> {
    public string nickname;
}

[Serializable]
public class BuildingSerialData {
    public int targetPartIdx;
    public int targetNodeIdx;
}

namespace BaseFramework {
    [Serializable]
    public struct Vector3Serializer {
        public bool isNull;
        public float x;
        public float y;
        public float z;
    }

    [Serializable]
    public struct QuaternionSerializer {
        public float x;
        public float y;
        public float z;
        public float w;
    }
}

// Not a game type: one graph that holds every other record kind the format has for us.
[Serializable]
public class SerialProbe {
    public double ratio;
    public DateTime stamp;
    public long big;
    public string nothing;
    public string empty;
    public int[] levels;
    public string[] names;
    public BuildingSerialData building;
    public BaseFramework.Vector3Serializer offset;
    public List<int> counts;
    public List<string> tags;
    public List<AtkNumBean> rows;
    public BigInt gold;
    public BaseFramework.QuaternionSerializer turn;
    public List<float> speeds;
}
