/*
 * Turns a text into the hex form of its SHA-1 or MD5 digest. The pointer overloads catch null and
 * pass everything else to the string_view overloads, where the engine makes the digest; both kinds
 * of failure write an engine error line and return an empty string.
 */
#include "platform/HashUtil.h"

#include "engine/core/Log.h"
#include "engine/crypto/Digest.h"

namespace BaseFramework {
namespace {

// Writes the high four bits first, so the byte 0xAF becomes "AF". Elements must be unsigned: a
// negative one would index before DIGITS.
template <class Bytes>
std::string Hex(const Bytes& bytes) {
    static const char* DIGITS = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 0x0F];
    }
    return text;
}

void Failed(const char* operation, const char* why) {
    engine::EngineLog::Error(std::string("[HashUtil] [") + operation + "] " + why);
}

constexpr const char* NULL_TEXT = "Value cannot be null. (Parameter 'str')";
constexpr const char* NO_DIGEST = "the digest could not be made";

}  // namespace

std::string HashUtil::GetSHA1Hash(std::string_view str) {
    auto digest = engine::Sha1(str);
    if (!digest) {
        Failed("GetSHA1Hash", NO_DIGEST);
        return {};
    }
    return Hex(*digest);
}

std::string HashUtil::GetSHA1Hash(const char* str) {
    // Null has to be caught before the view is built, because a string_view made from a null
    // pointer is undefined behaviour.
    if (!str) {
        Failed("GetSHA1Hash", NULL_TEXT);
        return {};
    }
    return GetSHA1Hash(std::string_view(str));
}

std::string HashUtil::GetMD5Hash(std::string_view str) {
    auto digest = engine::Md5(str);
    if (!digest) {
        Failed("GetMD5Hash", NO_DIGEST);
        return {};
    }
    return Hex(*digest);
}

std::string HashUtil::GetMD5Hash(const char* str) {
    if (!str) {
        Failed("GetMD5Hash", NULL_TEXT);
        return {};
    }
    return GetMD5Hash(std::string_view(str));
}

}  // namespace BaseFramework
