// Evaluation of FBX animation curves: constant, linear and (weighted) cubic segments, made
// auto tangents, and the extrapolation before the first key and after the last.
#include "math/curve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "math/fbx_time.h"

namespace fbx_eval {

namespace {

constexpr double kThird = 1.0 / 3.0;

curve_interpolation interpolation_of(uint32_t f) {
    if (f & key_flags::interpolation_constant)
        return (f & key_flags::constant_next) ? curve_interpolation::constant_next
                                              : curve_interpolation::constant;
    if (f & key_flags::interpolation_linear) return curve_interpolation::linear;
    return curve_interpolation::cubic;
}

// Auto and TCB tangents are made from the neighbouring keys; user ones are stored. A
// constant key's 0x100 bit means "hold the next value", not auto.
bool made_tangents(uint32_t f) {
    if ((f & key_flags::interpolation_constant) || (f & key_flags::tangent_user)) return false;
    return (f & (key_flags::tangent_auto | key_flags::tangent_tcb)) != 0;
}

double clamp_weight(double w) {
    return std::isfinite(w) ? std::clamp(w, 0.0, 1.0) : kThird;
}

// The Bezier parameter at which the segment's normalised time (0 at the left key, 1 at the
// right) equals x; the handles sit at w0 and 1 - w1 along the time axis.
double bezier_parameter(double x, double w0, double w1) {
    const double p1 = w0, p2 = 1.0 - w1;
    auto time_at = [&](double u) {
        const double v = 1.0 - u;
        return 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u;
    };
    // Bisection: time_at(0) = 0 and time_at(1) = 1 bracket every x in [0, 1].
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 64 && hi - lo > 1e-15; ++i) {
        const double mid = 0.5 * (lo + hi);
        (time_at(mid) < x ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// b - a for a <= b, without overflow across the whole tick range.
double tick_span(int64_t a, int64_t b) {
    return static_cast<double>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
}

double evaluate_cubic(const curve_key& a, const curve_key& b, double x) {
    const double dt = tick_span(a.time, b.time) / static_cast<double>(FbxTime::kTicksPerSecond);
    const double v0 = a.value, v1 = b.value;
    const double w0 = clamp_weight(a.right_weight), w1 = clamp_weight(a.next_left_weight);
    const double c1 = v0 + w0 * dt * a.right_slope;
    const double c2 = v1 - w1 * dt * a.next_left_slope;
    const double u = (w0 == kThird && w1 == kThird) ? x : bezier_parameter(x, w0, w1);
    const double v = 1.0 - u;
    return v * v * v * v0 + 3.0 * v * v * u * c1 + 3.0 * v * u * u * c2 + u * u * u * v1;
}

// Reads one 6.1 key from list[at..); false when it does not parse.
bool read_v6_key(const double* list, size_t count, size_t& at, curve_key& key, bool& auto_slopes) {
    auto letter = [&](char c) { return at < count && list[at] == static_cast<double>(c); };
    auto take = [&](size_t n, double* out) {
        if (count - at < n) return false;
        for (size_t i = 0; i < n; ++i)
            out[i] = list[at + i];
        at += n;
        return true;
    };
    double head[3];
    if (!take(3, head)) return false;
    // Times past 2^62 ticks (about 3000 years) are not real keys.
    if (!(std::fabs(head[0]) < 4.6e18)) return false;
    key = curve_key();
    key.time = static_cast<int64_t>(head[0]);
    key.value = head[1];
    auto_slopes = false;
    const double kind = head[2];
    if (kind == 'L') {
        key.interpolation = curve_interpolation::linear;
        return true;
    }
    if (kind == 'C') {
        key.interpolation = curve_interpolation::constant;
        if (letter('n')) key.interpolation = curve_interpolation::constant_next;
        if (letter('n') || letter('s')) ++at;
        return true;
    }
    if (kind != 'U') return false;
    key.interpolation = curve_interpolation::cubic;
    double v[3];
    if (letter('s') || letter('b')) {
        ++at;
        if (!take(2, v)) return false;
        key.right_slope = v[0];
        key.next_left_slope = v[1];
    } else if (letter('a')) {
        ++at;
        auto_slopes = true;
    } else if (letter('t')) {
        ++at;
        if (!take(3, v)) return false;
        auto_slopes = true;
    } else {
        return false;
    }
    if (letter('n')) {
        ++at;
    } else if (letter('a')) {
        ++at;
        if (!take(2, v)) return false;
        key.right_weight = v[0];
        key.next_left_weight = v[1];
    } else if (letter('r') || letter('l')) {
        const bool right = letter('r');
        ++at;
        if (!take(1, v)) return false;
        (right ? key.right_weight : key.next_left_weight) = v[0];
    } else {
        return false;
    }
    return true;
}

// The slope at key i from its neighbours; flat at the ends, peaks and dips.
double neighbour_slope(const std::vector<curve_key>& keys, size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return 0.0;
    const curve_key &a = keys[i - 1], &k = keys[i], &b = keys[i + 1];
    if ((k.value - a.value) * (b.value - k.value) <= 0.0 || b.time == a.time) return 0.0;
    const double span = tick_span(a.time, b.time) / static_cast<double>(FbxTime::kTicksPerSecond);
    return (b.value - a.value) / span;
}

} // namespace

double unpack_key_weight(uint32_t packed16) {
    return static_cast<double>(packed16 & 0xFFFFu) / 9999.0;
}

bool build_curve_keys(const int64_t* times, const float* values, size_t key_count, const int32_t* flags,
                      const float* attr_data, const int32_t* ref_counts, size_t attr_count,
                      std::vector<curve_key>& out) {
    out.clear();
    size_t covered = 0;
    for (size_t a = 0; a < attr_count; ++a) {
        if (ref_counts[a] < 0) return false;
        covered += static_cast<size_t>(ref_counts[a]);
    }
    if (covered != key_count) return false;
    for (size_t k = 1; k < key_count; ++k)
        if (times[k] < times[k - 1]) return false;

    out.resize(key_count);
    std::vector<bool> made(key_count); // the key's tangents are made, not stored
    size_t k = 0;
    for (size_t a = 0; a < attr_count; ++a) {
        const uint32_t f = static_cast<uint32_t>(flags[a]);
        const float* data = attr_data + 4 * a;
        const uint32_t weights = std::bit_cast<uint32_t>(data[2]);
        for (int32_t r = 0; r < ref_counts[a]; ++r, ++k) {
            curve_key& key = out[k];
            key.time = times[k];
            key.value = values[k];
            key.interpolation = interpolation_of(f);
            key.right_slope = data[0];
            key.next_left_slope = data[1];
            key.right_weight = (f & key_flags::weighted_right) ? unpack_key_weight(weights) : kThird;
            key.next_left_weight =
                (f & key_flags::weighted_next_left) ? unpack_key_weight(weights >> 16) : kThird;
            made[k] = made_tangents(f);
        }
    }
    // Made tangents: the key's own right side, and the left side of the segment ending on it.
    for (size_t i = 0; i < key_count; ++i) {
        if (!made[i]) continue;
        const double slope = neighbour_slope(out, i);
        out[i].right_slope = slope;
        out[i].right_weight = kThird;
        if (i == 0) continue;
        out[i - 1].next_left_slope = slope;
        out[i - 1].next_left_weight = kThird;
    }
    return true;
}

bool build_curve_keys_v6(const double* list, size_t count, std::vector<curve_key>& out) {
    out.clear();
    std::vector<bool> auto_slopes;
    size_t at = 0;
    while (at < count) {
        curve_key key;
        bool made_auto = false;
        if (!read_v6_key(list, count, at, key, made_auto) || (!out.empty() && key.time < out.back().time)) {
            out.clear();
            return false;
        }
        out.push_back(key);
        auto_slopes.push_back(made_auto);
    }
    // An auto key's segment starts on its own made slope and ends on the next key's: made
    // too, or that key's stored right slope (a smooth tangent).
    for (size_t i = 0; i < out.size(); ++i) {
        if (!auto_slopes[i]) continue;
        out[i].right_slope = neighbour_slope(out, i);
        if (i + 1 == out.size()) continue;
        const bool stored = !auto_slopes[i + 1] && out[i + 1].interpolation == curve_interpolation::cubic;
        out[i].next_left_slope = stored ? out[i + 1].right_slope : neighbour_slope(out, i + 1);
    }
    return true;
}

std::vector<float> ascii_key_attr_data(const double* values, size_t count) {
    bool bit_patterns = true;
    for (size_t i = 0; i < count && bit_patterns; ++i)
        bit_patterns =
            std::trunc(values[i]) == values[i] && values[i] >= -2147483648.0 && values[i] <= 4294967295.0;
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        if (bit_patterns) {
            // Signed or unsigned 32-bit, both as the same bits.
            const int64_t whole = static_cast<int64_t>(values[i]);
            out[i] = std::bit_cast<float>(static_cast<uint32_t>(whole));
        } else if (std::fabs(values[i]) <= std::numeric_limits<float>::max() || std::isnan(values[i])) {
            out[i] = static_cast<float>(values[i]);
        } else {
            out[i] = values[i] > 0 ? std::numeric_limits<float>::infinity()
                                   : -std::numeric_limits<float>::infinity();
        }
    }
    return out;
}

namespace {

// The value at `time` within [first key, last key].
double evaluate_inside(const curve_key* keys, size_t key_count, int64_t time) {
    if (time <= keys[0].time) return keys[0].value;
    if (time >= keys[key_count - 1].time) return keys[key_count - 1].value;
    // The segment [a, b) holding `time`: b is the first key later than it.
    const curve_key* b = std::upper_bound(keys, keys + key_count, time,
                                          [](int64_t t, const curve_key& k) { return t < k.time; });
    const curve_key* a = b - 1;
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

// The slope (value per second) the curve has at its end: out of the first key (`at_start`)
// or into the last.
double end_slope(const curve_key* keys, size_t key_count, bool at_start) {
    if (key_count < 2) return 0.0;
    const curve_key& a = keys[at_start ? 0 : key_count - 2];
    const curve_key& b = keys[at_start ? 1 : key_count - 1];
    const double seconds = tick_span(a.time, b.time) / static_cast<double>(FbxTime::kTicksPerSecond);
    switch (a.interpolation) {
    case curve_interpolation::linear:
        return seconds > 0.0 ? (b.value - a.value) / seconds : 0.0;
    case curve_interpolation::cubic:
        return at_start ? a.right_slope : a.next_left_slope;
    default:
        return 0.0;
    }
}

// `distance` ticks beyond the end key (after the last key for `after`, before the first
// otherwise), in the keyed span of `span` ticks: the time within the span that repeats
// there, and how many spans away it lies.
struct cycle_position {
    int64_t time;
    uint64_t cycle;
};

cycle_position cycle_of(const curve_key& first, const curve_key& last, uint64_t span, uint64_t distance,
                        bool after, bool mirror) {
    const uint64_t whole = distance / span, rest = distance % span;
    const uint64_t cycle = whole + (rest != 0);
    const uint64_t into = rest == 0 ? span : rest; // ticks into the cycle, (0, span]
    // Odd cycles of a mirror run backwards from the end they start at.
    const bool backwards = mirror && (cycle % 2 == 1);
    const bool from_first = after != backwards;
    const int64_t time = from_first ? static_cast<int64_t>(static_cast<uint64_t>(first.time) + into)
                                    : static_cast<int64_t>(static_cast<uint64_t>(last.time) - into);
    return {time, cycle};
}

double extrapolate(const curve_key* keys, size_t key_count, int64_t time, const curve_extrapolation& how,
                   bool after) {
    const curve_key& first = keys[0];
    const curve_key& last = keys[key_count - 1];
    const curve_key& end = after ? last : first;
    uint64_t distance = after ? static_cast<uint64_t>(time) - static_cast<uint64_t>(last.time)
                              : static_cast<uint64_t>(first.time) - static_cast<uint64_t>(time);
    const uint64_t span = static_cast<uint64_t>(last.time) - static_cast<uint64_t>(first.time);
    switch (how.mode) {
    case extrapolation_mode::constant:
        return end.value;
    case extrapolation_mode::keep_slope: {
        const double seconds = static_cast<double>(distance) / static_cast<double>(FbxTime::kTicksPerSecond);
        return end.value + (after ? 1.0 : -1.0) * seconds * end_slope(keys, key_count, !after);
    }
    case extrapolation_mode::repetition:
    case extrapolation_mode::mirror_repetition:
    case extrapolation_mode::relative_repetition:
        break;
    }
    if (span == 0) return end.value;
    // A bounded repetition holds the value it reaches at the end of its last cycle.
    if (const uint64_t cycles = static_cast<uint64_t>(how.repetitions);
        how.repetitions >= 0 && distance / span >= cycles)
        distance = cycles * span;
    if (distance == 0) return end.value;
    const bool mirror = how.mode == extrapolation_mode::mirror_repetition;
    const cycle_position at = cycle_of(first, last, span, distance, after, mirror);
    double value = evaluate_inside(keys, key_count, at.time);
    if (how.mode == extrapolation_mode::relative_repetition)
        value += (after ? 1.0 : -1.0) * static_cast<double>(at.cycle) * (last.value - first.value);
    return value;
}

} // namespace

extrapolation_mode extrapolation_of_letter(int64_t letter) {
    switch (letter) {
    case 'R':
        return extrapolation_mode::repetition;
    case 'M':
        return extrapolation_mode::mirror_repetition;
    case 'K':
        return extrapolation_mode::keep_slope;
    case 'A':
        return extrapolation_mode::relative_repetition;
    default:
        return extrapolation_mode::constant;
    }
}

char extrapolation_letter(extrapolation_mode mode) {
    switch (mode) {
    case extrapolation_mode::repetition:
        return 'R';
    case extrapolation_mode::mirror_repetition:
        return 'M';
    case extrapolation_mode::keep_slope:
        return 'K';
    case extrapolation_mode::relative_repetition:
        return 'A';
    case extrapolation_mode::constant:
        break;
    }
    return 'C';
}

double evaluate_curve(const curve_key* keys, size_t key_count, int64_t time, double default_value,
                      const curve_extrapolation& pre, const curve_extrapolation& post) {
    if (key_count == 0) return default_value;
    if (time < keys[0].time) return extrapolate(keys, key_count, time, pre, false);
    if (time > keys[key_count - 1].time) return extrapolate(keys, key_count, time, post, true);
    return evaluate_inside(keys, key_count, time);
}

} // namespace fbx_eval
