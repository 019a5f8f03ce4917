// Animation curves: keys as an FBX AnimationCurve stores them, and their evaluation at a
// time. Pure functions on plain arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fbx_eval {

// Bits of an AnimationCurve's KeyAttrFlags.
namespace key_flags {
constexpr uint32_t interpolation_constant = 0x00000002;
constexpr uint32_t interpolation_linear = 0x00000004;
constexpr uint32_t interpolation_cubic = 0x00000008;
constexpr uint32_t constant_next = 0x00000100; // with constant: hold the next key's value
constexpr uint32_t tangent_auto = 0x00000100;  // with cubic
constexpr uint32_t tangent_tcb = 0x00000200;
constexpr uint32_t tangent_user = 0x00000400;
constexpr uint32_t tangent_break = 0x00000800;
constexpr uint32_t weighted_right = 0x01000000;
constexpr uint32_t weighted_next_left = 0x02000000;
constexpr uint32_t velocity_right = 0x10000000;
constexpr uint32_t velocity_next_left = 0x20000000;
} // namespace key_flags

enum class curve_interpolation { constant, constant_next, linear, cubic };

// One key and the segment that starts at it. Slopes are in value per second; weights are
// the tangent handles' lengths as a fraction of the segment's duration (1/3 each gives
// the plain Hermite curve on the two slopes).
struct curve_key {
    int64_t time = 0; // FbxTime ticks
    double value = 0.0;
    curve_interpolation interpolation = curve_interpolation::cubic;
    double right_slope = 0.0;
    double next_left_slope = 0.0;
    double right_weight = 1.0 / 3.0;
    double next_left_weight = 1.0 / 3.0;
};

// The tangent weight of a packed 16-bit value (ten-thousandths, 9999 meaning 1).
double unpack_key_weight(uint32_t packed16);

// Builds the keys of a curve from its arrays: KeyTime (ticks), KeyValueFloat, and for the
// attributes KeyAttrFlags, KeyAttrDataFloat (four floats each: right slope, next-left
// slope, the packed weights (right in the low 16 bits, next-left in the high 16 bits of
// the float's bit pattern), the packed velocities) and KeyAttrRefCount (how many
// consecutive keys share each attribute). For an ASCII file, see ascii_key_attr_data.
// The tangents of an auto key (auto or auto-clamped, not user) are made as the writing
// tools make them, whatever the data holds there: the slope between the key's neighbours,
// flat at the first and last key and where the key is a peak, a dip or on a plateau, with
// the plain handle length (a stored weight is not used). TCB keys are made the same way
// (their tension, continuity and bias are not used). A user tangent takes the stored
// slope and, where flagged, weight. A key's left tangent is stored as its predecessor's
// next-left one.
// False, with `out` empty, when the counts disagree, a reference count is negative or the
// key times decrease.
bool build_curve_keys(const int64_t* times, const float* values, size_t key_count, const int32_t* flags,
                      const float* attr_data, const int32_t* ref_counts, size_t attr_count,
                      std::vector<curve_key>& out);

// Builds the keys of a 6.1 file's channel from its "Key" list, every value as a double
// (letters as their character codes): per key the time, the value and the interpolation,
// 'C' (constant; then 's' standard or 'n' next), 'L' (linear) or 'U' (cubic; then the
// tangent: 's' or 'b' with the right and next-left slopes, 'a' auto with none, 't' with
// tension, continuity and bias; then the weights: 'n' none, 'a' right and next-left, 'r'
// right, 'l' next-left). Auto and TCB slopes are made from the neighbouring keys: the
// slope between them, 0 at the ends and where the key is a peak or a dip; an auto key
// before a key with stored slopes ends its segment on that key's right slope.
// False, with `out` empty, for a list that does not parse, a time that does not fit the
// ticks or times that decrease.
bool build_curve_keys_v6(const double* list, size_t count, std::vector<curve_key>& out);

// KeyAttrDataFloat of an ASCII file as floats. Some writers store the floats themselves,
// others the integers of their bit patterns (the packed weights make that visible: as a
// float they are never a whole number unless 0). All whole numbers within 32 bits: bit
// patterns; otherwise the values.
std::vector<float> ascii_key_attr_data(const double* values, size_t count);

// How a curve goes on before its first key (pre) or after its last (post), as a file's
// Pre-Extrapolation and Post-Extrapolation records say: Type 'C' constant (the end key's
// value), 'R' repetition (the keyed span over and over), 'M' mirror repetition (forth and
// back), 'K' keep slope (a line on the end key's tangent), 'A' relative repetition
// (repetition, each cycle shifted by the last value minus the first); Repetition: how many
// cycles before the value holds, negative for no end.
enum class extrapolation_mode { constant, repetition, mirror_repetition, keep_slope, relative_repetition };

struct curve_extrapolation {
    extrapolation_mode mode = extrapolation_mode::constant;
    int32_t repetitions = -1;
};

// The mode of a record's Type letter (constant for a letter it does not know), and back.
extrapolation_mode extrapolation_of_letter(int64_t letter);
char extrapolation_letter(extrapolation_mode mode);

// The curve's value at `time`; `default_value` for a curve without keys. Before the first
// key and after the last, `pre` and `post` say how it goes on. Weighted cubic segments are
// Bezier curves in time and value; unweighted ones are Hermite on the slopes.
double evaluate_curve(const curve_key* keys, size_t key_count, int64_t time, double default_value,
                      const curve_extrapolation& pre = {}, const curve_extrapolation& post = {});

} // namespace fbx_eval
