// Blending of animation layers over the layers below them.
#include "math/layer_blend.h"

#include <cmath>

#include "math/rotation.h"

namespace fbx_eval {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// a^(1-t) * b^t where both are positive, the straight blend otherwise.
double geometric_lerp(double a, double b, double t) {
    // Full weight returns b exactly; for a zero or negative operand, a + (b - a) could round to
    // something else.
    if (t == 1.0) return b;
    // Halfway from 1 to 4 gives 2 here, where the straight blend gives 2.5. Zero and negative
    // scales go straight because pow of a negative base with a fractional exponent is NaN.
    return a > 0.0 && b > 0.0 ? std::pow(a, 1.0 - t) * std::pow(b, t) : lerp(a, b, t);
}

mat3 rotation_of(const double* degrees) {
    return euler_matrix(degrees[0], degrees[1], degrees[2], euler_order::xyz);
}

void set_angles(const mat3& rotation, double* degrees) {
    const vec3 e = euler_xyz_degrees(rotation);
    for (int i = 0; i < 3; ++i)
        degrees[i] = e[i];
}

void blend_whole_rotation(const layer_blend& b, const double* layer, double* below) {
    const bool replaces = b.mode != layer_blend_mode::additive;
    // Copying keeps angles such as 270 or 720, which a trip through a matrix would fold into the
    // Euler range. An additive layer qualifies only over exactly zero angles.
    if (b.weight == 1.0 && (replaces || (below[0] == 0.0 && below[1] == 0.0 && below[2] == 0.0))) {
        for (int i = 0; i < 3; ++i)
            below[i] = layer[i];
        return;
    }
    if (b.mode == layer_blend_mode::additive) {
        // The layer's share turns first, in the space of the rotation below (row vectors).
        const mat3 share = interpolate_rotation(mat3(), rotation_of(layer), b.weight);
        set_angles(share * rotation_of(below), below);
        return;
    }
    const mat3 from = b.mode == layer_blend_mode::override ? mat3() : rotation_of(below);
    set_angles(interpolate_rotation(from, rotation_of(layer), b.weight), below);
}

} // namespace

double neutral_value(property_kind kind, const layer_blend& blend) {
    return kind == property_kind::scaling && !blend.scaling_adds ? 1.0 : 0.0;
}

void blend_layer(property_kind kind, const layer_blend& b, const double* layer, double* below, int count) {
    // An override of weight 0 must still run, since it replaces the value below with the rest
    // value.
    if (b.weight == 0.0 && b.mode != layer_blend_mode::override) return;
    if (kind == property_kind::rotation && count == 3 && !b.rotation_by_channel) {
        blend_whole_rotation(b, layer, below);
        return;
    }
    const bool multiplies = kind == property_kind::scaling && !b.scaling_adds;
    for (int i = 0; i < count; ++i) {
        if (b.mode == layer_blend_mode::additive) {
            // With 2 below, a layer scale of 4 and weight 0.5, the result is 2 * 2 = 4.
            below[i] = multiplies ? below[i] * geometric_lerp(1.0, layer[i], b.weight)
                                  : below[i] + b.weight * layer[i];
            continue;
        }
        // Scalings start from 1 here even when they add, unlike in neutral_value: layer 3 at
        // weight 0.25 gives 1.5.
        const double from =
            b.mode == layer_blend_mode::override ? (kind == property_kind::scaling ? 1.0 : 0.0) : below[i];
        below[i] = multiplies ? geometric_lerp(from, layer[i], b.weight) : lerp(from, layer[i], b.weight);
    }
}

} // namespace fbx_eval
