// Four floats worked on at once. Every operation is the single-precision IEEE operation on each
// lane (no reciprocal estimates, no fused multiply-adds), so a lane gives, bit for bit, what the
// same expression gives on one float.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace one_x_mesh {

#if defined(__SSE2__)

struct Lanes {
    __m128 v;
};
struct Lane_Mask {
    __m128 v;
};

inline Lanes all_lanes(float x) { return {_mm_set1_ps(x)}; }
// Built in registers: four stores read back as one load would wait on the store buffer.
inline Lanes make_lanes(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
inline Lanes load_lanes(const float* p) { return {_mm_loadu_ps(p)}; }
inline void store_lanes(float* p, Lanes a) { _mm_storeu_ps(p, a.v); }
inline Lanes operator+(Lanes a, Lanes b) { return {_mm_add_ps(a.v, b.v)}; }
inline Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Lanes operator/(Lanes a, Lanes b) { return {_mm_div_ps(a.v, b.v)}; }
inline Lanes square_root(Lanes a) { return {_mm_sqrt_ps(a.v)}; }
// Comparisons as in C++: false where either side is NaN, except "not equal", which is true.
inline Lane_Mask greater(Lanes a, Lanes b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline Lane_Mask less(Lanes a, Lanes b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline Lane_Mask not_equal(Lanes a, Lanes b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
// `yes` where the mask is set, else `no`, bit for bit.
inline Lanes pick(Lane_Mask m, Lanes yes, Lanes no) {
    return {_mm_or_ps(_mm_and_ps(m.v, yes.v), _mm_andnot_ps(m.v, no.v))};
}

#else

struct Lanes {
    float v[4];
};
struct Lane_Mask {
    bool v[4];
};

template <typename F> Lanes each_lane(F f) {
    Lanes r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = f(i);
    return r;
}
template <typename F> Lane_Mask each_mask(F f) {
    Lane_Mask r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = f(i);
    return r;
}

inline Lanes all_lanes(float x) {
    return each_lane([&](int) { return x; });
}
inline Lanes make_lanes(float a, float b, float c, float d) { return {{a, b, c, d}}; }
inline Lanes load_lanes(const float* p) {
    return each_lane([&](int i) { return p[i]; });
}
inline void store_lanes(float* p, Lanes a) {
    for (int i = 0; i < 4; ++i)
        p[i] = a.v[i];
}
inline Lanes operator+(Lanes a, Lanes b) {
    return each_lane([&](int i) { return a.v[i] + b.v[i]; });
}
inline Lanes operator-(Lanes a, Lanes b) {
    return each_lane([&](int i) { return a.v[i] - b.v[i]; });
}
inline Lanes operator*(Lanes a, Lanes b) {
    return each_lane([&](int i) { return a.v[i] * b.v[i]; });
}
inline Lanes operator/(Lanes a, Lanes b) {
    return each_lane([&](int i) { return a.v[i] / b.v[i]; });
}
inline Lanes square_root(Lanes a) {
    return each_lane([&](int i) { return __builtin_sqrtf(a.v[i]); });
}
inline Lane_Mask greater(Lanes a, Lanes b) {
    return each_mask([&](int i) { return a.v[i] > b.v[i]; });
}
inline Lane_Mask less(Lanes a, Lanes b) {
    return each_mask([&](int i) { return a.v[i] < b.v[i]; });
}
inline Lane_Mask not_equal(Lanes a, Lanes b) {
    return each_mask([&](int i) { return a.v[i] != b.v[i]; });
}
inline Lanes pick(Lane_Mask m, Lanes yes, Lanes no) {
    return each_lane([&](int i) { return m.v[i] ? yes.v[i] : no.v[i]; });
}

#endif

// Three coordinates of four vectors.
struct Lane_Vectors {
    Lanes x, y, z;
};

inline Lane_Vectors operator-(const Lane_Vectors& a, const Lane_Vectors& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// (x x + y y) + z z, as Vector3's dot products and lengths add.
inline Lanes dot(const Lane_Vectors& a, const Lane_Vectors& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Vector3::normalize on every lane: a zero length leaves the lane as it is.
inline Lane_Vectors normalized(const Lane_Vectors& a) {
    Lanes length = square_root(dot(a, a));
    Lane_Mask scaled = not_equal(length, all_lanes(0.0f));
    Lanes inverse = all_lanes(1.0f) / length;
    return {pick(scaled, a.x * inverse, a.x), pick(scaled, a.y * inverse, a.y), pick(scaled, a.z * inverse, a.z)};
}

} // namespace one_x_mesh
