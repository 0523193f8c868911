// libFuzzer target: the strict Base64 decoder. A text it accepts is canonical (encoding its
// bytes gives the text back), and every byte string survives encoding and decoding.
#include <cstdint>
#include <string_view>

#include "data/serialize/Base64.h"
#include "data/serialize/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto bytes = BaseFramework::Base64::Decode(text);
        if (BaseFramework::Base64::Encode(bytes) != text) __builtin_trap();
    } catch (const BaseFramework::FormatError&) {
    }
    std::span<const std::uint8_t> raw(data, size);
    auto back = BaseFramework::Base64::Decode(BaseFramework::Base64::Encode(raw));
    if (!std::equal(back.begin(), back.end(), raw.begin(), raw.end())) __builtin_trap();
    return 0;
}
