// Vector3::normalize and the weld functors' tolerance in units in the last place.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "weld_functors.h"

using one_x_mesh::PositionCompare;
using one_x_mesh::PositionHash;
using one_x_mesh::UVCompare;
using one_x_mesh::UVHash;

namespace {

// Pins the arithmetic of Vector3::normalize and of the functors that weld positions and UVs. The
// helper climbs one representable float at a time, so tolerances are written as steps instead of
// decimal distances. Comparison cases go through each component in turn while the others stay
// equal, and hash cases are checked against exact bit patterns.
float steps_above(float value, int steps) {
    for (int i = 0; i < steps; ++i)
        value = std::nextafter(value, std::numeric_limits<float>::infinity());
    return value;
}

} // namespace

TEST(Vector3Test, NormalizeReturnsLengthAndScalesByReciprocal) {
    // Without a special case for length 0, the reciprocal would be infinite and 0 times infinity
    // would turn the components into NaN.
    Vector3<float> zero{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(zero.normalize(), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    Vector3<float> v{3.0f, 0.0f, 4.0f};
    EXPECT_EQ(v.normalize(), 5.0f);
    EXPECT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.8f);

    // 3 * (1 / l) and 3 / l differ in the last bit here; normalize multiplies by the reciprocal.
    Vector3<float> w{3.0f, 0.0f, 14.0f};
    // Hexadecimal literals fix every bit of the result, because a rounded decimal could hide the
    // last-bit difference being tested. The length is the square root of 9 + 196, about 14.318.
    EXPECT_EQ(w.normalize(), 0x1.ca2b98p+3f);
    EXPECT_EQ(w.x, 0x1.ad1d94p-3f);
    EXPECT_NE(w.x, 3.0f / 0x1.ca2b98p+3f);
    EXPECT_EQ(w.z, 0x1.f4a282p-1f);

    // A NaN length must not be taken for zero: y starts as 1 and becomes NaN through the scaling.
    Vector3<float> nan{std::nanf(""), 1.0f, 0.0f};
    EXPECT_TRUE(std::isnan(nan.normalize()));
    EXPECT_TRUE(std::isnan(nan.y));
}

TEST(WeldFunctorTest, PositionCompareToleratesUpTo127Ulps) {
    // The smallest positive float is one step above zero, so tiny * 63 is 63 steps up and -tiny *
    // 64 is 64 steps down.
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The largest finite float and infinity have neighbouring bit patterns, 0x7F7FFFFF and
    // 0x7F800000, which is why that pair counts as equal.
    const float big = std::numeric_limits<float>::max();
    struct Case {
        float a, b;
        bool equal;
    } cases[] = {
        {0.0f, -0.0f, true},
        {1.0f, steps_above(1.0f, 127), true},
        {1.0f, steps_above(1.0f, 128), false},
        {steps_above(1.0f, 128), 1.0f, false},
        {tiny, -tiny, true},            // 1 and -1 on the scale
        {-tiny * 64, tiny * 63, true},  // 127 steps across zero
        {-tiny * 64, tiny * 64, false}, // 128 steps across zero
        {big, -big, false},             // the difference wraps around
        {big, std::numeric_limits<float>::infinity(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        for (int axis = 0; axis < 3; ++axis) {
            Vector3<float> p{5.0f, -2.0f, 0.25f};
            Vector3<float> q = p;
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = c.a;
            (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = c.b;
            EXPECT_EQ(PositionCompare()(p, q), c.equal) << "axis " << axis;
        }
        EXPECT_EQ(UVCompare()(Vector2<float>{c.a, 0.5f}, Vector2<float>{c.b, 0.5f}), c.equal);
        EXPECT_EQ(UVCompare()(Vector2<float>{0.5f, c.a}, Vector2<float>{0.5f, c.b}), c.equal);
    }
}

TEST(WeldFunctorTest, HashesXorBitPatternsWidenedWithSign) {
    // 0x3F800000 ^ 0x40000000 ^ 0x40800000 is 0x3F000000, the bit pattern of 0.5f.
    EXPECT_EQ(PositionHash()(Vector3<float>{1.0f, 2.0f, 4.0f}), std::bit_cast<std::uint32_t>(0.5f));
    // A set sign bit is widened: the hash is the negative int32 as a size_t.
    EXPECT_EQ(PositionHash()(Vector3<float>{-1.0f, 0.0f, 0.0f}),
              static_cast<std::size_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(0xBF800000u))));
    EXPECT_EQ(UVHash()(Vector2<float>{1.0f, 2.0f}), static_cast<std::size_t>(0x3F800000u ^ 0x40000000u));
    EXPECT_EQ(UVHash()(Vector2<float>{-2.0f, 0.0f}), static_cast<std::size_t>(0xFFFFFFFFC0000000ull));
}
