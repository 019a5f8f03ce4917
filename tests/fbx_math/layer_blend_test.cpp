// Animation layers blended over the layers below: each blend mode with plain values,
// scalings of both accumulation modes and rotations by channel and as whole rotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "math/layer_blend.h"
#include "math/rotation.h"

namespace {

using fbx_eval::layer_blend;
using fbx_eval::layer_blend_mode;
using fbx_eval::property_kind;

// The defaults select whole-rotation blending and multiplying scalings, so a case names a flag
// only when it needs the other behaviour.
layer_blend blend_of(layer_blend_mode mode, double weight, bool by_channel = false,
                     bool scaling_adds = false) {
    layer_blend b;
    b.mode = mode;
    b.weight = weight;
    b.rotation_by_channel = by_channel;
    b.scaling_adds = scaling_adds;
    return b;
}

// Lets the tests compare orientations as matrices, since different angle triples can describe the
// same rotation.
fbx_eval::mat3 rotation(const double* degrees) {
    return fbx_eval::euler_matrix(degrees[0], degrees[1], degrees[2], fbx_eval::euler_order::xyz);
}

// The angle in degrees that turns `a` into `b`.
double angle_between(const fbx_eval::mat3& a, const fbx_eval::mat3& b) {
    // The transpose of a rotation is its inverse, so d is the turn left between the two. Its trace
    // is 1 + 2 cos(angle), which the next line solves for the cosine.
    const fbx_eval::mat3 d = a.transpose() * b;
    const double c = (d.m[0][0] + d.m[1][1] + d.m[2][2] - 1) / 2;
    // Rounding can push the cosine slightly past 1, where acos would return NaN. The result lies
    // between 0 and 180 degrees.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / std::numbers::pi;
}

// Suits tighter tolerances than angle_between: near a zero angle acos turns a cosine error of
// 1e-16 into about 1e-8 radians.
double largest_difference(const fbx_eval::mat3& a, const fbx_eval::mat3& b) {
    double d = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            d = std::max(d, std::fabs(a.m[i][j] - b.m[i][j]));
    return d;
}

TEST(LayerBlendTest, ValuesAndScalingsBlendByModeAndWeight) {
    // Plain values: additive gives 1 + 0.5 * 2 = 2, passthrough 10 + 0.25 * (0 - 10) = 7.5, and
    // override 0.5 * 4 = 2, ignoring the 10 below. Multiplying scalings use the weight as an
    // exponent: additive gives 2 * 4^0.5 = 4, passthrough 4^0.5 * 1^0.5 = 2, and override 4^0.5 =
    // 2, where a straight fade from 1 would give 2.5.
    const struct Case {
        const char* what;
        property_kind kind;
        layer_blend blend;
        double below, layer, expected;
    } cases[] = {
        {"additive adds the weighted value", property_kind::plain, blend_of(layer_blend_mode::additive, 0.5),
         1, 2, 2},
        {"passthrough goes part of the way", property_kind::plain,
         blend_of(layer_blend_mode::override_passthrough, 0.25), 10, 0, 7.5},
        {"override fades from the rest value", property_kind::plain,
         blend_of(layer_blend_mode::override, 0.5), 10, 4, 2},
        {"no weight, no change", property_kind::plain, blend_of(layer_blend_mode::override_passthrough, 0), 3,
         9, 3},
        {"override without weight rests", property_kind::plain, blend_of(layer_blend_mode::override, 0), 3, 9,
         0},
        {"additive scaling multiplies", property_kind::scaling, blend_of(layer_blend_mode::additive, 0.5), 2,
         4, 4},
        {"additive scaling adds in its mode", property_kind::scaling,
         blend_of(layer_blend_mode::additive, 1, false, true), 1, 4.5, 5.5},
        {"passthrough scaling is geometric", property_kind::scaling,
         blend_of(layer_blend_mode::override_passthrough, 0.5), 4, 1, 2},
        {"passthrough adding scaling is straight", property_kind::scaling,
         blend_of(layer_blend_mode::override_passthrough, 0.5, false, true), 4, 1, 2.5},
        {"override scaling fades from 1", property_kind::scaling, blend_of(layer_blend_mode::override, 0.5),
         10, 4, 2},
    };
    for (const Case& c : cases) {
        // blend_layer works in place: the value below goes in and the blended value comes out.
        double value = c.below;
        fbx_eval::blend_layer(c.kind, c.blend, &c.layer, &value, 1);
        EXPECT_NEAR(value, c.expected, 1e-12) << c.what;
    }
}

TEST(LayerBlendTest, RotationsByChannelBlendAngleByAngle) {
    const double layer[3] = {20, 40, 60};
    double added[3] = {10, 20, 30}, overridden[3] = {10, 20, 30};
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::additive, 0.5, true), layer,
                          added, 3);
    fbx_eval::blend_layer(property_kind::rotation,
                          blend_of(layer_blend_mode::override_passthrough, 0.5, true), layer, overridden, 3);
    for (int i = 0; i < 3; ++i) {
        // Additive on the first channel is 10 + 0.5 * 20 = 20; passthrough goes halfway from 10 to
        // 20, which is 15.
        EXPECT_NEAR(added[i], 10.0 * (i + 1) + 10.0 * (i + 1), 1e-12);
        EXPECT_NEAR(overridden[i], 15.0 * (i + 1), 1e-12);
    }
}

TEST(LayerBlendTest, WholeRotationsBlendAlongTheShorterArc) {
    // About one axis the blend is the angles' blend.
    double about_z[3] = {0, 0, 0};
    const double quarter_z[3] = {0, 0, 90};
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::override_passthrough, 0.5),
                          quarter_z, about_z, 3);
    EXPECT_NEAR(about_z[2], 45, 1e-9);
    EXPECT_NEAR(std::fabs(about_z[0]) + std::fabs(about_z[1]), 0, 1e-9);

    // About different axes: half the turn from the rotation below to the layer's.
    const double below[3] = {90, 0, 0}, layer[3] = {0, 90, 0};
    // A copy, because blend_layer overwrites its target and `below` is needed again for the
    // comparison.
    double half[3] = {below[0], below[1], below[2]};
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::override_passthrough, 0.5),
                          layer, half, 3);
    // The two rotations are 120 degrees apart, so the blend must lie 60 from each. Checking both
    // distances proves that it sits on the shorter arc: a detour would make their sum larger than
    // the whole.
    const double whole = angle_between(rotation(below), rotation(layer));
    EXPECT_NEAR(angle_between(rotation(below), rotation(half)), whole / 2, 1e-9);
    EXPECT_NEAR(angle_between(rotation(half), rotation(layer)), whole / 2, 1e-9);

    // Plain override starts from no rotation.
    double from_rest[3] = {50, 0, 0};
    // The 50 degrees about X must vanish entirely. Half of the layer's 90 about Z is left, 45
    // degrees from the layer and 45 from no rotation.
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::override, 0.5), quarter_z,
                          from_rest, 3);
    EXPECT_NEAR(angle_between(rotation(from_rest), rotation(quarter_z)), 45, 1e-9);
    EXPECT_NEAR(angle_between(rotation(from_rest), fbx_eval::mat3()), 45, 1e-9);

    // A full weight gives the layer's own angles, not an equivalent triple.
    double full[3] = {1, 2, 3};
    // Going through a matrix could return -160 for 200, the same orientation but a different curve
    // value. The comparisons are exact because a full weight has to hand the angles over
    // untouched.
    const double past_half_turn[3] = {200, 10, 0};
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::override_passthrough, 1),
                          past_half_turn, full, 3);
    EXPECT_EQ(full[0], 200);
    EXPECT_EQ(full[1], 10);
}

TEST(LayerBlendTest, AdditiveWholeRotationTurnsFirstInTheSpaceBelow) {
    const double below[3] = {90, 0, 0}, layer[3] = {0, 90, 0};
    double sum[3] = {below[0], below[1], below[2]};
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::additive, 1), layer, sum, 3);
    // Turns about different axes do not commute, so this fixes the order of the product: the
    // layer's matrix stands on the left. Matrices are compared because the angles in `sum` may be
    // any triple for that orientation.
    EXPECT_LT(largest_difference(rotation(sum), rotation(layer) * rotation(below)), 1e-12);
    // A share of the layer's turn about the same axis adds its share of the angle.
    double about_z[3] = {0, 0, 30};
    const double sixty[3] = {0, 0, 60};
    fbx_eval::blend_layer(property_kind::rotation, blend_of(layer_blend_mode::additive, 0.5), sixty, about_z,
                          3);
    // 30 + 0.5 * 60 = 60; with a shared axis the order of the product has no effect.
    EXPECT_NEAR(about_z[2], 60, 1e-9);
}

} // namespace
