// libFuzzer target: the loose date scanner, the exact pattern reader and the writer. Any text
// is either refused or read into a valid reading; a reading written back with the same pattern
// reads back to the same instant.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/DateFormat.h"
#include "platform/DateUtil.h"

using namespace BaseFramework;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "CST-8", 1);
    tzset();
    engine::EngineLog::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    int count = 0;
    if (auto values = DateUtil::getTimeInfoFromString(input, count)) {
        if (count < 3 || count > 7 || (*values)[3] > 24 || (*values)[4] > 60 || (*values)[5] > 60) __builtin_trap();
    }
    const DateTime loose = DateUtil::GetDateTime(input);
    if (loose.ticks < 0 || loose.ticks > DateTime::MAX_TICKS) __builtin_trap();

    // The first line may be a pattern for the rest; the fixed patterns are tried on the whole text.
    const size_t newline = input.find('\n');
    const std::string_view custom = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
    const std::string_view rest = newline == std::string_view::npos ? input : input.substr(newline + 1);
    const std::string_view patterns[] = {custom, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'",
                                         "ddd, dd MMM yyyy HH':'mm':'ss zzz", "yyyy-MM-dd HH:mm:ss", "o"};
    for (std::string_view pattern : patterns) {
        if (pattern.empty()) continue;
        const std::string_view text = pattern == custom ? rest : input;
        auto parsed = DateFormat::ParseExact(text, pattern, DateFormatInfo::Invariant());
        if (!parsed) continue;
        const DateTime& value = parsed->value;
        if (value.ticks < 0 || value.ticks > DateTime::MAX_TICKS) __builtin_trap();
        auto written = DateFormat::Format(value, pattern, DateFormatInfo::Invariant());
        if (!written) __builtin_trap();  // a pattern that reads also writes
        // Patterns that show every field down to the second must read their own text back.
        if (pattern != custom && pattern != "o") {
            auto again = DateFormat::ParseExact(*written, pattern, DateFormatInfo::Invariant());
            if (!again || again->value.ticks != value.ticks) __builtin_trap();
        }
    }
    (void)DateFormat::Format(loose, custom, DateFormatInfo::Invariant());
    (void)DateUtil::GetTimeSpan(input);
    return 0;
}
