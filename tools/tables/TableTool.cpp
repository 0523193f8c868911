// Turns the designer CSVs of the configuration tables into the binary tables the game loads:
//     siegeworks_tables <csv folder> <output folder>
// reads <csv folder>/<Type>.csv and writes <output folder>/<Type>.bytes for each record type.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/config/ConfigBeans.h"
#include "data/config/ConfigCsv.h"
#include "data/serialize/SerializeUtil.h"

namespace fs = std::filesystem;

namespace {

template <class T>
void Build(const fs::path& csvFolder, const fs::path& outFolder, const std::string& type) {
    const fs::path csv = csvFolder / (type + ".csv");
    std::ifstream in(csv, std::ios::binary);
    if (!in) throw ConfigCsvError(csv.string() + ": cannot read the file");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<T> rows = ConfigCsv::Read<T>(text, csv.string());
    const std::vector<std::uint8_t> bytes = BaseFramework::SerializeUtil::SerializeToBinary(rows);

    // Written beside the target and renamed over it, so a failed build never leaves half a table.
    const fs::path out = outFolder / (type + ".bytes");
    const fs::path temporary = outFolder / (type + ".bytes.tmp");
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw ConfigCsvError(temporary.string() + ": cannot write the file");
    }
    fs::rename(temporary, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <csv folder> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path csvFolder = argv[1];
        const fs::path outFolder = argv[2];
        fs::create_directories(outFolder);
        Build<MapBean>(csvFolder, outFolder, "MapBean");
        Build<AtkPowerBean>(csvFolder, outFolder, "AtkPowerBean");
        Build<AtkSpdBean>(csvFolder, outFolder, "AtkSpdBean");
        Build<AtkNumBean>(csvFolder, outFolder, "AtkNumBean");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
