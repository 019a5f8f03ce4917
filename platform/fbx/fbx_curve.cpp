// Evaluation of FBX animation curves: constant, linear and (weighted) cubic segments.
#include "fbx_curve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "fbx_time.h"

namespace fbx_eval {

namespace {

// The weight of an unweighted handle. With both handles at a third, time along the segment equals
// the Bezier parameter.
constexpr double kThird = 1.0 / 3.0;

curve_interpolation interpolation_of(uint32_t f) {
    // Constant is tested before linear, so it wins if both bits are set; a key with neither bit is
    // cubic.
    if (f & key_flags::interpolation_constant)
        return (f & key_flags::constant_next) ? curve_interpolation::constant_next
                                              : curve_interpolation::constant;
    if (f & key_flags::interpolation_linear) return curve_interpolation::linear;
    return curve_interpolation::cubic;
}

double clamp_weight(double w) {
    // Weights within 0 to 1 keep both handles inside the segment, so time never runs backwards
    // along it and the bisection has a single answer. NaN and infinity fall back to the default.
    return std::isfinite(w) ? std::clamp(w, 0.0, 1.0) : kThird;
}

// The Bezier parameter at which the segment's normalised time (0 at the left key, 1 at the
// right) equals x; the handles sit at w0 and 1 - w1 along the time axis.
double bezier_parameter(double x, double w0, double w1) {
    const double p1 = w0, p2 = 1.0 - w1;
    auto time_at = [&](double u) {
        const double v = 1.0 - u;
        // The end points are 0 and 1, so the first Bernstein term vanishes and the last is just u
        // cubed.
        return 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u;
    };
    // Bisection: time_at(0) = 0 and time_at(1) = 1 bracket every x in [0, 1].
    double lo = 0.0, hi = 1.0;
    // The interval halves each round and drops below 1e-15 after about 50; 64 is a hard limit.
    for (int i = 0; i < 64 && hi - lo > 1e-15; ++i) {
        const double mid = 0.5 * (lo + hi);
        (time_at(mid) < x ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// b - a for a <= b, without overflow across the whole tick range.
double tick_span(int64_t a, int64_t b) {
    // Unsigned subtraction wraps modulo 2^64 and so gives the true distance, even from the lowest
    // to the highest int64_t, where signed subtraction would overflow.
    return static_cast<double>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
}

double evaluate_cubic(const curve_key& a, const curve_key& b, double x) {
    // Slopes are in value per second, so the span is converted from ticks to seconds.
    const double dt = tick_span(a.time, b.time) / static_cast<double>(FbxTime::kTicksPerSecond);
    const double v0 = a.value, v1 = b.value;
    const double w0 = clamp_weight(a.right_weight), w1 = clamp_weight(a.next_left_weight);
    // The inner control values lie on the tangents at each handle's distance. With a span of 2
    // seconds, weight 1/3 and slope 3, c1 is v0 + 2.
    const double c1 = v0 + w0 * dt * a.right_slope;
    const double c2 = v1 - w1 * dt * a.next_left_slope;
    // The exact comparison works because unweighted keys store kThird itself. In that case u
    // equals x and the search is skipped.
    const double u = (w0 == kThird && w1 == kThird) ? x : bezier_parameter(x, w0, w1);
    const double v = 1.0 - u;
    return v * v * v * v0 + 3.0 * v * v * u * c1 + 3.0 * v * u * u * c2 + u * u * u * v1;
}

} // namespace

double unpack_key_weight(uint32_t packed16) {
    // Only the low 16 bits count, so 3333 gives one third. Larger values can exceed 1 and are
    // clamped at evaluation.
    return static_cast<double>(packed16 & 0xFFFFu) / 9999.0;
}

bool build_curve_keys(const int64_t* times, const float* values, size_t key_count, const int32_t* flags,
                      const float* attr_data, const int32_t* ref_counts, size_t attr_count,
                      std::vector<curve_key>& out) {
    // Cleared before the checks, so a false return leaves no keys behind.
    out.clear();
    size_t covered = 0;
    for (size_t a = 0; a < attr_count; ++a) {
        if (ref_counts[a] < 0) return false;
        covered += static_cast<size_t>(ref_counts[a]);
    }
    // The reference counts must add up to exactly the number of keys; the fill loop below relies
    // on this to stay inside times, values and out.
    if (covered != key_count) return false;
    // Equal neighbouring times are accepted, but a step back is refused because evaluate_curve
    // searches by order.
    for (size_t k = 1; k < key_count; ++k)
        if (times[k] < times[k - 1]) return false;

    out.resize(key_count);
    // k runs on across the attributes: counts {2, 1} give keys 0 and 1 the first attribute and key
    // 2 the second.
    size_t k = 0;
    for (size_t a = 0; a < attr_count; ++a) {
        const uint32_t f = static_cast<uint32_t>(flags[a]);
        const float* data = attr_data + 4 * a;
        // Each attribute has four floats. The third is not used as a number: its bits hold two
        // 16-bit weights, the right one in the low half and the next key's left one in the high
        // half.
        const uint32_t weights = std::bit_cast<uint32_t>(data[2]);
        for (int32_t r = 0; r < ref_counts[a]; ++r, ++k) {
            curve_key& key = out[k];
            key.time = times[k];
            key.value = values[k];
            key.interpolation = interpolation_of(f);
            key.right_slope = data[0];
            // The slope arriving at the next key is stored on this one, so a segment takes both
            // its slopes from its left key.
            key.next_left_slope = data[1];
            key.right_weight = (f & key_flags::weighted_right) ? unpack_key_weight(weights) : kThird;
            key.next_left_weight =
                (f & key_flags::weighted_next_left) ? unpack_key_weight(weights >> 16) : kThird;
        }
    }
    return true;
}

std::vector<float> ascii_key_attr_data(const double* values, size_t count) {
    // The choice is made for the whole array: a single fraction, NaN or out-of-range value makes
    // all entries plain floats.
    bool bit_patterns = true;
    for (size_t i = 0; i < count && bit_patterns; ++i)
        bit_patterns =
            std::trunc(values[i]) == values[i] && values[i] >= -2147483648.0 && values[i] <= 4294967295.0;
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        if (bit_patterns) {
            // Signed or unsigned 32-bit, both as the same bits.
            const int64_t whole = static_cast<int64_t>(values[i]);
            // -1 and 4294967295 both end up as the bits 0xFFFFFFFF.
            out[i] = std::bit_cast<float>(static_cast<uint32_t>(whole));
        } else if (std::fabs(values[i]) <= std::numeric_limits<float>::max() || std::isnan(values[i])) {
            out[i] = static_cast<float>(values[i]);
        } else {
            // Converting a double beyond float's range is undefined, so the infinity is chosen by
            // sign.
            out[i] = values[i] > 0 ? std::numeric_limits<float>::infinity()
                                   : -std::numeric_limits<float>::infinity();
        }
    }
    return out;
}

double evaluate_curve(const curve_key* keys, size_t key_count, int64_t time, double default_value) {
    if (key_count == 0) return default_value;
    // Times outside the keys hold the nearest end value. These two returns also ensure that the
    // search below finds neither the first key nor the end of the array.
    if (time <= keys[0].time) return keys[0].value;
    if (time >= keys[key_count - 1].time) return keys[key_count - 1].value;
    // The segment [a, b) holding `time`: b is the first key later than it.
    const curve_key* b = std::upper_bound(keys, keys + key_count, time,
                                          [](int64_t t, const curve_key& k) { return t < k.time; });
    const curve_key* a = b - 1;
    // a is at or before the time and b strictly after it, so the divisor is never zero, even among
    // keys with equal times.
    const double x = tick_span(a->time, time) / tick_span(a->time, b->time);
    switch (a->interpolation) {
    case curve_interpolation::constant:
        return a->value;
    case curve_interpolation::constant_next:
        return b->value;
    case curve_interpolation::linear:
        return a->value + (b->value - a->value) * x;
    case curve_interpolation::cubic:
        break;
    }
    return evaluate_cubic(*a, *b, x);
}

} // namespace fbx_eval
