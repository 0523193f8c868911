/*
 * Sends object graphs through the serializer and back, as base64 text or as raw bytes, and
 * compares the result with what was written. Reading back names the expected root type as a
 * template argument, and a graph of another type or text that holds no graph must throw
 * FormatError, while empty input gives a default value. The closing tests cover the vector and
 * quaternion wrappers, which convert from engine types and back.
 */
#include <gtest/gtest.h>

#include "SerialGraphs.h"

namespace {

using BaseFramework::FormatError;
using BaseFramework::SerializeUtil;
using namespace SerialGraphs;

TEST(SerializeUtil, PlayerRecordKeepsEveryFieldThroughText) {
    CounterInfo written = Counter();
    CounterInfo read = SerializeUtil::Deserialize<CounterInfo>(SerializeUtil::SerializeToString(written));
    // BigInt's own == ignores leading zeros: the text itself must survive.
    ASSERT_TRUE(read.atkPower.value.has_value());
    // The text holds digits only; the sign travels separately in isNegative.
    EXPECT_EQ(*read.atkPower.value, "0012345678901234567890");
    EXPECT_TRUE(read.atkPower.isNegative);
    EXPECT_FALSE(read.atkPower.isNull);
    EXPECT_TRUE(read.removedAD);
    EXPECT_EQ(read.Key(), "BePVID_CounterInfo");
    EXPECT_EQ(read.leaveTime, 63871234567LL);
    EXPECT_EQ(read, written);  // the private levels too
}

TEST(SerializeUtil, NullBigIntTextStaysNullAndEmptyStaysEmpty) {
    UserInfo user;
    // A missing value and an empty string are different states, so reading must not turn one into
    // the other.
    user.Gold = Big(std::nullopt, false, true);
    UserInfo read = SerializeUtil::Deserialize<UserInfo>(SerializeUtil::SerializeToString(user));
    EXPECT_FALSE(read.Gold.value.has_value());
    EXPECT_TRUE(read.Gold.isNull);

    user.Gold = Big("");
    read = SerializeUtil::Deserialize<UserInfo>(SerializeUtil::SerializeToString(user));
    ASSERT_TRUE(read.Gold.value.has_value());
    EXPECT_EQ(*read.Gold.value, "");
}

TEST(SerializeUtil, SameObjectGivesSameText) {
    SerialProbe probe = Probe();
    std::string first = SerializeUtil::SerializeToString(probe);
    // The result is dropped on purpose: first owns its characters, so this call can only disturb
    // the writer's own state.
    SerializeUtil::SerializeToString(Counter());  // the writer's buffers are reused in between
    EXPECT_EQ(SerializeUtil::SerializeToString(probe), first);
    EXPECT_EQ(first, BaseFramework::Base64::Encode(SerializeUtil::SerializeToBinary(probe)));
}

TEST(SerializeUtil, EmptyInputGivesTheEmptyValue) {
    // The argument type picks the overload: a string_view is read as base64 text, a span as raw
    // bytes.
    EXPECT_EQ(SerializeUtil::Deserialize<CounterInfo>(std::string_view()), CounterInfo());
    EXPECT_TRUE(SerializeUtil::Deserialize<std::vector<MapBean>>(std::span<const std::uint8_t>()).empty());
}

TEST(SerializeUtil, GraphOfAnotherTypeFails) {
    auto counter = SerializeUtil::SerializeToBinary(Counter());
    try {
        SerializeUtil::Deserialize<UserInfo>(counter);
        // Reached only when nothing was thrown; the handler below then requires the message to
        // name the type actually found.
        FAIL() << "read a CounterInfo as a UserInfo";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("CounterInfo"), std::string::npos) << e.what();
    }
    // First a lone row where a list is expected, then a list whose element type is wrong.
    EXPECT_THROW(SerializeUtil::Deserialize<std::vector<MapBean>>(SerializeUtil::SerializeToBinary(MapRows(1)[0])), FormatError);
    EXPECT_THROW(SerializeUtil::Deserialize<std::vector<AtkNumBean>>(SerializeUtil::SerializeToBinary(MapRows(3))), FormatError);
}

TEST(SerializeUtil, BadTextFailsWithFormatError) {
    EXPECT_THROW(SerializeUtil::Deserialize<CounterInfo>(std::string_view("not base64!")), FormatError);
    EXPECT_THROW(SerializeUtil::Deserialize<CounterInfo>(std::string_view("AAAA")), FormatError);  // decodes, no graph
}

TEST(SerializeUtil, ListsOfEverySizeKeepTheirRows) {
    // 0 covers the empty list, and 300 is a count too large for a single byte.
    for (int count : {0, 1, 4, 5, 100, 300}) {
        auto rows = MapRows(count);
        EXPECT_EQ(SerializeUtil::Deserialize<std::vector<MapBean>>(SerializeUtil::SerializeToString(rows)), rows) << count;
    }
}

TEST(SerializeUtil, EmptyArraysAndListsOfPrimitivesRoundTrip) {
    // Regression: an empty vector's data() is null, and was handed to memcpy with size 0.
    SerialProbe probe;
    EXPECT_EQ(SerializeUtil::Deserialize<SerialProbe>(SerializeUtil::SerializeToBinary(probe)), probe);
}

TEST(Vector3Serializer, TruthValueGivesTheNullZeroVector) {
    // Both truth values must give the same null vector, so true does not mean that a vector is
    // present.
    for (bool value : {true, false}) {
        Vector3Serializer v(value);
        EXPECT_TRUE(v.isNull);
        EXPECT_EQ(v.V3(), engine::Vec3(0, 0, 0));
    }
    Vector3Serializer v(engine::Vec3(1, 2, 3));
    EXPECT_FALSE(v.isNull);
    EXPECT_EQ(v.V3(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(SerializeUtil::Deserialize<Vector3Serializer>(SerializeUtil::SerializeToString(v)), v);
}

TEST(QuaternionSerializer, KeepsTheRotation) {
    engine::Quat q = engine::Quat::Euler(10, 20, 30);
    QuaternionSerializer s(q);
    EXPECT_EQ(s.Q(), q);
    // Compares the rotations rather than the wrappers, so a difference elsewhere in the wrapper
    // would not show here.
    EXPECT_EQ(SerializeUtil::Deserialize<QuaternionSerializer>(SerializeUtil::SerializeToString(s)).Q(), q);
}

}  // namespace
