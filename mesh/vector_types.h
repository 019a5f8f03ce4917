// Small value types of two, three and four floats: UVs, positions and normals, RGBA colours.
// Arrays of them are plain runs of floats (x, y[, z[, w]] per element) across the C interface.
#pragma once

#include <cmath>

template <typename T> struct Vector2 {
    T x;
    T y;
};

template <typename T> struct Vector3 {
    T x;
    T y;
    T z;

    // Scales to unit length by one reciprocal and three products; returns the length.
    // A zero vector stays zero; a NaN length counts as non-zero.
    T normalize() {
        T length = std::sqrt(x * x + y * y + z * z);
        if (length != T(0)) {
            T inverse = T(1) / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        return length;
    }
};

template <typename T> struct Vector4 {
    T x;
    T y;
    T z;
    T w;
};
