// Writes the fuzzers' starting corpora: a few small valid graphs and their Base64 texts.
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/data/serialize/SerialGraphs.h"

int main(int argc, char** argv) {
    // Both output directories are required, the one for raw graphs first and the one for Base64
    // texts second; any other argument count exits with 2 before anything is written.
    if (argc != 3) return 2;
    const std::filesystem::path nrbf = argv[1], base64 = argv[2];
    std::filesystem::create_directories(nrbf);
    std::filesystem::create_directories(base64);
    const std::set<std::string> small = {"CounterInfo", "DeviceInfo", "TimeInfo", "BigIntNull", "BuildingSerialData",
                                         "AtkSpdBeanList", "SerialProbe"};
    for (const auto& graph : SerialGraphs::AllGraphs()) {
        // Graphs are picked by name, so an entry of the set that matches no graph is skipped
        // without a message.
        if (!small.count(graph.name)) continue;
        auto bytes = graph.write();
        std::ofstream(nrbf / graph.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(base64 / graph.name) << BaseFramework::Base64::Encode(bytes);
    }
    auto rows = BaseFramework::SerializeUtil::SerializeToBinary(SerialGraphs::MapRows(3));
    std::ofstream(nrbf / "MapBeanList3", std::ios::binary)
        .write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
    // One padding sign means the last group carries two bytes: a tiny padded text beside the whole
    // graphs.
    std::ofstream(base64 / "short") << "Zm8=";
    return 0;
}
