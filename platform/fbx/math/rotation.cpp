// Euler rotations, scaling and their decomposition, for row vectors.
#include "math/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fbx_eval {

namespace {

// Multiply radians by this to get degrees; divide degrees by it to get radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Positive s sits above the diagonal because points are rows: at 90 degrees (0, 1, 0) picks row 1
// and becomes (0, 0, 1), so Y turns to Z.
mat3 rotation_x(double deg) {
    double s, c;
    sin_cos_degrees(deg, s, c);
    return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}

// The signs are mirrored compared with X and Z, so that 90 degrees turns Z to X: row 2 becomes (1,
// 0, 0).
mat3 rotation_y(double deg) {
    double s, c;
    sin_cos_degrees(deg, s, c);
    return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}

mat3 rotation_z(double deg) {
    double s, c;
    sin_cos_degrees(deg, s, c);
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// Unit quaternions (w, x, y, z) of rotation matrices, and back.
using quaternion = std::array<double, 4>;

// Expects a pure rotation, without scaling or mirroring. Each branch takes the root for a
// component known to be large, so the division by s stays well away from zero. A half turn about X
// has diagonal (1, -1, -1) and trace -1; the second branch gets s = 4 and x = 1, where the first
// would have divided by 0.
quaternion quaternion_of(const mat3& r) {
    const auto& m = r.m;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    quaternion q;
    if (trace > 0.0) {
        // s is four times w here, and four times the chosen x, y or z in the other branches.
        const double s = 2.0 * std::sqrt(trace + 1.0);
        q = {0.25 * s, (m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s};
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]);
        q = {(m[1][2] - m[2][1]) / s, 0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s};
    } else if (m[1][1] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]);
        q = {(m[2][0] - m[0][2]) / s, (m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s};
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]);
        q = {(m[0][1] - m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s};
    }
    return q;
}

// Normalises first, because the blended quaternion from interpolate_rotation can be slightly off
// unit length and would otherwise add scaling to the matrix.
mat3 matrix_of(quaternion q) {
    const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q)
        c /= n;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
             {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
             {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}}};
}

} // namespace

// The product is built in a separate matrix, so assigning it back to an operand is fine.
mat3 mat3::operator*(const mat3& o) const {
    mat3 r = zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

// For a pure rotation this is also the inverse, which local_rotation relies on.
mat3 mat3::transpose() const {
    mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

void sin_cos_degrees(double degrees, double& s, double& c) {
    const double r = std::remainder(degrees, 360.0); // exact, within [-180, 180]
    // The quarter turns are answered from a table because std::sin of a rounded pi is not exactly
    // 0 and would leave tiny stray entries in the matrices. 450 reduces to 90 and gives s = 1, c =
    // 0.
    if (r == 0.0 || r == 90.0 || r == -90.0 || r == 180.0 || r == -180.0) {
        s = (r == 90.0) ? 1.0 : (r == -90.0) ? -1.0 : 0.0;
        c = (r == 0.0) ? 1.0 : (r == 180.0 || r == -180.0) ? -1.0 : 0.0;
        return;
    }
    const double rad = r / kDegrees;
    s = std::sin(rad);
    c = std::cos(rad);
}

// The leftmost factor applies first, so the factors stand in the same order as the letters of the
// enumerator.
mat3 euler_matrix(double x, double y, double z, euler_order order) {
    const mat3 rx = rotation_x(x), ry = rotation_y(y), rz = rotation_z(z);
    switch (order) {
    case euler_order::xzy:
        return rx * rz * ry;
    case euler_order::yzx:
        return ry * rz * rx;
    case euler_order::yxz:
        return ry * rx * rz;
    case euler_order::zxy:
        return rz * rx * ry;
    case euler_order::zyx:
        return rz * ry * rx;
    // Both cases leave the switch for the shared return below, as does a value outside the
    // enumeration.
    case euler_order::xyz:
    case euler_order::spheric_xyz:
        break;
    }
    return rx * ry * rz;
}

mat3 scale_matrix(double x, double y, double z) {
    return {{{x, 0, 0}, {0, y, 0}, {0, 0, z}}};
}

// Negative when the matrix mirrors and 0 when its rows are linearly dependent;
// split_scale_rotation uses the sign.
double determinant(const mat3& a) {
    const auto& m = a.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Transposed cofactors over the determinant. `det` is not checked here, so the caller must rule
// out 0 first, as FbxAMatrix::Inverse does.
mat3 inverse(const mat3& a, double det) {
    const auto& m = a.m;
    mat3 r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

scale_rotation split_scale_rotation(const mat3& a) {
    scale_rotation out;
    // Negating three rows flips the sign of a 3x3 determinant, so moving the mirror into the scale
    // leaves a rotation part that does not mirror.
    const double sign = determinant(a) < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i) {
        // Row lengths are the scales because diag(scale) on the left multiplies whole rows. Any
        // shear in the input stays in the rotation part.
        const double len = std::sqrt(a.m[i][0] * a.m[i][0] + a.m[i][1] * a.m[i][1] + a.m[i][2] * a.m[i][2]);
        out.scale[i] = sign * len;
        for (int j = 0; j < 3; ++j)
            out.rotation.m[i][j] = len > 0.0 ? a.m[i][j] / out.scale[i] : (i == j ? 1.0 : 0.0);
    }
    return out;
}

mat3 interpolate_rotation(const mat3& a, const mat3& b, double t) {
    const quaternion qa = quaternion_of(a);
    quaternion qb = quaternion_of(b);
    double cosine = qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3];
    if (cosine < 0.0) { // q and -q are the same rotation: take the shorter way
        for (double& c : qb)
            c = -c;
        cosine = -cosine;
    }
    // Plain linear weights serve nearly equal rotations, where sin(angle) approaches 0 and the
    // quotients below would break down.
    double wa = 1.0 - t, wb = t;
    if (cosine < 1.0 - 1e-12) {
        const double angle = std::acos(std::min(cosine, 1.0));
        // The angle between quaternions is half the rotation angle. Rotations 90 degrees apart
        // give 45, and t = 0.5 makes both weights sin(22.5) / sin(45), about 0.541.
        wa = std::sin((1.0 - t) * angle) / std::sin(angle);
        wb = std::sin(t * angle) / std::sin(angle);
    }
    quaternion q;
    for (int i = 0; i < 4; ++i)
        q[i] = wa * qa[i] + wb * qb[i];
    return matrix_of(q);
}

vec3 euler_xyz_degrees(const mat3& r) {
    // For row vectors, Rx * Ry * Rz has row 0 = (cy cz, cy sz, -sy) and column 2 = (-sy, sx cy, cx cy).
    const double sy = std::clamp(-r.m[0][2], -1.0, 1.0);
    // Never negative, which keeps Y within [-90, 90] and lets cy cancel out of the atan2 arguments
    // for X and Z.
    const double cy = std::hypot(r.m[0][0], r.m[0][1]);
    if (cy > 1e-12) {
        return {std::atan2(r.m[1][2], r.m[2][2]) * kDegrees, std::atan2(sy, cy) * kDegrees,
                std::atan2(r.m[0][1], r.m[0][0]) * kDegrees};
    }
    // Gimbal lock: with z = 0, row 1 is (sx sy, cx, ...).
    const double y = sy > 0.0 ? 90.0 : -90.0;
    // Row 1 starts with sx * sy, so multiplying by the sign of sy recovers sx. Angles (30, 90, 10)
    // come back as (20, 90, 0), which is the same rotation.
    const double s = sy > 0.0 ? 1.0 : -1.0;
    return {std::atan2(r.m[1][0] * s, r.m[1][1]) * kDegrees, y, 0.0};
}

} // namespace fbx_eval
