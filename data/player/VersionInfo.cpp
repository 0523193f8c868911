/*
 * Keeps the record of application versions up to date and compares version texts piece by piece as
 * integers.
 */
#include "data/player/VersionInfo.h"

#include <charconv>

#include "data/serialize/FormatError.h"
#include "engine/core/Application.h"
#include "platform/AndroidNative.h"

void VersionInfo::Refresh() {
    const std::string name = engine::Application::version();
    const std::int32_t code = BaseFramework::AndroidNative::GetVersionCode();
    // Set before the comparison below, so that the save made by OnVersionChange also carries the
    // first version.
    if (firstVersionCode == -1) {
        firstVersionName = name;
        firstVersionCode = code;
    }
    if (name != versionName || code != versionCode) OnVersionChange(versionName, versionCode, name, code);
}

// The old name is passed as a reference to versionName itself, so code that needs it must use it
// before the assignment.
void VersionInfo::OnVersionChange(const std::string&, std::int32_t, const std::string& newVersionName,
                                  std::int32_t newVersionCode) {
    versionName = newVersionName;
    versionCode = newVersionCode;
    Save();
}

namespace {
// An empty text gives one empty piece and "1." gives "1" and "", which PieceValue then refuses.
std::vector<std::string_view> Pieces(std::string_view version) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t dot = version.find('.', start);
        pieces.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return pieces;
        start = dot + 1;
    }
}

long long PieceValue(std::string_view piece, std::string_view version) {
    std::string_view digits = piece;
    // std::from_chars reads a '-' but not a '+', so the plus sign is taken off first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 2147483647LL ||
        value < -2147483648LL)
        throw BaseFramework::FormatError("version '" + std::string(version) + "': '" + std::string(piece) +
                                         "' is not an integer");
    return value;
}
}  // namespace

// "1.10" is above "1.9" because 10 > 9. Pieces are read as the loop reaches them, so a bad piece
// after the first difference goes unnoticed: "2.x" against "1.0" gives 1.
int VersionInfo::VersionCompare(std::string_view version1, std::string_view version2) {
    const auto a = Pieces(version1), b = Pieces(version2);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const long long x = i < a.size() ? PieceValue(a[i], version1) : 0;
        const long long y = i < b.size() ? PieceValue(b[i], version2) : 0;
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}
