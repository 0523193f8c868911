#pragma once
#include <string>
#include <string_view>

namespace BaseFramework {

/// SHA-1 and MD5 of texts, as upper-case hexadecimal.
class HashUtil {
public:
    /// 40 upper-case hex digits of the SHA-1 of the text's UTF-8 bytes; "" (and an engine error
    /// line "[HashUtil] [GetSHA1Hash] ...") on failure or for an absent (null) text.
    static std::string GetSHA1Hash(std::string_view str);
    static std::string GetSHA1Hash(const char* str);
    /// 32 upper-case hex digits of the MD5; "" (and "[HashUtil] [GetMD5Hash] ...") on failure.
    static std::string GetMD5Hash(std::string_view str);
    static std::string GetMD5Hash(const char* str);
};

}  // namespace BaseFramework
