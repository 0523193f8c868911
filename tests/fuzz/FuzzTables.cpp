// libFuzzer target: the CSV and TSV text tables and the designer CSVs of the configuration.
// Every CSV row ends with its empty field, every TSV row joins back to its line, turning a table
// never reads past a row, and a designer CSV is either read or refused with its own error.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/config/ConfigCsv.h"
#include "engine/core/Log.h"
#include "platform/CsvUtil.h"

using namespace BaseFramework;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::EngineLog::SetEchoToStderr(false);
    return 0;
}

template <class T>
static void Designer(std::string_view text) {
    try {
        (void)ConfigCsv::Read<T>(text, "fuzz.csv");
    } catch (const ConfigCsvError&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto rows = CsvUtil::LoadCsv(text)) {
        for (const auto& row : *rows)
            if (row.empty() || !row.back().empty()) __builtin_trap();
        (void)CsvUtil::Row2Column(*rows);
    }
    if (auto rows = TsvUtil::LoadTsv(text)) {
        for (const auto& row : *rows) {
            std::string line;
            for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
            if (line.find_first_of("\r\n") != std::string::npos || text.find(line) == std::string_view::npos)
                __builtin_trap();
        }
        (void)CsvUtil::Row2Column(*rows);
    }
    Designer<MapBean>(text);
    Designer<AtkPowerBean>(text);
    Designer<AtkSpdBean>(text);
    Designer<AtkNumBean>(text);
    return 0;
}
