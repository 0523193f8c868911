/*
 * Adapts byte spans, strings and Base64 text to one AES-ECB engine that works on string views. The
 * Encrypt and Decrypt overloads go through Run, which picks the direction and logs a failure;
 * TryDecrypt calls the engine directly and hands the error text back instead. Overloads with a
 * string key replace an empty key with M_KEY first, while those with a span key pass it on as it
 * is. No state is kept between calls.
 */
#include "res/RijndaelCryptUtil.h"

#include "core/log/Log.h"
#include "data/serialize/Base64.h"
#include "data/serialize/FormatError.h"
#include "engine/crypto/AesEcb.h"

namespace BaseFramework {
namespace {

std::string_view AsText(std::span<const uint8_t> bytes) {
    // The view borrows the bytes without copying them, so their owner must outlive the call that
    // uses it.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<uint8_t> AsBytes(const std::optional<std::string>& text) {
    // A failure and an empty message both become an empty vector here; a caller who must tell them
    // apart when decrypting uses TryDecrypt.
    if (!text) return {};
    return {text->begin(), text->end()};
}

std::optional<std::string> Run(bool encrypt, std::string_view data, std::string_view key) {
    std::string error;
    auto result = encrypt ? engine::AesEcb::Encrypt(data, key, error) : engine::AesEcb::Decrypt(data, key, error);
    if (!result) Log::E(RijndaelCryptUtil::TAG, std::string(encrypt ? "cannot encrypt: " : "cannot decrypt: ") + error);
    return result;
}

}  // namespace

std::vector<uint8_t> RijndaelCryptUtil::Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    return AsBytes(Run(true, AsText(data), AsText(key)));
}

std::vector<uint8_t> RijndaelCryptUtil::Encrypt(std::span<const uint8_t> data, std::string_view key) {
    return AsBytes(Run(true, AsText(data), KeyOrDefault(key)));
}

std::string RijndaelCryptUtil::Encrypt(std::string_view text, std::string_view key) {
    auto cipher = Run(true, text, KeyOrDefault(key));
    if (!cipher) return {};
    return Base64::Encode(std::span(reinterpret_cast<const uint8_t*>(cipher->data()), cipher->size()));
}

std::vector<uint8_t> RijndaelCryptUtil::Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    return AsBytes(Run(false, AsText(data), AsText(key)));
}

std::vector<uint8_t> RijndaelCryptUtil::Decrypt(std::span<const uint8_t> data, std::string_view key) {
    return AsBytes(Run(false, AsText(data), KeyOrDefault(key)));
}

std::string RijndaelCryptUtil::Decrypt(std::string_view text, std::string_view key) {
    std::vector<uint8_t> cipher;
    try {
        cipher = Base64::Decode(text);
    } catch (const FormatError& e) {
        Log::E(TAG, std::string("cannot decrypt: the text is not Base64 (") + e.what() + ")");
        return {};
    }
    return Run(false, AsText(cipher), KeyOrDefault(key)).value_or(std::string());
}

std::optional<std::string> RijndaelCryptUtil::TryDecrypt(std::string_view data, std::string_view key,
                                                         std::string& error) {
    return engine::AesEcb::Decrypt(data, KeyOrDefault(key), error);
}

}  // namespace BaseFramework
