// The bundle cipher against published AES-256 vectors, round trips of every padding case, and
// the failures that must give one tagged line and an empty result.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "res/RijndaelCryptUtil.h"
#include "ResFixture.h"

using BaseFramework::RijndaelCryptUtil;
using engine::LogSeverity;

namespace {

// Checks an AES-256 cipher with known key, plain and cipher triples, with round trips at lengths
// around the 16-byte block, and with a table of inputs that must fail. Hex turns the written
// vectors into bytes. Both the byte form and the text form, which passes through Base64, are used.
// The failure table holds functions that build the damaged input, so the cipher runs inside a
// test, where a log capture counts the error lines.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    // The bound i + 1 keeps an odd last digit from being read as a pair: "0a1" gives the single
    // byte 10.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The last three fields are hex text: 64 digits for a 32-byte key, 32 digits for each 16-byte
// block.
struct Vector {
    const char* source;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C.3 and SP 800-38A F.1.5 (ECB-AES256.Encrypt), one block each.
const Vector VECTORS[] = {
    {"FIPS-197 C.3", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"SP800-38A block 1", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "6bc1bee22e409f96e93d7e117393172a", "f3eed1bdb5d2a03c064b5a7e3db181f8"},
    {"SP800-38A block 2", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "ae2d8a571e03ac9c9eb76fac45af8e51", "591ccb10d410ed26dc5ba74a31362870"},
    {"SP800-38A block 3", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "30c81c46a35ce411e5fbc1191a0a52ef", "b6ed21b99ca6f4f9f153e7b1beafed1d"},
    {"SP800-38A block 4", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f69f2445df4f9b17ad2b417be66c3710", "23304b7a39f9f3ff067d8d8f9e24ecc7"},
};

TEST(RijndaelCryptUtil, MatchesPublishedVectors) {
    for (const Vector& v : VECTORS) {
        SCOPED_TRACE(v.source);
        std::vector<uint8_t> key = Hex(v.key), plain = Hex(v.plain), expected = Hex(v.cipher);
        std::vector<uint8_t> cipher = RijndaelCryptUtil::Encrypt(plain, key);
        // A whole block of input gets a whole block of padding after it.
        ASSERT_EQ(cipher.size(), 32u);
        // Just the first 16 bytes are compared, since the second block enciphers the padding,
        // which the vectors do not cover.
        EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 16), expected);
        EXPECT_EQ(RijndaelCryptUtil::Decrypt(cipher, key), plain);
    }
    // The four SP 800-38A blocks as one message: ECB enciphers each block alone.
    std::vector<uint8_t> key = Hex(VECTORS[1].key), plain, expected;
    // Starts at 1 because entry 0 uses another key; entries 1 to 4 share one.
    for (int i = 1; i <= 4; ++i) {
        auto p = Hex(VECTORS[i].plain), c = Hex(VECTORS[i].cipher);
        plain.insert(plain.end(), p.begin(), p.end());
        expected.insert(expected.end(), c.begin(), c.end());
    }
    std::vector<uint8_t> cipher = RijndaelCryptUtil::Encrypt(plain, key);
    // Four blocks make 64 bytes, and the padding block after them makes 80.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 64), expected);
}

TEST(RijndaelCryptUtil, RoundTripsEveryPaddingLength) {
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> data(n);
        // Gives 11, 48, 85 and so on, wrapping at 256, so neighbouring blocks differ and lost or
        // swapped bytes would show.
        for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> cipher = RijndaelCryptUtil::Encrypt(data, "");
        // Padding is added even to whole blocks: 0 and 15 bytes give 16, while 16 bytes give 32.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(RijndaelCryptUtil::Decrypt(cipher, ""), data);
        // The empty key text is the built-in key.
        EXPECT_EQ(RijndaelCryptUtil::Decrypt(cipher, RijndaelCryptUtil::M_KEY), data);
    }
}

TEST(RijndaelCryptUtil, TextFormsGoThroughBase64AndUtf8) {
    // The literal is split after \x9F because the following "e" is a hex digit and would be read
    // as part of the escape.
    const std::string text = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x94 siege";
    std::string base64 = RijndaelCryptUtil::Encrypt(text, std::string_view("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(base64.size() % 4, 0u);
    // Line breaks are outside this alphabet too, so the Base64 must come as one unbroken run.
    EXPECT_EQ(base64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    EXPECT_EQ(RijndaelCryptUtil::Decrypt(base64, std::string_view("0123456789abcdef0123456789abcdef")), text);
    restest::LogLines log;
    // A wrong key normally ends in bad padding and an empty result; the check asks just that the
    // original text does not come back.
    EXPECT_NE(RijndaelCryptUtil::Decrypt(base64, std::string_view("")), text) << "another key";
}

struct FailureCase {
    const char* name;
    std::vector<uint8_t> (*cipher)();
    const char* key;
    const char* reason;
};

// 40 bytes are padded with 8 more, so the result is three blocks, 48 bytes. The damage in the
// table is measured against that size.
std::vector<uint8_t> Sample() {
    std::vector<uint8_t> data(40);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    return RijndaelCryptUtil::Encrypt(data, "");
}

class CryptFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CryptFailures, GiveOneTaggedLineAndNothing) {
    const FailureCase& c = GetParam();
    restest::LogLines log;
    std::vector<uint8_t> cipher = c.cipher();
    EXPECT_TRUE(RijndaelCryptUtil::Decrypt(cipher, std::string_view(c.key)).empty());
    // Taken together the two counts mean that one tagged error is logged and that one error names
    // the expected reason.
    EXPECT_EQ(log.Count(LogSeverity::Error, "[RijndaelCryptUtil]"), 1);
    EXPECT_EQ(log.Count(LogSeverity::Error, c.reason), 1);
}

// Cutting 5 of the 48 bytes leaves 43, which is no multiple of 16. Cutting 16 leaves two good
// blocks, but the plain text then ends in the data byte 31, which cannot be a padding length of 1
// to 16. Changing the last cipher byte garbles the whole final block, padding included.
INSTANTIATE_TEST_SUITE_P(Table, CryptFailures, ::testing::Values(
    FailureCase{"WrongKey", Sample, "another key of thirty-two bytes!", "bad padding"},
    FailureCase{"CutMidBlock", [] { auto c = Sample(); c.resize(c.size() - 5); return c; }, "", "whole number of 16-byte blocks"},
    FailureCase{"CutAtABlock", [] { auto c = Sample(); c.resize(c.size() - 16); return c; }, "", "bad padding"},
    FailureCase{"DamagedLastBlock", [] { auto c = Sample(); c.back() ^= 0x5A; return c; }, "", "bad padding"},
    FailureCase{"Empty", [] { return std::vector<uint8_t>(); }, "", "no bytes"},
    FailureCase{"ShortKey", Sample, "short", "key of 5 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RijndaelCryptUtil, TextThatIsNotBase64GivesOneLine) {
    restest::LogLines log;
    EXPECT_EQ(RijndaelCryptUtil::Decrypt(std::string_view("not base64!"), std::string_view("")), "");
    EXPECT_EQ(log.Count(LogSeverity::Error, "[RijndaelCryptUtil] cannot decrypt: the text is not Base64"), 1);
}

}  // namespace
