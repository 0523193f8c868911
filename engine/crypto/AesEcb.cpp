/*
 * Runs a whole message through OpenSSL's AES in ECB mode, with one routine serving both
 * directions. Encrypt goes straight to it, while Decrypt first turns away empty or ragged input.
 * Failures come back as an empty optional, with the reason written to `error`; on success `error`
 * is left as it was.
 */
#include "engine/crypto/AesEcb.h"

#include <algorithm>
#include <memory>

#include <openssl/evp.h>

namespace engine {
namespace {

constexpr size_t BLOCK = 16;

const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: return nullptr;
    }
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// OpenSSL pads and unpads itself; its own padding check is the PKCS#7 one. We still check the
// input's shape first so that the reason given is the real one.
std::optional<std::string> Run(bool encrypt, std::string_view in, std::string_view key, std::string& error) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher) {
        error = "key of " + std::to_string(key.size()) + " bytes (AES takes 16, 24 or 32)";
        return std::nullopt;
    }
    Context ctx(EVP_CIPHER_CTX_new());
    // The IV is null because ECB has none: every block is transformed on its own.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                  nullptr, encrypt ? 1 : 0) != 1) {
        error = "the cipher could not be set up";
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes in give 32 out, and 20
    // give 32 as well.
    std::string out(in.size() + BLOCK, '\0');
    int written = 0;
    int total = 0;
    // EVP takes int lengths; feed large inputs in pieces.
    constexpr size_t PIECE = size_t{1} << 30;
    for (size_t at = 0; at < in.size(); at += PIECE) {
        size_t n = std::min(PIECE, in.size() - at);
        if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written,
                             reinterpret_cast<const unsigned char*>(in.data()) + at, static_cast<int>(n)) != 1) {
            error = "the cipher failed";
            return std::nullopt;
        }
        total += written;
    }
    // Encrypting writes the padded last block here, so an empty plaintext, which skips the loop,
    // still gives 16 bytes. Decrypting checks the padding of the block that the updates held back.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written) != 1) {
        error = "bad padding (a wrong key or a damaged file)";
        return std::nullopt;
    }
    // Cuts off the spare room, and when decrypting also the bytes that the padding took up.
    out.resize(static_cast<size_t>(total + written));
    return out;
}

}  // namespace

std::optional<std::string> AesEcb::Encrypt(std::string_view plain, std::string_view key, std::string& error) {
    return Run(true, plain, key, error);
}

std::optional<std::string> AesEcb::Decrypt(std::string_view cipher, std::string_view key, std::string& error) {
    if (cipher.empty()) {
        error = "no bytes to decrypt";
        return std::nullopt;
    }
    if (cipher.size() % BLOCK != 0) {
        error = "length " + std::to_string(cipher.size()) + " is not a whole number of 16-byte blocks (a cut file)";
        return std::nullopt;
    }
    return Run(false, cipher, key, error);
}

}  // namespace engine
