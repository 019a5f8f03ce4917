// Animation curves: key arrays as files store them, and evaluation of every segment kind.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "math/curve.h"
#include "math/fbx_time.h"

namespace {

using fbx_eval::curve_interpolation;
using fbx_eval::curve_key;

constexpr int64_t kSecond = FbxTime::kTicksPerSecond;

curve_key key(int64_t time, double value, curve_interpolation interpolation, double right = 0,
              double next_left = 0) {
    curve_key k;
    k.time = time;
    k.value = value;
    k.interpolation = interpolation;
    k.right_slope = right;
    k.next_left_slope = next_left;
    return k;
}

double eval(const std::vector<curve_key>& keys, double seconds) {
    return fbx_eval::evaluate_curve(keys.data(), keys.size(), static_cast<int64_t>(seconds * kSecond), -1.0);
}

TEST(CurveTest, EmptyCurveGivesTheDefault) {
    EXPECT_EQ(fbx_eval::evaluate_curve(nullptr, 0, 123, 7.5), 7.5);
}

TEST(CurveTest, ConstantAndLinearSegmentsWithConstantExtrapolation) {
    struct Case {
        curve_interpolation interpolation;
        double at, expected;
    } cases[] = {
        {curve_interpolation::constant, 0.5, 2}, {curve_interpolation::constant_next, 0.5, 6},
        {curve_interpolation::linear, 0.5, 4},   {curve_interpolation::linear, 0.75, 5},
        {curve_interpolation::linear, -3.0, 2},  {curve_interpolation::linear, 9.0, 6},
        {curve_interpolation::constant, 1.0, 6}, {curve_interpolation::cubic, 0.0, 2},
    };
    for (const Case& c : cases) {
        const std::vector<curve_key> keys = {key(0, 2, c.interpolation), key(kSecond, 6, c.interpolation)};
        EXPECT_DOUBLE_EQ(eval(keys, c.at), c.expected) << "at " << c.at;
    }
}

// Slopes are in value per second: equal slopes matching the chord give a straight line,
// whatever the segment's length.
TEST(CurveTest, CubicIsHermiteOnSlopesPerSecond) {
    const std::vector<curve_key> line = {key(0, 0, curve_interpolation::cubic, 10, 10),
                                         key(2 * kSecond, 20, curve_interpolation::cubic)};
    EXPECT_NEAR(eval(line, 0.5), 5.0, 1e-9);
    EXPECT_NEAR(eval(line, 1.5), 15.0, 1e-9);
    // Flat tangents: 20 * (3u^2 - 2u^3) at u = 0.25.
    const std::vector<curve_key> ease = {key(0, 0, curve_interpolation::cubic),
                                         key(2 * kSecond, 20, curve_interpolation::cubic)};
    EXPECT_NEAR(eval(ease, 0.5), 3.125, 1e-9);
    // An overshooting tangent: 0 -> 0 with slope 4/s out of the first key, over 1 s:
    // h10(u) * 4 = (u^3 - 2u^2 + u) * 4 = 0.5 at u = 0.5.
    const std::vector<curve_key> bump = {key(0, 0, curve_interpolation::cubic, 4, 0),
                                         key(kSecond, 0, curve_interpolation::cubic)};
    EXPECT_NEAR(eval(bump, 0.5), 0.5, 1e-9);
}

// Handles at half the segment: x(u) = 1.5u(1-u) + u^3, y(u) = 10 (3u^2 - 2u^3). At u = 0.2
// the time is 0.248 s and the value 1.04 (Hermite would give about 1.54 there).
TEST(CurveTest, WeightedCubicIsBezierInTimeAndValue) {
    std::vector<curve_key> keys = {key(0, 0, curve_interpolation::cubic),
                                   key(kSecond, 10, curve_interpolation::cubic)};
    keys[0].right_weight = 0.5;
    keys[0].next_left_weight = 0.5;
    EXPECT_NEAR(eval(keys, 0.248), 1.04, 1e-9);
    EXPECT_NEAR(eval(keys, 0.5), 5.0, 1e-9);
    keys[0].right_weight = keys[0].next_left_weight = 1.0 / 3.0;
    EXPECT_NEAR(eval(keys, 0.248), 10 * (3 * 0.248 * 0.248 - 2 * 0.248 * 0.248 * 0.248), 1e-9);
}

TEST(CurveTest, KeysAtTheSameTimeJump) {
    const std::vector<curve_key> keys = {
        key(0, 0, curve_interpolation::linear), key(10, 1, curve_interpolation::linear),
        key(10, 5, curve_interpolation::linear), key(20, 5, curve_interpolation::linear)};
    EXPECT_DOUBLE_EQ(fbx_eval::evaluate_curve(keys.data(), keys.size(), 9, 0), 0.9);
    EXPECT_DOUBLE_EQ(fbx_eval::evaluate_curve(keys.data(), keys.size(), 10, 0), 5.0);
}

TEST(CurveTest, TicksFarApartDoNotOverflow) {
    const std::vector<curve_key> keys = {key(INT64_MIN, 0, curve_interpolation::linear),
                                         key(INT64_MAX, 1, curve_interpolation::linear)};
    EXPECT_NEAR(fbx_eval::evaluate_curve(keys.data(), keys.size(), 0, -1), 0.5, 1e-9);
}

// The arrays of a curve of max_transformed_skin_7500_ascii.fbx: two keys, both cubic
// auto-clamped with flat slopes; the first flagged weighted on both sides (3332/9999), the
// second on its right. The tool evaluates auto tangents with plain handles.
TEST(CurveTest, BuildsKeysFromTheFileArrays) {
    const int64_t times[] = {0, 36948926400};
    const float values[] = {0.0f, 79.82052f};
    const int32_t flags[] = {50356488, 16802056};
    const int32_t words[] = {0, INT32_MIN, 218369284, 0, 0, 0, 218441387, 0}; // as the ASCII file writes them
    float data[8];
    for (int i = 0; i < 8; ++i)
        data[i] = std::bit_cast<float>(words[i]);
    const int32_t refs[] = {1, 1};
    std::vector<curve_key> keys;
    ASSERT_TRUE(fbx_eval::build_curve_keys(times, values, 2, flags, data, refs, 2, keys));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].interpolation, curve_interpolation::cubic);
    for (const curve_key& k : keys) {
        EXPECT_DOUBLE_EQ(k.right_weight, 1.0 / 3.0);
        EXPECT_DOUBLE_EQ(k.next_left_weight, 1.0 / 3.0);
        EXPECT_EQ(k.right_slope, 0.0);
        EXPECT_EQ(k.next_left_slope, 0.0);
    }
    EXPECT_EQ(keys[1].time, 36948926400);
    // Flat plain handles: 3u^2 - 2u^3 of the way at a quarter of the segment.
    EXPECT_NEAR(fbx_eval::evaluate_curve(keys.data(), 2, 36948926400 / 4, 0), 79.82052f * 0.15625, 1e-5);
}

// Auto and TCB keys store placeholders where their tangents go; the tangents are made from
// the neighbours (flat at the ends, at a peak and on a plateau), user ones kept as stored,
// and a key's left side belongs to that key.
TEST(CurveTest, AutoTangentsAreMadeFromTheNeighbours) {
    namespace f = fbx_eval::key_flags;
    constexpr int32_t auto_clamped = 0x6108, user = f::interpolation_cubic | f::tangent_user;
    constexpr int32_t weighted = f::weighted_right | f::weighted_next_left;
    const int64_t times[] = {0, kSecond, 2 * kSecond, 3 * kSecond, 4 * kSecond, 5 * kSecond, 6 * kSecond};
    const float values[] = {0, 10, 30, 20, 5, 5, 5};
    const int32_t flags[] = {auto_clamped | weighted, user | weighted, auto_clamped,
                             f::interpolation_cubic | f::tangent_tcb, auto_clamped};
    const float half = std::bit_cast<float>(5000u | 5000u << 16);
    const float data[] = {99, 8, half, 0, 7, -7, half, 0, 99, 98, 0, 0, 1, 2, 0, 0, 99, 98, 0, 0};
    const int32_t refs[] = {1, 1, 1, 1, 3};
    std::vector<curve_key> keys;
    ASSERT_TRUE(fbx_eval::build_curve_keys(times, values, 7, flags, data, refs, 5, keys));
    // Key 0: an end; 1: user, 8 in and 7 out; 2: a peak; 3 (TCB): (5 - 30) / 2 s; 4, 5: a
    // plateau; 6: an end (its next-left side leads nowhere).
    const double right[] = {0, 7, 0, -12.5, 0, 0, 0};
    const double next_left[] = {8, 0, -12.5, 0, 0, 0, 98};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(keys[i].right_slope, right[i]) << i;
        EXPECT_DOUBLE_EQ(keys[i].next_left_slope, next_left[i]) << i;
    }
    // Stored weights stay with user tangents only.
    EXPECT_DOUBLE_EQ(keys[0].right_weight, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(keys[0].next_left_weight, 5000.0 / 9999.0);
    EXPECT_DOUBLE_EQ(keys[1].right_weight, 5000.0 / 9999.0);
    EXPECT_DOUBLE_EQ(keys[1].next_left_weight, 1.0 / 3.0);
}

// Keys at 1 s (0), 2 s (4) and 3 s (6), linear: each mode before and after them.
TEST(CurveTest, ExtrapolatesBeforeAndAfterTheKeysByTheirModes) {
    using fbx_eval::extrapolation_mode;
    const std::vector<curve_key> keys = {key(kSecond, 0, curve_interpolation::linear),
                                         key(2 * kSecond, 4, curve_interpolation::linear),
                                         key(3 * kSecond, 6, curve_interpolation::linear)};
    const struct Case {
        extrapolation_mode mode;
        int32_t repetitions;
        double at, expected;
    } cases[] = {
        {extrapolation_mode::constant, -1, 3.5, 6},
        {extrapolation_mode::constant, -1, 0.5, 0},
        {extrapolation_mode::repetition, -1, 3.5, 2},           // as at 1.5 s
        {extrapolation_mode::repetition, -1, 5.5, 2},           // two spans on
        {extrapolation_mode::repetition, -1, 0.5, 5},           // as at 2.5 s
        {extrapolation_mode::repetition, -1, 5.0, 6},           // the end of a cycle
        {extrapolation_mode::mirror_repetition, -1, 3.5, 5},    // back from the end: as at 2.5 s
        {extrapolation_mode::mirror_repetition, -1, 5.5, 2},    // forth again: as at 1.5 s
        {extrapolation_mode::mirror_repetition, -1, 0.5, 2},    // as at 1.5 s
        {extrapolation_mode::mirror_repetition, -1, -1.5, 5},   // as at 2.5 s
        {extrapolation_mode::keep_slope, -1, 4.5, 9},           // 6 + 1.5 s * 2/s
        {extrapolation_mode::keep_slope, -1, 0.5, -2},          // 0 - 0.5 s * 4/s
        {extrapolation_mode::relative_repetition, -1, 3.5, 8},  // 2 + 6
        {extrapolation_mode::relative_repetition, -1, 5.5, 14}, // 2 + 2 * 6
        {extrapolation_mode::relative_repetition, -1, 0.5, -1}, // 5 - 6
        // Bounded: the value holds where the last cycle ends.
        {extrapolation_mode::repetition, 1, 5.5, 6},
        {extrapolation_mode::relative_repetition, 1, 5.5, 12},
        {extrapolation_mode::relative_repetition, 1, -2.5, -6},
        {extrapolation_mode::mirror_repetition, 1, 5.5, 0},
        {extrapolation_mode::mirror_repetition, 2, 8.5, 6},
        {extrapolation_mode::repetition, 0, 3.5, 6},
        {extrapolation_mode::relative_repetition, 2, 4.5, 11}, // within the bound
    };
    for (const Case& c : cases) {
        const fbx_eval::curve_extrapolation e{c.mode, c.repetitions};
        const int64_t t = static_cast<int64_t>(c.at * kSecond);
        EXPECT_NEAR(fbx_eval::evaluate_curve(keys.data(), keys.size(), t, -1, e, e), c.expected, 1e-9)
            << "mode " << fbx_eval::extrapolation_letter(c.mode) << " x" << c.repetitions << " at " << c.at;
    }
    // Keep slope follows a cubic end on its tangent; a lone key holds in every mode.
    std::vector<curve_key> cubic = {key(0, 1, curve_interpolation::cubic, 3, -2),
                                    key(kSecond, 1, curve_interpolation::cubic)};
    const fbx_eval::curve_extrapolation keep{extrapolation_mode::keep_slope, -1};
    EXPECT_NEAR(fbx_eval::evaluate_curve(cubic.data(), 2, 2 * kSecond, 0, keep, keep), -1, 1e-9);
    EXPECT_NEAR(fbx_eval::evaluate_curve(cubic.data(), 2, -kSecond, 0, keep, keep), -2, 1e-9);
    for (extrapolation_mode m : {extrapolation_mode::repetition, extrapolation_mode::mirror_repetition,
                                 extrapolation_mode::keep_slope, extrapolation_mode::relative_repetition})
        EXPECT_EQ(fbx_eval::evaluate_curve(cubic.data(), 1, 5 * kSecond, 0, {m, -1}, {m, -1}), 1.0);
    // Times at both ends of the tick range do not overflow.
    const fbx_eval::curve_extrapolation repeat{extrapolation_mode::relative_repetition, -1};
    EXPECT_TRUE(std::isfinite(fbx_eval::evaluate_curve(keys.data(), 3, INT64_MAX, 0, repeat, repeat)));
    EXPECT_TRUE(std::isfinite(fbx_eval::evaluate_curve(keys.data(), 3, INT64_MIN, 0, repeat, repeat)));
}

TEST(CurveTest, ExtrapolationLettersAsFilesWriteThem) {
    using fbx_eval::extrapolation_mode;
    const struct {
        char letter;
        extrapolation_mode mode;
    } letters[] = {{'C', extrapolation_mode::constant},
                   {'R', extrapolation_mode::repetition},
                   {'M', extrapolation_mode::mirror_repetition},
                   {'K', extrapolation_mode::keep_slope},
                   {'A', extrapolation_mode::relative_repetition}};
    for (const auto& l : letters) {
        EXPECT_EQ(fbx_eval::extrapolation_of_letter(l.letter), l.mode) << l.letter;
        EXPECT_EQ(fbx_eval::extrapolation_letter(l.mode), l.letter);
    }
    EXPECT_EQ(fbx_eval::extrapolation_of_letter('?'), extrapolation_mode::constant);
}

// The two ASCII spellings of KeyAttrDataFloat: bit patterns as integers (3ds Max) and the
// floats themselves (Maya), whose packed weights are tiny floats.
TEST(CurveTest, AsciiKeyAttrDataInBothSpellings) {
    const double bits[] = {0, -2147483648.0, 218369284, 0};
    const std::vector<float> a = fbx_eval::ascii_key_attr_data(bits, 4);
    EXPECT_EQ(std::bit_cast<uint32_t>(a[1]), 0x80000000u);
    EXPECT_EQ(std::bit_cast<uint32_t>(a[2]), 218369284u);
    const double floats[] = {1.5, 0, 4.099946e-31, 0};
    const std::vector<float> b = fbx_eval::ascii_key_attr_data(floats, 4);
    EXPECT_EQ(b[0], 1.5f);
    EXPECT_EQ(b[2], 4.099946e-31f);
    EXPECT_DOUBLE_EQ(fbx_eval::unpack_key_weight(std::bit_cast<uint32_t>(b[2])), 3333.0 / 9999.0);
    const double huge[] = {1e300, 0.5};
    EXPECT_TRUE(std::isinf(fbx_eval::ascii_key_attr_data(huge, 2)[0]));
}

// 6.1 key lists, letters as their codes, as max2009_blob_6100_binary.fbx and Maya's and
// Blender's 6.1 files write them.
TEST(CurveTest, BuildsKeysFromSixOneKeyLists) {
    const double weighted[] = {0,           0,           'U', 's', 0, -0.0, 'a', 0.333233327, 0.333233327,
                               36948926400, -167.801682, 'U', 's', 0, 0,    'r', 0.989998996};
    std::vector<curve_key> keys;
    ASSERT_TRUE(fbx_eval::build_curve_keys_v6(weighted, std::size(weighted), keys));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].time, 36948926400);
    EXPECT_EQ(keys[1].value, -167.801682);
    EXPECT_EQ(keys[0].interpolation, curve_interpolation::cubic);
    EXPECT_EQ(keys[0].right_weight, 0.333233327);
    EXPECT_EQ(keys[0].next_left_weight, 0.333233327);
    EXPECT_EQ(keys[1].right_weight, 0.989998996);
    EXPECT_EQ(keys[1].next_left_weight, 1.0 / 3.0);

    const double slopes[] = {0,   100,         'U', 's', 2,   -3,          'n', kSecond, 0,
                             'L', 2 * kSecond, 5,   'C', 'n', 3 * kSecond, 7,   'C',     's'};
    ASSERT_TRUE(fbx_eval::build_curve_keys_v6(slopes, std::size(slopes), keys));
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].right_slope, 2);
    EXPECT_EQ(keys[0].next_left_slope, -3);
    EXPECT_EQ(keys[1].interpolation, curve_interpolation::linear);
    EXPECT_EQ(keys[2].interpolation, curve_interpolation::constant_next);
    EXPECT_EQ(keys[3].interpolation, curve_interpolation::constant);
}

// Auto tangents are not stored in 6.1 files: flat at the ends and at a peak, the slope
// between the neighbours elsewhere (value per second).
TEST(CurveTest, SixOneAutoTangentsComeFromTheNeighbours) {
    const double list[] = {0,           0,  'U', 'a', 'n', kSecond,     10, 'U', 'a', 'n',
                           2 * kSecond, 30, 'U', 'a', 'n', 3 * kSecond, 0,  'U', 'a', 'n'};
    std::vector<curve_key> keys;
    ASSERT_TRUE(fbx_eval::build_curve_keys_v6(list, std::size(list), keys));
    ASSERT_EQ(keys.size(), 4u);
    const double right[] = {0, 15, 0, 0};     // (30 - 0) / 2 s at key 1; key 2 is a peak
    const double next_left[] = {15, 0, 0, 0}; // the next key's slope
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(keys[i].right_slope, right[i]) << i;
        EXPECT_DOUBLE_EQ(keys[i].next_left_slope, next_left[i]) << i;
    }
}

TEST(CurveTest, RejectsSixOneListsThatDoNotParse) {
    struct Case {
        const char* what;
        std::vector<double> list;
    } cases[] = {
        {"unknown interpolation", {0, 1, 'X'}},
        {"unknown tangent", {0, 1, 'U', 'q', 'n'}},
        {"missing slopes", {0, 1, 'U', 's', 0}},
        {"missing weights", {0, 1, 'U', 's', 0, 0, 'a', 0.3}},
        {"half a key", {0, 1, 'L', 5}},
        {"time going back", {10, 1, 'L', 5, 1, 'L'}},
        {"time beyond the ticks", {1e19, 1, 'L'}},
        {"time not a number", {std::nan(""), 1, 'L'}},
    };
    for (const Case& c : cases) {
        std::vector<curve_key> keys(1);
        EXPECT_FALSE(fbx_eval::build_curve_keys_v6(c.list.data(), c.list.size(), keys)) << c.what;
        EXPECT_TRUE(keys.empty()) << c.what;
    }
}

TEST(CurveTest, AttributesAreSharedByReferenceCount) {
    const int64_t times[] = {0, 10, 20, 30};
    const float values[] = {0, 1, 2, 3};
    const int32_t flags[] = {fbx_eval::key_flags::interpolation_linear,
                             fbx_eval::key_flags::interpolation_constant |
                                 fbx_eval::key_flags::constant_next};
    const float data[8] = {};
    const int32_t refs[] = {3, 1};
    std::vector<curve_key> keys;
    ASSERT_TRUE(fbx_eval::build_curve_keys(times, values, 4, flags, data, refs, 2, keys));
    EXPECT_EQ(keys[2].interpolation, curve_interpolation::linear);
    EXPECT_EQ(keys[3].interpolation, curve_interpolation::constant_next);
    EXPECT_DOUBLE_EQ(fbx_eval::evaluate_curve(keys.data(), 4, 25, 0), 2.5);
}

TEST(CurveTest, RejectsInconsistentArrays) {
    const float values[] = {0, 1, 2};
    const int32_t flags[] = {8, 8};
    const float data[8] = {};
    struct Case {
        const char* what;
        int64_t times[3];
        int32_t refs[2];
    } cases[] = {
        {"too few references", {0, 1, 2}, {1, 1}},
        {"too many references", {0, 1, 2}, {2, 2}},
        {"negative reference", {0, 1, 2}, {4, -1}},
        {"time going back", {0, 2, 1}, {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<curve_key> keys(1);
        EXPECT_FALSE(fbx_eval::build_curve_keys(c.times, values, 3, flags, data, c.refs, 2, keys)) << c.what;
        EXPECT_TRUE(keys.empty()) << c.what;
    }
}

} // namespace
