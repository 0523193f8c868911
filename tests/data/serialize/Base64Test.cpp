/*
 * Checks the Base64 codec in three ways: known pairs in both directions, a round trip of every
 * byte value, and texts the decoder must refuse with FormatError. The pairs and the refused texts
 * are parameters of two small fixtures, so a new case is one more entry in a list.
 */
#include <gtest/gtest.h>

#include "data/serialize/Base64.h"
#include "data/serialize/FormatError.h"

namespace {

using BaseFramework::Base64;
using BaseFramework::FormatError;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct KnownCase {
    const char* plain;
    const char* encoded;
};

class Base64Known : public ::testing::TestWithParam<KnownCase> {};

TEST_P(Base64Known, EncodesAndDecodes) {
    const auto& c = GetParam();
    EXPECT_EQ(Base64::Encode(Bytes(c.plain)), c.encoded);
    EXPECT_EQ(Base64::Decode(c.encoded), Bytes(c.plain));
}

// The plain texts grow from zero to six bytes and so meet each ending twice: "f" needs two padding
// signs, "fo" one, "foo" none.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Known,
                         ::testing::Values(KnownCase{"", ""}, KnownCase{"f", "Zg=="}, KnownCase{"fo", "Zm8="},
                                           KnownCase{"foo", "Zm9v"}, KnownCase{"foob", "Zm9vYg=="},
                                           KnownCase{"fooba", "Zm9vYmE="}, KnownCase{"foobar", "Zm9vYmFy"}));

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    // The counter is an int because a std::uint8_t wraps from 255 to 0 and would never end the
    // loop.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    std::string text = Base64::Encode(all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

class Base64Rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64Rejects, NonCanonicalText) { EXPECT_THROW(Base64::Decode(GetParam()), FormatError); }

// "Zh==" fails on its unused bits: h is 100001, and the last four bits must be zero, as in "Zg==".
INSTANTIATE_TEST_SUITE_P(Strict, Base64Rejects,
                         ::testing::Values("Zg", "Zg=", "Zm9vY", "Zh==", "Zm9=", "Z===", "====", "=Zm9", "Zg==Zg==",
                                           "Zm9v\n", "Zm 9v", "Zm9v\r\nYmFy", "Zm-v", "Zm_v", "Zm9v====",
                                           "Zm\x80v"));

}  // namespace
