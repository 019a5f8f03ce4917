// 3x3 rotation and scaling kernels of the FBX layer, for row vectors (p' = p * M).
#pragma once

#include <array>

namespace fbx_eval {

using vec3 = std::array<double, 3>;

struct mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static mat3 zero() { return {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}; }
    // The plain product: for row vectors, this applies first, then o.
    mat3 operator*(const mat3& o) const;
    mat3 transpose() const;
};

// The order in which the three Euler rotations apply, first letter first; the values are
// those of a node's "RotationOrder" property. spheric_xyz is evaluated as xyz.
enum class euler_order { xyz = 0, xzy = 1, yzx = 2, yxz = 3, zxy = 4, zyx = 5, spheric_xyz = 6 };

// Sine and cosine of an angle in degrees; exact at multiples of 90.
void sin_cos_degrees(double degrees, double& s, double& c);

// The rotation by Euler angles in degrees about X, Y and Z, applied in `order`.
mat3 euler_matrix(double x, double y, double z, euler_order order);
mat3 scale_matrix(double x, double y, double z);

double determinant(const mat3& a);
// The inverse of `a` whose determinant `det` is not 0.
mat3 inverse(const mat3& a, double det);

// a = diag(scale) * rotation, the scale being the length of each row of `a`, all three
// negated when `a` mirrors. Rows of length 0 give an identity row in the rotation.
struct scale_rotation {
    vec3 scale;
    mat3 rotation;
};
scale_rotation split_scale_rotation(const mat3& a);

// The rotation a fraction `t` of the way from rotation `a` to rotation `b` along the
// shorter arc, turning at a constant rate (0 gives a, 1 gives b).
mat3 interpolate_rotation(const mat3& a, const mat3& b, double t);

// XYZ Euler angles in degrees of a rotation (x, z within [-180, 180], y within [-90, 90]);
// at y = +-90 the rotation about Z is 0 and X carries the rest.
vec3 euler_xyz_degrees(const mat3& rotation);

} // namespace fbx_eval
