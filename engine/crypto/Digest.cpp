/*
 * Computes SHA-1, SHA-256 and MD5 through one template over OpenSSL's digest calls.
 */
#include "engine/crypto/Digest.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {
namespace {

// N must be the size of the digest that `type` makes: the final call writes that many bytes into
// the array, and the length is compared only afterwards. Any failed step gives nothing, never a
// partly filled digest.
template <size_t N>
std::optional<std::array<std::uint8_t, N>> Digest(const EVP_MD* type, std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<std::uint8_t, N> digest{};
    unsigned int length = 0;
    if (!context || !type || EVP_DigestInit_ex(context.get(), type, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != N)
        return std::nullopt;
    return digest;
}

}  // namespace

std::optional<std::array<std::uint8_t, 20>> Sha1(std::string_view bytes) { return Digest<20>(EVP_sha1(), bytes); }
std::optional<std::array<std::uint8_t, 32>> Sha256(std::string_view bytes) { return Digest<32>(EVP_sha256(), bytes); }
std::optional<std::array<std::uint8_t, 16>> Md5(std::string_view bytes) { return Digest<16>(EVP_md5(), bytes); }

}  // namespace engine
