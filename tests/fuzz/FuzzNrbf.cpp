// libFuzzer target: the binary graph reader, for every root shape the game reads. Whatever the
// input, reading ends in a value or a FormatError; a value read must write and read again to
// the same bytes.
#include <cstdint>
#include <span>

#include "tests/data/serialize/SerialGraphs.h"

namespace {

using BaseFramework::FormatError;
using BaseFramework::SerializeUtil;

template <class T>
void ReadAs(std::span<const std::uint8_t> bytes) {
    T value;
    try {
        value = SerializeUtil::Deserialize<T>(bytes);
    } catch (const FormatError&) {
        return;
    }
    auto once = SerializeUtil::SerializeToBinary(value);
    auto twice = SerializeUtil::SerializeToBinary(SerializeUtil::Deserialize<T>(once));  // must not throw
    if (once != twice) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    ReadAs<SerialGraphs::CounterInfo>(bytes);
    ReadAs<SerialGraphs::DeviceInfo>(bytes);
    ReadAs<SerialGraphs::TimeInfo>(bytes);
    ReadAs<BigInt>(bytes);
    ReadAs<SerialGraphs::BuildingSerialData>(bytes);
    ReadAs<std::vector<SerialGraphs::MapBean>>(bytes);
    ReadAs<std::vector<SerialGraphs::AtkSpdBean>>(bytes);
    ReadAs<SerialGraphs::SerialProbe>(bytes);
    return 0;
}
