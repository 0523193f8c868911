/*
 * Answers the device bridge's named calls with desktop values. The constructor binds each name to
 * a lambda, and those that need gathered data go on to GetUuid, GetMac or GetDeviceInfo. With a
 * data folder, the identifier is read from its file at each call and made anew when the file holds
 * no valid one. Without a folder it lives in _uuid, for this object only.
 */
#include "engine/platform/DeviceCompanion.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/platform/NetworkInterfaces.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Uuid.h"

namespace engine {
namespace {

// Reads at most 64 bytes and cuts the buffer to what arrived, so a missing file gives an empty
// string. Trimming the end takes off the newline that WriteWhole adds.
std::string ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(64, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// Written beside and renamed over, so that a crash never leaves half an identifier.
bool WriteWhole(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // takes its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // A failed open also ends here, since the stream is then already in a failed state; the
        // existing file stays untouched.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

bool AllZero(const std::vector<std::uint8_t>& bytes) {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

}  // namespace

DeviceCompanion::DeviceCompanion() : NativeObject(CLASS_NAME) {
    Define("setContext", [this](NativeObject* context) {
        _context = context;
        return NativeValue{};
    });
    Define("getVersionCode", [](NativeObject*) { return NativeValue{Application::buildNumber()}; });
    Define("getUUID", [this](NativeObject*) { return NativeValue{GetUuid()}; });
    Define("getIMEI", [](NativeObject*) { return NativeValue{std::string()}; });
    Define("getAndroidId", [](NativeObject*) { return NativeValue{std::string()}; });
    Define("getMac", [](NativeObject*) { return NativeValue{GetMac()}; });
    Define("getDeviceInfo", [](NativeObject*) { return NativeValue{GetDeviceInfo()}; });
    Define("requestPermission", [](NativeObject*) { return NativeValue{}; });
}

std::string DeviceCompanion::GetUuid() {
    const std::string& folder = Application::persistentDataPath();
    if (folder.empty()) {
        // Made once and kept, so repeated calls on this object agree.
        if (_uuid.empty()) _uuid = UuidText(NewUuid());
        return _uuid;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / UUID_FILE;
    std::string kept = ReadSmallFile(file);
    if (IsUuidText(kept)) return kept;
    // None yet, or a damaged file: a new identifier replaces it.
    kept = UuidText(NewUuid());
    WriteWhole(file, kept);
    return kept;
}

std::string DeviceCompanion::GetMac() {
    for (const NetworkInterface& item : ListNetworkInterfaces()) {
        if (item.loopback || item.hardwareAddress.empty() || AllZero(item.hardwareAddress)) continue;
        std::string text;
        // Holds a colon, two hex digits and the terminator. Bytes 0x0a and 0x1b become "0a" and
        // ":1b", joined as "0a:1b".
        char pair[4];
        for (size_t i = 0; i < item.hardwareAddress.size(); ++i) {
            std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : ":%02x", item.hardwareAddress[i]);
            text += pair;
        }
        return text;
    }
    return {};
}

std::string DeviceCompanion::GetDeviceInfo() {
    std::string text = "OS: " + SystemInfo::operatingSystem();
    const std::string cpu = SystemInfo::processorType();
    // An empty part is left out together with its label.
    if (!cpu.empty()) text += "; CPU: " + cpu;
    const std::string& gpu = SystemInfo::graphicsDeviceName();
    if (!gpu.empty()) text += "; GPU: " + gpu;
    return text;
}

}  // namespace engine
