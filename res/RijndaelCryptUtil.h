#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BaseFramework {

/// AES (128-bit blocks) in ECB mode with PKCS#7 padding over whole messages: the cipher of the
/// asset bundles. A key text is taken as its UTF-8 bytes; an empty key text means M_KEY. A
/// failure (a key of the wrong length, input that is not whole blocks, bad padding from a
/// wrong key or a damaged file, text that is not Base64) writes one line tagged TAG and gives
/// an empty result.
class RijndaelCryptUtil {
public:
    static constexpr const char* TAG = "RijndaelCryptUtil";
    /// The bundles' key: the build setting SIEGEWORKS_BUNDLE_KEY (32 ASCII characters).
    static constexpr std::string_view M_KEY = SIEGEWORKS_BUNDLE_KEY;
    static_assert(M_KEY.size() == 32, "SIEGEWORKS_BUNDLE_KEY must be 32 characters (an AES-256 key)");

    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> data, std::string_view key);
    /// The UTF-8 bytes of `text`, encrypted, as Base64 text.
    static std::string Encrypt(std::string_view text, std::string_view key);
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> data, std::string_view key);
    /// Base64 text decrypted, as UTF-8 text.
    static std::string Decrypt(std::string_view text, std::string_view key);

    /// Decryption that leaves the reporting to the caller: nothing, with the reason in `error`.
    static std::optional<std::string> TryDecrypt(std::string_view data, std::string_view key, std::string& error);

private:
    static std::string_view KeyOrDefault(std::string_view key) { return key.empty() ? M_KEY : key; }
};

}  // namespace BaseFramework
