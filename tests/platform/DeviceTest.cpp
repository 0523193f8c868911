/*
 * Exercises the version, device and account records of PlayerData together with the AndroidNative
 * bridge, as they answer on a desktop. The records load on first use, are saved to the key-value
 * store and can be dropped from memory with Forget, which lets a test see what a next run would
 * read. The fixture gives each test an empty data folder and an empty store, and a log capture
 * through which messages are checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/player/PlayerData.h"
#include "data/player/PlayerDataSeams.h"
#include "data/serialize/FormatError.h"
#include "engine/core/Application.h"
#include "engine/platform/DeviceCompanion.h"
#include "engine/platform/Uuid.h"
#include "engine/store/KeyValueStore.h"
#include "platform/AndroidNative.h"
#include "tests/core/pool/LogCapture.h"

using BaseFramework::AndroidNative;
using engine::LogSeverity;

namespace {

class Device : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per process: the cases run side by side.
        dir = std::filesystem::path(::testing::TempDir()) / ("device_test_" + std::to_string(::getpid()));
        // An earlier process with the same number may have left its folder behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        savedPath = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir.string());
        // Records held in memory from an earlier test would otherwise survive the emptied store
        // below.
        PlayerData::Forget();
        PlayerDataSeams::Reset();
        engine::KeyValueStore::Default().DeleteAll();
    }
    void TearDown() override {
        PlayerData::Forget();
        engine::KeyValueStore::Default().DeleteAll();
        // The path is put back before the folder goes, so the application is not left pointing at
        // a removed one.
        engine::Application::SetPersistentDataPath(savedPath);
        std::filesystem::remove_all(dir);
    }
    testsupport::LogCapture log;
    std::filesystem::path dir;
    std::string savedPath;
};

TEST_F(Device, TheVersionRecordTakesThisBuildAtFirstUse) {
    const VersionInfo& version = PlayerData::versionInfo();
    EXPECT_EQ(version.versionName, "1.0.0");
    EXPECT_EQ(version.versionCode, 1);
    EXPECT_EQ(version.firstVersionName, "1.0.0");
    EXPECT_EQ(version.firstVersionCode, 1);
    // Saved, so the next run reads it back unchanged.
    PlayerData::Forget();
    // After Forget this value can no longer come from the record in memory.
    EXPECT_EQ(VersionInfo::instance().versionCode, 1);
}

TEST_F(Device, RefreshKeepsTheFirstVersionAndSavesOnlyAChange) {
    auto& store = engine::KeyValueStore::Default();
    VersionInfo& v = VersionInfo::instance();  // a record made before any refresh
    // A first version code of -1 stands for a first version not recorded yet, so Refresh fills it
    // from the running build.
    v.firstVersionCode = -1;
    v.versionName = "1.0.3";
    v.versionCode = 1;  // the name differs: saved
    v.Refresh();
    EXPECT_EQ(v.firstVersionName, "1.0.0");
    EXPECT_EQ(v.versionName, "1.0.0");
    // A snapshot of the stored text, to detect a later write.
    const std::string saved = store.GetString(v.PrefsKey());
    // Changed in memory only. If the second Refresh saved, 0.9 would reach the store and the
    // snapshot would differ; if it filled the first version again, 0.9 would be lost.
    v.firstVersionName = "0.9";  // not saved by a refresh that finds no change
    v.Refresh();
    EXPECT_EQ(store.GetString(v.PrefsKey()), saved);
    EXPECT_EQ(v.firstVersionName, "0.9");
}

TEST_F(Device, VersionsCompareByTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {{"2.0", "10.0", -1}, {"1.2", "1.2.0", 0}, {"1.10", "1.9", 1},
                          {"1.0.1", "1", 1},   {"0.0.0", "0", 0},   {"3", "3.0.0.1", -1}};
    for (const Case& c : cases) EXPECT_EQ(VersionInfo::VersionCompare(c.a, c.b), c.result) << c.a << " " << c.b;
    // A part that is not a number throws, and so does the empty part between two points.
    EXPECT_THROW(VersionInfo::VersionCompare("1.x", "1.0"), BaseFramework::FormatError);
    EXPECT_THROW(VersionInfo::VersionCompare("1..2", "1.0"), BaseFramework::FormatError);
}

TEST_F(Device, TheBridgeAnswersForTheDesktop) {
    EXPECT_EQ(AndroidNative::GetVersionCode(), 1);
    EXPECT_EQ(AndroidNative::GetIMEI(), "");
    EXPECT_EQ(AndroidNative::GetAndroidId(), "");
    // Has no result to check; it only has to return without throwing.
    AndroidNative::RequestPermission();
    const std::string uuid = AndroidNative::GetUUID();
    EXPECT_TRUE(engine::IsUuidText(uuid)) << uuid;
    EXPECT_EQ(AndroidNative::GetUUID(), uuid);  // kept in the data folder
    std::ifstream kept(dir / engine::DeviceCompanion::UUID_FILE);
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, uuid);
    const std::string mac = AndroidNative::GetMacAddress();
    // A machine may have no address to offer. Otherwise it is six pairs of digits and five
    // separators, 17 characters.
    if (!mac.empty()) {
        EXPECT_EQ(mac.size(), 17u) << mac;
    }
    EXPECT_TRUE(AndroidNative::GetDeviceInfo().starts_with("OS: ")) << AndroidNative::GetDeviceInfo();
    // Asking for getVersionCode as text is refused with an exception, just like an unknown method
    // name.
    EXPECT_THROW(AndroidNative::nativeObj().CallString("getVersionCode"), engine::NativeError);
    EXPECT_THROW(AndroidNative::nativeObj().Call("noSuchMethod"), engine::NativeError);
    EXPECT_TRUE(log.lines.empty());  // the companion writes nothing of its own
}

TEST_F(Device, ADamagedUuidFileIsReplaced) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // companion looks for it.
    std::ofstream(dir / engine::DeviceCompanion::UUID_FILE) << "not-a-uuid";
    engine::DeviceCompanion companion;
    const std::string uuid = companion.CallString("getUUID");
    EXPECT_TRUE(engine::IsUuidText(uuid));
    // The second answer must match the first, so the replacement is kept and not made anew on each
    // call.
    EXPECT_EQ(companion.CallString("getUUID"), uuid);
}

TEST_F(Device, DeviceRefreshFillsTheEmptyIdentifiersAndFinishesAtOnce) {
    DeviceInfo& device = PlayerData::deviceInfo();
    int finished = 0;
    // Dropped here so that the lines checked below come from Refresh alone.
    log.lines.clear();
    // The callback must run inside this call; no frame is stepped and nothing is waited for before
    // the count is checked.
    device.Refresh([&] { ++finished; });
    EXPECT_EQ(finished, 1);  // this platform cannot take the advertising-identifier request
    EXPECT_TRUE(engine::IsUuidText(device.udid));
    EXPECT_EQ(device.imei, "");
    EXPECT_EQ(device.idfa, "");
    const auto lines = log.Texts(LogSeverity::Plain);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[DeviceInfo] android mac = "));
    for (const std::string& l : lines) EXPECT_TRUE(l.starts_with("[DeviceInfo] ")) << l;
    const std::string udid = device.udid;
    // A null callback is accepted.
    device.Refresh(nullptr);
    EXPECT_EQ(device.udid, udid);  // a filled identifier stays
    PlayerData::Forget();
    EXPECT_EQ(PlayerData::deviceInfo().udid, udid);  // and was saved
}

TEST_F(Device, TheHardwareAddressIsHexDigits) {
    const std::string mac = DeviceInfo::GetMacAddress();
    // An empty address passes this loop. The cast matters because the character functions are
    // undefined for negative values, and char may be signed.
    for (char c : mac) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c)) << mac;
    EXPECT_NE(mac, "000000000000");
    EXPECT_EQ(log.Texts(LogSeverity::Plain).back(), "[DeviceInfo] mac address: " + mac);
}

TEST_F(Device, NewAccountsTakeANumericNickname) {
    const std::string nick = PlayerData::accountInfo().nickname;
    ASSERT_FALSE(nick.empty());
    size_t pos = 0;
    // The position stops at the first character that is not part of the number, so comparing it
    // with the length shows that the whole nickname was read. A text without a leading number
    // would throw here.
    std::stoll(nick, &pos);
    EXPECT_EQ(pos, nick.size());
    EXPECT_NE(AccountInfo::GenNickname(), AccountInfo::GenNickname());
}

}  // namespace
