/*
 * Checks the helpers for plain values: float comparison, colours, vectors, rotations, enums and
 * type names. Tables cover the comparisons and signed angles, where the edge cases matter most;
 * the other tests call the helpers directly. Results that pass through trigonometry are compared
 * with a small tolerance, the rest with plain equality. One test sends records through the binary
 * serializer and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "../core/pool/LogCapture.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/math/Random.h"
#include "ext/ColorExtension.h"
#include "ext/EnumExtension.h"
#include "ext/FloatExtension.h"
#include "ext/QuaternionExtension.h"
#include "ext/TypeExtension.h"
#include "ext/Vector2Extension.h"
#include "ext/Vector3Extension.h"

// The numbers have gaps on purpose for the tests: 3 names no value and must be refused.
enum class Fruit { Apple = 0, Pear = 2, Plum = 5 };
// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses the original template.
template <>
struct engine::EnumNames<Fruit> {
    static constexpr std::pair<const char*, Fruit> NAMES[] = {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}};
};

namespace {

using namespace BaseFramework;
using engine::Color;
using engine::Vec2;
using engine::Vec3;
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// The smallest positive float, used to show that even the least difference from zero is noticed.
constexpr float TINY = std::numeric_limits<float>::denorm_min();

struct FloatCase {
    float a, b;
    bool eq, lt, gt, le, ge;
};
class FloatCompare : public ::testing::TestWithParam<FloatCase> {};
TEST_P(FloatCompare, Table) {
    const auto& c = GetParam();
    EXPECT_EQ(FloatExtension::Eq(c.a, c.b), c.eq);
    // Ne is expected to be the exact opposite of Eq, so a NaN counts as unequal to itself.
    EXPECT_EQ(FloatExtension::Ne(c.a, c.b), !c.eq);
    EXPECT_EQ(FloatExtension::Lt(c.a, c.b), c.lt);
    EXPECT_EQ(FloatExtension::Gt(c.a, c.b), c.gt);
    EXPECT_EQ(FloatExtension::Le(c.a, c.b), c.le);
    EXPECT_EQ(FloatExtension::Ge(c.a, c.b), c.ge);
}
// There is no tolerance: 1 and the next float above it are already different. With a NaN on either
// side, all four orderings are false.
INSTANTIATE_TEST_SUITE_P(Table, FloatCompare, ::testing::Values(
    FloatCase{1, 1, true, false, false, true, true},
    FloatCase{0.0f, -0.0f, true, false, false, true, true},
    FloatCase{0, TINY, false, true, false, true, false},       // the epsilon itself is told apart
    FloatCase{1, std::nextafter(1.0f, 2.0f), false, true, false, true, false},
    FloatCase{INF, INF, true, false, false, true, true},       // equal infinities are equal
    FloatCase{-INF, INF, false, true, false, true, false},
    FloatCase{NaN, 1, false, false, false, false, false},
    FloatCase{NaN, NaN, false, false, false, false, false}));

TEST(ColorExtension, ToColorPrefixes) {
    testsupport::LogCapture log;
    // Each channel is its byte divided by 255, the same sum the decoder has to arrive at.
    const Color expected{0x12 / 255.0f, 0xAB / 255.0f, 0xFF / 255.0f, 1};
    for (const char* text : {"0x12ABff", "0X12abFF", "#12ABFF", "12abff"}) EXPECT_EQ(ColorExtension::ToColor(text), expected) << text;
    // In the short form each digit is doubled: F008 becomes FF, 00, 00, 88, with the last pair as
    // alpha.
    EXPECT_EQ(ColorExtension::ToColor("#F008"), Color(1, 0, 0, 0x88 / 255.0f));
    EXPECT_EQ(ColorExtension::ToColor("11223344"), Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f));
    const Color fallback{0.1f, 0.2f, 0.3f, 0.4f};
    // Each of these six texts gives the fallback and one warning, which explains the count of 6
    // below. The colour name "red" is among them.
    for (const char* text : {"", "#", "12345", "zz0000", "red", "0x"}) EXPECT_EQ(ColorExtension::ToColor(text, fallback), fallback) << text;
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning).front(), "[ColorExtension]  parse to color failed!");
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning).size(), 6u);
    // Colour names are accepted by this function, in any case shown here, though ToColor refuses
    // them.
    EXPECT_EQ(ColorExtension::ParseHtmlColor("Red"), Color(1, 0, 0, 1));
}

TEST(ColorExtension, FadeAndTintClampT) {
    const Color c{1, 0.5f, 0, 1};
    // Alpha moves a quarter of the way from 1 to 0, and the other channels stay. Beyond the range,
    // t = 2 acts as 1 and t = -1 as 0.
    EXPECT_EQ(ColorExtension::Fade(c, 0, 0.25f), Color(1, 0.5f, 0, 0.75f));
    EXPECT_EQ(ColorExtension::Fade(c, 0, 2), Color(1, 0.5f, 0, 0));
    EXPECT_EQ(ColorExtension::Fade(c, 0, -1), c);
    // Tint blends all four channels, alpha included, and limits t in the same way.
    EXPECT_EQ(ColorExtension::Tint(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(ColorExtension::Tint(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 3), Color(1, 1, 1, 1));
    EXPECT_EQ(ColorExtension::NewA(c, 0.2f), Color(1, 0.5f, 0, 0.2f));
}

struct AngleCase {
    Vec2 from, to;
    float angle;
};
class Vector2Angle : public ::testing::TestWithParam<AngleCase> {};
TEST_P(Vector2Angle, SignedByTheTurn) {
    EXPECT_NEAR(Vector2Extension::AngleTo(GetParam().from, GetParam().to), GetParam().angle, 1e-4f);
}
// Counter-clockwise turns are positive. Squares of 1e-30 vanish in a float, and vectors that short
// count as having no direction. Squares of 1e20 exceed the float range, so the 45 comes out only
// if the lengths are worked out without a plain float square.
INSTANTIATE_TEST_SUITE_P(Table, Vector2Angle, ::testing::Values(
    AngleCase{{1, 0}, {0, 1}, 90},
    AngleCase{{1, 0}, {0, -1}, -90},
    AngleCase{{1, 0}, {-1, 0}, -180},   // no counter-clockwise turn: negative
    AngleCase{{1, 0}, {2, 0}, 0},
    AngleCase{{0, 0}, {1, 0}, 0},       // no direction
    AngleCase{{1e-30f, 0}, {0, 1e-30f}, 0},
    AngleCase{{1e20f, 0}, {1e20f, 1e20f}, 45}));  // no overflow in the lengths

TEST(VectorExtension, RotationsArcsAndAngles) {
    Vec2 r = Vector2Extension::RotateBy({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    // Half a turn from the positive x axis on a circle of radius 2 around (1, 1): x is 1 - 2, y
    // stays 1.
    Vec2 p = Vector2Extension::PositionOnArc({1, 1}, 2, 180);
    EXPECT_NEAR(p.x, -1, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(Vector2Extension::Angle({-1, -1}), -135, 1e-4f);
    // Turning from x to z goes against the right-hand sense of the y axis, hence the minus sign.
    EXPECT_NEAR(Vector3Extension::AngleTo({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-4f);
    // The height 5 is ignored; only x = 0 and z = 1 decide the angle.
    EXPECT_NEAR(Vector3Extension::AngleOnXZ({0, 5, 1}), 90, 1e-4f);
    Vec3 q = Vector3Extension::RotateBy({1, 0, 0}, 90, {0, 0, 1});
    EXPECT_NEAR(q.y, 1, 1e-6f);
}

TEST(VectorExtension, RandomPositionsStayInTheirRanges) {
    // A fixed seed makes the random sequence, and so any failure, repeatable.
    engine::Random::Seed(3);
    for (int i = 0; i < 200; ++i) {
        // The arguments are centre, outer radius 3, inner radius 1 and the angles 0 to 90, so the
        // offset must lie in the first quadrant at a distance from 1 to 3. The small margins allow
        // for rounding.
        Vec2 s = Vector2Extension::RandomPositionInSector({5, 5}, 3, 1, 0, 90);
        Vec2 d = s - Vec2{5, 5};
        EXPECT_GE(d.Length(), 1 - 1e-4f);
        EXPECT_LE(d.Length(), 3 + 1e-4f);
        EXPECT_GE(d.x, -1e-4f);
        EXPECT_GE(d.y, -1e-4f);
        Vec3 on = Vector3Extension::RandomPositionOnSphere({1, 2, 3}, 2);
        EXPECT_NEAR(Vec3::Distance(on, {1, 2, 3}), 2, 1e-4f);
        Vec3 in = Vector3Extension::RandomPositionInSphere({}, 2, 1);
        EXPECT_GE(in.Length(), 1 - 1e-4f);
        EXPECT_LE(in.Length(), 2 + 1e-4f);
    }
}

TEST(VectorExtension, UniformScaleAndClamp) {
    EXPECT_TRUE(Vector3Extension::IsUniformScale({2, 2, 2}));
    // The tolerance grows with the values: half a unit in a million passes, while a thousandth
    // next to 1 does not.
    EXPECT_TRUE(Vector3Extension::IsUniformScale({1e6f, 1e6f + 0.5f, 1e6f}));
    EXPECT_FALSE(Vector3Extension::IsUniformScale({1, 1, 1.001f}));
    EXPECT_TRUE(Vector2Extension::IsUniformScale({0, 0}));
    // Next to zero there is almost no tolerance left, so even this minute difference counts.
    EXPECT_FALSE(Vector2Extension::IsUniformScale({0, TINY * 16}));
    // Bounds takes a centre and a full size, so a size of 2 reaches from -1 to 1 on each axis.
    EXPECT_EQ(Vector3Extension::Clamp({5, -5, 0.5f}, Bounds{{0, 0, 0}, {2, 2, 2}}), Vec3(1, -1, 0.5f));
    EXPECT_EQ(Vector2Extension::Clamp({5, -5}, engine::Rect(0, 0, 2, 3)), Vec2(2, 0));
    EXPECT_EQ(Vector3Extension::NewXZ({1, 2, 3}, 7, 8), Vec3(7, 2, 8));
    // The vector's y becomes z, and the extra number fills the new y.
    EXPECT_EQ(Vector2Extension::XZV3({1, 2}, 5), Vec3(1, 5, 2));
}

TEST(SerializerExtension, VectorAndRotationRecordsRoundTrip) {
    auto v = Vector3Extension::ToVector3Serializer({1.5f, -2, 3});
    EXPECT_FALSE(v.isNull);
    // The record passes through bytes and back, so a field lost on either side would show up here.
    auto back = SerializeUtil::Deserialize<Vector3Serializer>(SerializeUtil::SerializeToBinary(v));
    EXPECT_EQ(back.V3(), Vec3(1.5f, -2, 3));
    auto q = QuaternionExtension::ToQuaternionSerializer(engine::Quat(0.1f, 0.2f, 0.3f, 0.927f));
    EXPECT_EQ(SerializeUtil::Deserialize<QuaternionSerializer>(SerializeUtil::SerializeToBinary(q)).Q(),
              engine::Quat(0.1f, 0.2f, 0.3f, 0.927f));
}

TEST(EnumExtension, ByNameOrNumber) {
    // An empty text gives the value numbered zero instead of an error.
    EXPECT_EQ(EnumExtension::ToEnum<Fruit>(""), Fruit::Apple);
    EXPECT_EQ(EnumExtension::ToEnum<Fruit>("Pear"), Fruit::Pear);
    EXPECT_EQ(EnumExtension::ToEnum<Fruit>("5"), Fruit::Plum);
    // Names must match in case, and a number must belong to a named value.
    EXPECT_THROW(EnumExtension::ToEnum<Fruit>("pear"), std::invalid_argument);
    EXPECT_THROW(EnumExtension::ToEnum<Fruit>("3"), std::invalid_argument);
}

TEST(TypeExtension, SimpleTypesAndReadableNames) {
    // Checked while compiling, so a wrong answer stops the build instead of failing a test. An
    // optional of a simple type counts as simple; a vector does not.
    static_assert(TypeExtension::IsSimple<int>() && TypeExtension::IsSimple<std::optional<float>>() &&
                  TypeExtension::IsSimple<Fruit>() && TypeExtension::IsSimple<std::string>());
    static_assert(!TypeExtension::IsSimple<std::vector<int>>() && !TypeExtension::IsSimple<Vec3>());
    EXPECT_EQ(TypeExtension::ReadableName<std::vector<int>>(), "vector<int>");
    // The format replaces the angle brackets, and {0} stands for the argument's name. A type
    // without arguments, such as Vec3 on the next line, is just its name.
    EXPECT_EQ(TypeExtension::ReadableName<std::vector<Vec3>>("[{0}]"), "vector[Vec3]");
    EXPECT_EQ(TypeExtension::ReadableName<Vec3>(), "Vec3");
    EXPECT_TRUE(TypeExtension::IsTypeof<int>(typeid(int)));
    EXPECT_TRUE(TypeExtension::IsNotTypeof<int>(typeid(float)));
    EXPECT_EQ(TypeExtension::GetTypeName<Bounds>(), "Bounds");
}

}  // namespace
