#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// AES in ECB mode with PKCS#7 padding over a whole message, through OpenSSL. The key's length
/// picks the variant (16, 24 or 32 bytes: AES-128, -192, -256). Plain standard C++ in its
/// interface, so that the bundle builder shares it; failures come back as a reason, not a log line.
class AesEcb {
public:
    /// The ciphertext (always a whole number of 16-byte blocks, at least one); nothing, with the
    /// reason in `error`, for a key of another length.
    static std::optional<std::string> Encrypt(std::string_view plain, std::string_view key, std::string& error);
    /// The plaintext with its padding removed; nothing, with the reason in `error`, when the
    /// input is not a whole number of blocks, is empty, or its padding is not valid PKCS#7
    /// (what a wrong key or a damaged file gives).
    static std::optional<std::string> Decrypt(std::string_view cipher, std::string_view key, std::string& error);
};

}  // namespace engine
